// The favourites file as the window meets it: its path between Qt and the core, and the texts that
// say what adding a game to it or switching with it did, or why it failed.
#pragma once

#include <QString>

#include <cstddef>
#include <filesystem>
#include <system_error>

namespace zam {
struct FavoritesSwitch;
}

namespace zam::ui {

std::filesystem::path filePath(const QString& path);
QString favoritesAddFailureText(const std::filesystem::path& favorites, const std::error_code& error);
QString favoritesSwitchFailureText(const zam::FavoritesSwitch& result);
// What the status line says after Add to Favorites wrote the game of this title.
QString favoritesAddedText(const QString& title, bool movedToFront);
// What the status line says after a switch: which list the open file now holds.
QString favoritesSwitchedText(const QString& openPath, const QString& favoritesPath, std::size_t games);

} // namespace zam::ui
