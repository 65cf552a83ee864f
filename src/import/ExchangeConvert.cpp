/*
 * Converts cheats between the database, a DuckStation list and a .cht file by running the import's
 * readers and plans, then the database writer or the export. convertCheats first checks the --game
 * argument, then turns any input into database text: a database is checked and CR LF line ends are
 * restored, the emulators' files go through an import plan and databaseOf. gamesOf splits that
 * text into per-game blocks, keeping only the requested key except for .cht input. writeDatabase
 * or writeExport then fills the shared ConvertResult, whose leftOut and changes lines are appended
 * at every step.
 */
#include "import/ExchangeConvert.h"

#include "browse/CheatList.h"
#include "edit/Document.h"
#include "import/CheatExport.h"
#include "import/CheatFileRead.h"
#include "import/CheatImportPlan.h"
#include "import/DuckStationCheatFile.h"
#include "import/ExchangeText.h"
#include "store/DatabaseText.h"
#include "store/Format.h"
#include "store/LineEnds.h"
#include "validate/ValidateEntry.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <map>

namespace zam {

namespace {

    // The length check comes first so that text.end() minus the ending's size stays inside the
    // text; bytes go through unsigned char so that values above 0x7F never reach tolower as
    // negative numbers.
    bool endsWithNoCase(std::string_view text, std::string_view ending)
    {
        return text.size() >= ending.size()
            && std::equal(ending.begin(), ending.end(), text.end() - long(ending.size()), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    }

    std::string shownGame(std::string_view title, std::string_view id)
    {
        return std::string(title) + " (" + std::string(id) + ")";
    }

    // Title "Foo", id "X1" and name "Bar" give: Foo (X1) "Bar".
    std::string shownCheat(std::string_view title, std::string_view id, std::string_view name)
    {
        return shownGame(title, id) + " \"" + std::string(name) + "\"";
    }

    // The written cheats of a plan as a database, games in the order the plan first meets them;
    // every skipped cheat is listed with its reason.
    std::string databaseOf(const ImportPlan& plan, ConvertResult& result)
    {
        // The map sorts by key, so this vector alone keeps the order in which the plan first meets
        // each game.
        std::vector<std::string> keys;
        std::map<std::string, std::string> blocks;
        for (const PlannedGame& game : plan.games) {
            for (const PlannedCheat& cheat : game.cheats) {
                // A skipped cheat is reported as the shown cheat, the reason text and, when there
                // is one, the detail, all joined by ": ".
                if (cheat.fate == CheatFate::Skipped) {
                    result.leftOut.push_back(shownCheat(game.title, game.id, cheat.name) + ": "
                        + std::string(skipReasonText(cheat.reason))
                        + (cheat.detail.empty() ? "" : ": " + cheat.detail));
                    continue;
                }
                // try_emplace creates an empty block only on a key's first sight; added is true
                // just then.
                const auto [block, added] = blocks.try_emplace(cheat.entry.key);
                if (added)
                    keys.push_back(cheat.entry.key);
                block->second += cheat.entry.record;
                // The record's description is Windows-1252 while the name is UTF-8, so they are
                // compared in UTF-8; a difference means the plan changed the name, for example by
                // numbering it, and that is reported as a change.
                if (windows1252ToUtf8(cheat.entry.description) != cheat.name)
                    result.changes.push_back(shownCheat(game.title, game.id, cheat.name) + ": written as \""
                        + windows1252ToUtf8(cheat.entry.description) + "\"");
            }
        }
        std::string text;
        for (const std::string& key : keys)
            text += format::kHeader + key + std::string(format::kCrLf) + blocks[key];
        // The end line and CR LF close the database, even when no game was written.
        return text + std::string(format::kEndLine) + std::string(format::kCrLf);
    }

    // The games of a database, or only the one with this key.
    std::vector<ExportSource> gamesOf(std::string text, const std::optional<std::string>& only)
    {
        Document document;
        document.load(std::move(text));
        std::vector<ExportSource> games;
        for (std::size_t g = 0; g < document.gameCount(); ++g) {
            const GameRef game = document.gameAt(g);
            std::string key = document.key(game);
            // Without a key every game is taken; with one, only the game whose Windows-1252 key is
            // exactly equal.
            if (!only || key == *only)
                games.push_back({ std::move(key), std::string(document.blockBytes(game)) });
        }
        return games;
    }

    // The games as an import would write them into an empty database. What an emulator's file gave
    // is such already; a database's records go through the import's checks.
    void writeDatabase(const std::vector<ExportSource>& games, bool imported, ConvertResult& result)
    {
        std::string text;
        for (const ExportSource& game : games)
            text += game.block;
        // Imported blocks already come from an import plan, so they are only counted and closed
        // with the end line.
        if (imported) {
            for (const ExportSource& game : games)
                result.written += listCheats(game.block).size();
            result.bytes = text + std::string(format::kEndLine) + std::string(format::kCrLf);
            return;
        }
        // A database input is planned as an import into an empty database, so records that fail
        // the checks are skipped and listed by databaseOf.
        const ImportPlan plan = planDatabaseImport(text, {});
        result.written = plan.writable;
        result.bytes = databaseOf(plan, result);
        // databaseOf writes a game only through its cheats, so a game without any vanishes from
        // the output and is listed here instead.
        for (const PlannedGame& game : plan.games)
            if (game.cheats.empty())
                result.leftOut.push_back(shownGame(game.title, game.id) + ": a game without cheats");
    }

    // "cheats = 3" matches; "cheats =" and a line without "=" do not.
    bool isLibretroCountLine(std::string_view line)
    {
        const std::size_t equals = line.find('=');
        return equals != std::string_view::npos && exchange::trim(line.substr(0, equals)) == "cheats"
            && !exchange::trim(line.substr(equals + 1)).empty();
    }

    void writeExport(const std::vector<ExportSource>& games, ExchangeFormat format, ConvertResult& result)
    {
        ExportResult exported = exportGames(games, format);
        result.bytes = std::move(exported.text);
        result.written = exported.written;
        for (const SkippedExport& cheat : exported.skipped)
            result.leftOut.push_back(shownCheat(cheat.title, cheat.id, cheat.description) + ": " + cheat.reason);
        for (const SkippedExport& cheat : exported.commentsLeft)
            result.leftOut.push_back(shownCheat(cheat.title, cheat.id, cheat.description) + ": " + cheat.reason
                + ": a .cht file has no place for it");
        for (const std::string& game : exported.gamesLeft)
            result.leftOut.push_back(game + ": no cheat of it can be written in this format");
        // Listed above, one line each.
        exported.gamesLeft.clear();
        // A terminal shows every line.
        const std::string notes = exportNotes(exported, std::numeric_limits<std::size_t>::max());
        // The notes are split at CR LF and empty pieces are dropped: "a\r\n\r\nb" gives the two
        // lines "a" and "b".
        for (std::size_t at = 0; at < notes.size();) {
            std::size_t end = notes.find(format::kCrLf, at);
            if (end == std::string::npos)
                end = notes.size();
            if (end > at)
                result.changes.push_back(notes.substr(at, end - at));
            at = end + format::kCrLf.size();
        }
    }

} // namespace

std::optional<CheatFileKind> cheatFileKindOf(std::string_view path)
{
    // Only the ending decides: "X.TXT" is a DuckStation list, and "x.dat" gives nothing.
    if (endsWithNoCase(path, ".inf"))
        return CheatFileKind::Database;
    if (endsWithNoCase(path, ".txt"))
        return CheatFileKind::DuckStation;
    if (endsWithNoCase(path, ".cht"))
        return CheatFileKind::Libretro;
    return std::nullopt;
}

std::string gameArgumentProblem(std::string_view gameUtf8)
{
    const std::optional<std::string> game = utf8ToWindows1252(gameUtf8);
    // The game is converted before the "#" is looked for, so a character with no Windows-1252 byte
    // fails here too.
    if (!game || game->find('#') == std::string::npos)
        return "--game takes the game as \"TITLE#ID\" in Windows-1252 characters, not \"" + std::string(gameUtf8)
            + "\"";
    EntryFields fields;
    // The split is at the first "#": "A#B#C" gives the title "A" and the id "B#C".
    const std::size_t hash = game->find('#');
    fields.title = game->substr(0, hash);
    fields.id = game->substr(hash + 1);
    const EntryValidation checked = validateGame(fields);
    if (checked.valid)
        return {};
    // Only the validation message's first line, cut at its CR, is kept and turned back into UTF-8.
    return "--game \"" + std::string(gameUtf8)
        + "\": " + windows1252ToUtf8(std::string_view(checked.message).substr(0, checked.message.find('\r')));
}

std::optional<ExchangeFileForm> exchangeFileFormOf(std::string_view text)
{
    // The end line is a database's own: none of the emulators' files has one.
    bool libretro = false;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        // An end line anywhere marks a database, even after lines that look like libretro's.
        if (isEndLine(line))
            return std::nullopt;
        libretro = libretro || isLibretroCountLine(line);
        at = end + 1;
    }
    // A libretro count line outranks both DuckStation forms.
    if (libretro)
        return ExchangeFileForm::Libretro;
    if (isDuckStationGameFile(text))
        return ExchangeFileForm::DuckStationGameFile;
    // A list names a game by a ":ID" line before its cheats.
    for (const SourceGame& game : readDuckStation(text))
        if (!game.serials.empty() && !game.cheats.empty())
            return ExchangeFileForm::DuckStationList;
    return std::nullopt;
}

ConvertResult convertCheats(std::string_view input, const ConvertRequest& request)
{
    ConvertResult result;
    std::optional<std::string> game; // the key, Windows-1252
    if (!request.game.empty()) {
        result.error = gameArgumentProblem(request.game);
        if (!result.error.empty())
            return result;
        // This conversion cannot fail, since gameArgumentProblem has just converted the same text.
        game = utf8ToWindows1252(request.game);
    }

    std::string database;
    switch (request.from) {
    case CheatFileKind::Database:
        switch (checkDatabaseText(input)) {
        case TextCheck::Ok:
            database = std::string(input);
            break;
        case TextCheck::LfLineEnds:
            // Read as the window opens such a file.
            database = lfToCrLf(input);
            result.changes.push_back("The database's LF line ends were read as CR LF.");
            break;
        case TextCheck::NotADatabase:
            result.error = "the input is no cheat database: it has no game and no end line";
            return result;
        }
        break;
    case CheatFileKind::DuckStation:
        // The import plan writes the list's cheats and records every skipped or renamed cheat in
        // result.
        database = databaseOf(planDuckStationImport(readDuckStation(input), {}), result);
        break;
    case CheatFileKind::Libretro: {
        std::optional<SourceGame> gameFile;
        // The input name is passed to the reader along with the text.
        if (isDuckStationGameFile(input))
            gameFile = readDuckStationGameFile(input, request.inputName);
        if (game) {
            // A "#" is always present, since gameArgumentProblem refused any game without one.
            const std::size_t hash = game->find('#');
            database = databaseOf(planLibretroImport(game->substr(0, hash), game->substr(hash + 1),
                                      gameFile ? gameFile->cheats : readLibretro(input), {}),
                result);
        } else if (gameFile && !gameFile->serials.empty() && !gameFile->title.empty()) {
            // Without --game, a DuckStation game file is usable only if it gives both an id and a
            // title.
            database = databaseOf(planDuckStationImport({ *gameFile }, {}), result);
        } else {
            result.error = gameFile && !gameFile->serials.empty()
                ? "the file gives the id " + gameFile->serials.front()
                    + " but no title: give the game with --game \"TITLE#" + gameFile->serials.front() + "\""
                : "a .cht file names no game: give it with --game \"TITLE#ID\"";
            return result;
        }
        break;
    }
    }

    // A .cht file's cheats are all of one game, under the key that the import composed.
    const std::vector<ExportSource> games
        = gamesOf(std::move(database), request.from == CheatFileKind::Libretro ? std::nullopt : game);
    // For the other inputs an empty selection means the named game is not in the input.
    if (game && games.empty() && request.from != CheatFileKind::Libretro) {
        result.error = "there is no game \"" + request.game + "\" in the input";
        return result;
    }
    switch (request.to) {
    case CheatFileKind::Database:
        // Only a database input is passed as not imported, so that database-to-database output
        // still goes through the import's checks.
        writeDatabase(games, request.from != CheatFileKind::Database, result);
        break;
    case CheatFileKind::DuckStation:
        writeExport(games, ExchangeFormat::DuckStation, result);
        break;
    case CheatFileKind::Libretro:
        writeExport(games, ExchangeFormat::Libretro, result);
        break;
    }
    return result;
}

} // namespace zam
