// The 100,000-game database the benchmarks share: the real cheat list's games again and again,
// built once per run in memory and written once to a temporary file.
#pragma once

#include "browse/GameList.h"
#include "store/DatabaseText.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace zam::bench {

inline constexpr int kGames = 100000;

inline std::string readFile(const std::string& path)
{
    std::string bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fseek(f, 0, SEEK_END);
        bytes.resize(std::size_t(std::ftell(f)));
        std::fseek(f, 0, SEEK_SET);
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
        std::fclose(f);
    }
    return bytes;
}

// The real list's games again and again, each copy's titles marked with its number, until there
// are 100,000; the real list's leading lines first and an end line last.
inline const std::string& bigText()
{
    static const std::string text = [] {
        const std::string real = readFile(ZAM_SHARED_DATA_DIR "/real-codelist.inf");
        std::string lead;
        std::vector<std::string_view> blocks;
        zam::LineScanner lines(real);
        while (lines.next()) {
            if (!zam::isHeaderLine(lines.line()))
                continue;
            if (blocks.empty())
                lead = real.substr(0, lines.begin());
            blocks.push_back(
                std::string_view(real).substr(lines.begin(), zam::gameBlockEnd(real, lines.begin()) - lines.begin()));
        }
        std::string t = lead;
        if (blocks.empty())
            return t;
        for (int i = 0; i < kGames; ++i) {
            const std::string_view block = blocks[std::size_t(i) % blocks.size()];
            const int copy = i / int(blocks.size());
            const std::size_t lineEnd = block.find("\r\n");
            const zam::GameHeader header = zam::splitHeaderLine(block.substr(0, lineEnd));
            t += '#';
            t += header.title;
            if (copy > 0)
                t += " (" + std::to_string(copy) + ")";
            t += '#';
            t += header.id;
            t += block.substr(lineEnd);
        }
        return t + ".end\r\n";
    }();
    return text;
}

inline const std::string& bigFile()
{
    static const std::string path = [] {
        const auto file = std::filesystem::temp_directory_path() / "zam_document_bench.inf";
        std::ofstream(file, std::ios::binary) << bigText();
        return file.string();
    }();
    return path;
}

} // namespace zam::bench
