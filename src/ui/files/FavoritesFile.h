// The favourites file as the window meets it: its path between Qt and the core, and the texts that
// say why adding a game to it or switching with it failed.
#pragma once

#include <QString>

#include <filesystem>
#include <system_error>

namespace zam {
struct FavoritesSwitch;
}

namespace zam::ui {

std::filesystem::path filePath(const QString& path);
QString favoritesAddFailureText(const std::filesystem::path& favorites, const std::error_code& error);
QString favoritesSwitchFailureText(const zam::FavoritesSwitch& result);

} // namespace zam::ui
