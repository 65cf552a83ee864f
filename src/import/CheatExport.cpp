#include "import/CheatExport.h"

#include "browse/CheatList.h"
#include "edit/CheatRecord.h"
#include "import/ExchangeText.h"
#include "store/Format.h"

#include <algorithm>
#include <optional>
#include <set>

namespace zam {

using exchange::trim;

namespace {

    struct ExportCheat {
        std::string description, comment; // UTF-8
        std::vector<std::string> codes;
    };

    // Why a record cannot go out, or nothing when it can.
    std::optional<std::string> exportRefusal(const DecodedCheat& cheat)
    {
        switch (cheat.kind) {
        case RecordKind::ExtensionList:
            return "list of code extensions";
        case RecordKind::JokerNormal:
        case RecordKind::JokerReversed:
            return "joker command";
        case RecordKind::Plain:
            break;
        }
        if (cheat.codes.find('?') != std::string::npos || !cheat.extensions.empty())
            return "wild cards with extensions";
        if (cheat.codes.empty())
            return "no code";
        return std::nullopt;
    }

    std::vector<std::string> codeLines(std::string_view codes)
    {
        std::vector<std::string> lines;
        for (std::size_t at = 0; at < codes.size();) {
            std::size_t end = codes.find(format::kCrLf, at);
            if (end == std::string_view::npos)
                end = codes.size();
            if (const std::string_view line = trim(codes.substr(at, end - at)); !line.empty())
                lines.emplace_back(line);
            at = end + format::kCrLf.size();
        }
        return lines;
    }

    void writeLibretro(std::string& out, const std::vector<ExportCheat>& cheats)
    {
        out += "cheats = " + std::to_string(cheats.size()) + "\n";
        for (std::size_t i = 0; i < cheats.size(); ++i) {
            const std::string n = "cheat" + std::to_string(i);
            std::string codes;
            for (const std::string& code : cheats[i].codes)
                codes += (codes.empty() ? "" : "+") + code;
            out += "\n" + n + "_desc = \"" + cheats[i].description + "\"\n";
            out += n + "_code = \"" + codes + "\"\n";
            out += n + "_enable = false\n";
        }
    }
} // namespace

ExportResult exportGames(const std::vector<ExportSource>& games, ExchangeFormat format)
{
    ExportResult result;
    std::vector<ExportCheat> libretro;
    for (const ExportSource& game : games) {
        const std::size_t hash = game.key.find('#');
        const std::string title = windows1252ToUtf8(game.key.substr(0, hash));
        const std::string id = hash == std::string::npos ? std::string() : windows1252ToUtf8(game.key.substr(hash + 1));
        std::vector<ExportCheat> cheats;
        std::set<std::string> seen;
        for (const CheatEntry& entry : listCheats(game.block)) {
            const std::string description = windows1252ToUtf8(entry.description);
            std::optional<std::string> refusal;
            DecodedCheat decoded;
            if (!seen.insert(entry.description).second) {
                // The window reaches only the first of two records with one description.
                refusal = "repeats a description";
            } else {
                decoded = decodeCheat(game.block, game.key, entry.description);
                refusal = exportRefusal(decoded);
            }
            if (refusal) {
                result.skipped.push_back({ title, id, description, *refusal });
                continue;
            }
            cheats.push_back({ description, windows1252ToUtf8(decoded.comment), codeLines(decoded.codes) });
        }
        result.written += cheats.size();
        if (format == ExchangeFormat::Libretro) {
            for (ExportCheat& cheat : cheats) {
                result.commentsLeft += !cheat.comment.empty();
                if (games.size() > 1)
                    cheat.description = title + " (" + id + ")\\" + cheat.description;
                // RetroArch ends the name at the next '"' whatever follows: it knows no escape.
                if (cheat.description.find('"') != std::string::npos) {
                    std::replace(cheat.description.begin(), cheat.description.end(), '"', '\'');
                    ++result.quotesReplaced;
                }
                libretro.push_back(std::move(cheat));
            }
            continue;
        }
        // A ":" line with no cheat after it would let DuckStation give that id the next game's cheats.
        if (cheats.empty()) {
            result.gamesLeft.push_back(title + " (" + id + ")");
            continue;
        }
        result.text
            += (result.text.empty() ? "" : "\n") + std::string("; [ ") + title + " {" + id + "} ]\n:" + id + "\n";
        for (const ExportCheat& cheat : cheats) {
            result.text += "#" + cheat.description + (cheat.comment.empty() ? "" : ":" + cheat.comment) + "\n";
            for (const std::string& code : cheat.codes)
                result.text += code + "\n";
        }
    }
    if (format == ExchangeFormat::Libretro)
        writeLibretro(result.text, libretro);
    return result;
}

std::string exportNotes(const ExportResult& result)
{
    const auto counted = [](std::size_t n, std::string_view noun) {
        return std::to_string(n) + " " + std::string(noun) + (n == 1 ? "" : "s");
    };
    std::string notes;
    if (result.quotesReplaced > 0)
        notes += "\r\n\" was written as ' in the descriptions of " + counted(result.quotesReplaced, "cheat")
            + ": a .cht file cannot hold it.";
    if (!result.gamesLeft.empty()) {
        const bool one = result.gamesLeft.size() == 1;
        notes += "\r\n" + counted(result.gamesLeft.size(), "game") + (one ? " was" : " were")
            + " left out: no cheat of " + (one ? "it" : "theirs") + " can be written in this format:";
        constexpr std::size_t kShown = 20;
        for (std::size_t i = 0; i < std::min(kShown, result.gamesLeft.size()); ++i)
            notes += "\r\n" + result.gamesLeft[i];
        if (result.gamesLeft.size() > kShown)
            notes += "\r\n... and " + std::to_string(result.gamesLeft.size() - kShown) + " more";
    }
    return notes;
}
} // namespace zam
