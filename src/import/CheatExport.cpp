#include "import/CheatExport.h"

#include "browse/CheatList.h"
#include "edit/CheatRecord.h"
#include "import/CheatFileRead.h"
#include "import/ExchangeText.h"
#include "store/Format.h"

#include <algorithm>
#include <map>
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

    // The cheats of one id in a DuckStation list, from every game of that id.
    struct ExportGroup {
        std::string title, id; // of the first game
        std::vector<ExportCheat> cheats;
        std::set<std::string> taken;

        // A name another game of the id took gets the number that the import would give it, so that
        // the list already says what comes back.
        void add(ExportCheat cheat)
        {
            std::string name = cheat.description;
            for (int n = 2; taken.count(name); ++n)
                name = cheat.description + " (" + std::to_string(n) + ")";
            taken.insert(name);
            cheat.description = std::move(name);
            cheats.push_back(std::move(cheat));
        }
    };

    // DuckStation splits a name at its last '\' into a group and the name: a trailing one would
    // leave the cheat no name, and DuckStation would drop it and give its codes to the next cheat.
    // A '/' reads back as '\' in a description.
    std::string duckStationName(std::string description)
    {
        for (std::size_t end = description.size(); end > 0 && description[end - 1] == '\\'; --end)
            description[end - 1] = '/';
        return description;
    }

    // Whether the reader gives back this title from the group's title line, and this name and
    // comment from the cheat's line.
    bool titleReadsBack(const std::string& titleLine, std::string_view title)
    {
        const std::vector<SourceGame> back = readDuckStation(titleLine + ":X\n");
        return back.size() == 1 && back[0].title == title;
    }

    bool cheatReadsBack(const std::string& cheatLine, std::string_view name, std::string_view comment)
    {
        const std::vector<SourceGame> back = readDuckStation(":X\n" + cheatLine);
        return back.size() == 1 && back[0].cheats.size() == 1 && back[0].cheats[0].name == name
            && back[0].cheats[0].comment == comment;
    }

    // Where a title or a "#Name:comment" line would read back differently ("{Gold}" in a title, a
    // ":" in a name, a comment starting with a digit), a remark line that DuckStation skips gives
    // it exactly.
    void writeDuckStation(ExportResult& result, std::vector<ExportGroup>& groups)
    {
        std::string& out = result.text;
        for (ExportGroup& group : groups) {
            std::string titleLine = "; [ ";
            titleLine.append(group.title).append(" {").append(group.id).append("} ]\n");
            out.append(out.empty() ? "" : "\n").append(titleLine);
            if (!titleReadsBack(titleLine, group.title))
                out.append(kTitleRemark).append(group.title).append("\n");
            out.append(":").append(group.id).append("\n");
            for (ExportCheat& cheat : group.cheats) {
                // A comment is part of DuckStation's name, so a '\' there would start a group.
                if (cheat.comment.find('\\') != std::string::npos) {
                    std::replace(cheat.comment.begin(), cheat.comment.end(), '\\', '/');
                    ++result.commentSlashes;
                }
                const std::string name = duckStationName(cheat.description);
                std::string line = "#";
                line.append(name);
                if (!cheat.comment.empty())
                    line.append(":").append(cheat.comment);
                line.append("\n");
                if (!cheatReadsBack(line, name, cheat.comment))
                    out.append(kNameRemark).append(name).append("\n");
                out.append(line);
                for (const std::string& code : cheat.codes)
                    out.append(code).append("\n");
            }
        }
    }
} // namespace

ExportResult exportGames(const std::vector<ExportSource>& games, ExchangeFormat format)
{
    ExportResult result;
    std::vector<ExportCheat> libretro;
    std::vector<ExportGroup> groups;
    std::map<std::string, std::size_t> groupOfId;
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
                if (!cheat.comment.empty())
                    result.commentsLeft.push_back({ title, id, cheat.description, "comment left out" });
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
        const auto [at, added] = groupOfId.try_emplace(id, groups.size());
        if (added)
            groups.push_back({ title, id, {}, {} });
        ExportGroup& group = groups[at->second];
        if (!added)
            result.gamesMerged.push_back(title + " (" + id + ") into " + group.title);
        for (ExportCheat& cheat : cheats)
            group.add(std::move(cheat));
    }
    if (format == ExchangeFormat::Libretro) {
        writeLibretro(result.text, libretro);
    } else {
        writeDuckStation(result, groups);
    }
    return result;
}

std::string exportNotes(const ExportResult& result, std::size_t shown)
{
    const auto counted = [](std::size_t n, std::string_view noun) {
        return std::to_string(n) + " " + std::string(noun) + (n == 1 ? "" : "s");
    };
    std::string notes;
    const auto list = [&notes, shown](const std::vector<std::string>& lines) {
        for (std::size_t i = 0; i < std::min(shown, lines.size()); ++i)
            notes += "\r\n" + lines[i];
        if (lines.size() > shown)
            notes += "\r\n... and " + std::to_string(lines.size() - shown) + " more";
    };
    if (result.quotesReplaced > 0)
        notes += "\r\n\" was written as ' in the descriptions of " + counted(result.quotesReplaced, "cheat")
            + ": a .cht file cannot hold it.";
    if (result.commentSlashes > 0)
        notes += "\r\n\\ was written as / in the comments of " + counted(result.commentSlashes, "cheat")
            + ": DuckStation would start a group of cheats there.";
    if (!result.gamesLeft.empty()) {
        const bool one = result.gamesLeft.size() == 1;
        notes += "\r\n" + counted(result.gamesLeft.size(), "game") + (one ? " was" : " were")
            + " left out: no cheat of " + (one ? "it" : "theirs") + " can be written in this format:";
        list(result.gamesLeft);
    }
    if (!result.gamesMerged.empty()) {
        const bool one = result.gamesMerged.size() == 1;
        notes += "\r\n" + counted(result.gamesMerged.size(), "game") + (one ? " shares its" : " share their")
            + " id with an earlier game: DuckStation reads one group per id, so "
            + (one ? "its cheats were" : "their cheats were")
            + " written into that group, a repeated description with a number (\" (2)\"):";
        list(result.gamesMerged);
    }
    return notes;
}
} // namespace zam
