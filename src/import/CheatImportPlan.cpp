/*
 * Plans the import or merge of cheats from a DuckStation list, a libretro .cht file or another
 * database's game blocks, then turns the user's picks into records to write. Each source game
 * becomes a list of Prepared cheats, either Incoming or Refusal, which Planner::addGame settles
 * one by one against a GameState. That state is loaded once per game key through DatabaseLookup
 * and shared by every later game with that key, so names are numbered across them. finish tallies
 * the fates, and progress is reported every 2048 cheats; a false answer stops planning between
 * games. An import judges a same-named cheat Unchanged or Replaces, while a merge hides repeats,
 * matches equal codes as SameCheat and marks a name clash DifferentCodes. importWrites then groups
 * the picked records by game key and numbers any name that clashes.
 */
#include "import/CheatImportPlan.h"

#include "import/ExchangeText.h"
#include "store/Bytes.h"
#include "store/Format.h"
#include "validate/ValidateEntry.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>

namespace zam {

using exchange::startsWith;
using exchange::trim;

namespace {

    // "8001A2B3-0001" is written with a dash by some; the entry checks want a blank.
    std::string codeLine(std::string_view code)
    {
        // Only the exact 8-dash-4 form is touched: "8001A2B3-0001" becomes "8001A2B3 0001", while
        // any other length or dash position passes through trimmed but otherwise as written.
        std::string line(trim(code));
        if (line.size() == 13 && line[8] == '-')
            line[8] = ' ';
        return line;
    }

    // Only spaces are dropped before counting, so "8001A2B3 12345678" leaves 16 hex digits and is
    // true, which prepareExchange refuses as LongCode; a line with a tab in it keeps the tab and
    // is false.
    bool isLongCode(std::string_view line)
    {
        std::string digits;
        for (const char c : line)
            if (c != ' ')
                digits += c;
        return digits.size() == 16 && std::all_of(digits.begin(), digits.end(), [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c));
        });
    }

    // Cuts at the first CR, keeping the whole message when it has none.
    std::string firstLine(std::string_view message)
    {
        return std::string(message.substr(0, message.find('\r')));
    }

    // A cheat ready to be compared and written, whatever file it came from.
    struct Incoming {
        std::string description; // Windows-1252, trimmed
        // The first line of the record carries the description, which renamed replaces by cutting
        // at lineAfter(record, 0).
        std::string record; // every line ending with CR LF
        RecordKind kind = RecordKind::Plain;
        std::string comment, codes, extensions; // as decodeRecords gives them
    };
    // The detail is shown to the user beside the reason; it may be empty.
    struct Refusal {
        SkipReason reason = SkipReason::EntryCheck;
        std::string detail;
    };
    using Prepared = std::variant<Incoming, Refusal>;

    // What a merge compares: the kind, the code lines and the extension lines.
    std::string codeSignature(RecordKind kind, std::string_view codes, std::string_view extensions)
    {
        // One character for the kind comes first, so equal codes of different kinds never match;
        // '|' keeps codes and extensions apart. Example: kind 0 with codes "8001a2b3 0001" and no
        // extensions gives "08001A2B3 0001\r\n|".
        std::string signature(1, char('0' + int(kind)));
        signature += normalizedCodes(codes);
        signature += '|';
        signature += normalizedCodes(extensions);
        return signature;
    }

    std::string signatureOf(const Incoming& cheat)
    {
        return codeSignature(cheat.kind, cheat.codes, cheat.extensions);
    }

    // The record under another name: its first line made again, the rest as it stands.
    std::string renamed(const Incoming& cheat, const std::string& description)
    {
        // composeRecord with empty comment, codes and extensions supplies only the new header
        // line, and the original record from its second line on is appended unchanged.
        return composeRecord(cheat.kind, description, {}, {}, {}) + cheat.record.substr(lineAfter(cheat.record, 0));
    }

    // The id stage of the entry checks on its own: every other field is one they accept.
    std::optional<std::string> idRefusal(const std::string& id)
    {
        // Every field but the id holds a value the checks accept, so a failure focused on the ID
        // field can only come from the id. A failure focused elsewhere counts as no objection and
        // yields nullopt.
        EntryFields probe;
        // Moved in rather than assigned from literals: GCC 12 sees a false overlap in the inlined
        // copy at -O3.
        probe.title = std::string("T");
        probe.id = id;
        probe.description = std::string("D");
        probe.codes = std::string("80000000 0000");
        const EntryValidation result = validateEntry(probe);
        if (result.focus != EntryField::ID)
            return std::nullopt;
        return windows1252ToUtf8(firstLine(result.message));
    }

    Refusal refusalOf(const EntryValidation& checked)
    {
        // Only a message starting with the opcode text is classed as Opcode; any other failure is
        // EntryCheck, with the message's first line converted to UTF-8.
        const bool opcode = startsWith(checked.message, "Invalid game shark opcode");
        return { opcode ? SkipReason::Opcode : SkipReason::EntryCheck, windows1252ToUtf8(firstLine(checked.message)) };
    }

    // What the plan knows of one game of the database, by its key, and what this plan gave it.
    struct GameState {
        bool inDatabase = false;
        // Filled with try_emplace, so when the database repeats a description, the first cheat
        // with it is the one compared.
        std::unordered_map<std::string, DecodedCheat> byDescription; // the database's first of each
        // Database cheats are entered first and then each cheat this plan settles; try_emplace
        // keeps the first name given to a signature.
        std::unordered_map<std::string, std::string> byCodes; // signature -> name (database, then file)
        std::unordered_set<std::string> taken; // names this plan gives
        // Starts at 2 for a name on first clash and keeps counting, so later clashes do not retry
        // the numbers already given.
        std::unordered_map<std::string, int> nextNumber; // by name: where numbering goes on
    };

    // One Planner builds one ImportPlan. Each addExchangeGame or addDatabaseGame appends one
    // PlannedGame, and finish must come last because it counts the fates of everything planned.
    // done_ and total_ drive the progress reports, and byKey_ keeps the state of each game key for
    // the whole plan.
    class Planner {
    public:
        Planner(ImportPlan& plan, const DatabaseLookup& database, bool merge, const PlanProgress& progress,
            std::size_t total)
            : plan_(plan)
            , database_(database)
            , merge_(merge)
            , progress_(progress)
            , total_(total)
        {
        }

        // A game of an emulator's file: title and serial UTF-8, the cheats as the file gives them.
        void addExchangeGame(
            const std::string& fileTitle, const std::string& serial, const std::vector<SourceCheat>& cheats)
        {
            // DuckStation calls this once per serial, so a repaired title is counted in
            // plan_.repaired once for each serial.
            const std::string title = repaired(fileTitle);
            const std::optional<std::string> title1252 = entryText1252(title, EntryText::Title);
            const std::optional<std::string> id1252 = utf8ToWindows1252(serial);
            // When the serial fails to convert or the id check objects, every cheat of the game is
            // refused as BadSerial. That test comes before the title test, which comes before any
            // per-cheat check.
            const std::optional<std::string> idProblem = id1252 ? idRefusal(*id1252) : std::string("not UTF-8 text");
            std::vector<Prepared> prepared;
            std::vector<std::string> names;
            for (const SourceCheat& source : cheats) {
                // Names are kept as the file wrote them, including for cheats that end up refused.
                names.push_back(source.name);
                if (idProblem)
                    prepared.emplace_back(Refusal { SkipReason::BadSerial, *idProblem });
                else if (!title1252)
                    prepared.emplace_back(Refusal { SkipReason::NotWindows1252, title });
                else
                    prepared.push_back(prepareExchange(source, *title1252, *id1252));
            }
            // A title is passed only when both title and id are usable; nullopt makes addGame list
            // the refusals without looking up any key.
            addGame(title, serial, title1252 && !idProblem ? std::optional(*title1252) : std::nullopt,
                id1252.value_or(std::string()), names, prepared);
        }

        // A game block of another database, whose records are carried as they stand.
        void addDatabaseGame(std::string_view block, const std::vector<RecordSpan>& spans)
        {
            // The header line runs up to lineEnd; its title is blank-trimmed for the entry checks,
            // while the key further down uses the header untrimmed.
            const std::string_view headerLine = block.substr(0, lineEnd(block, 0));
            const GameHeader header = splitHeaderLine(headerLine);
            const std::string title(trimBlanks(header.title));
            const std::string id(header.id);
            // decoded is indexed alongside spans, one cheat for each record span of the block.
            const std::vector<DecodedCheat> decoded = decodeRecords(block, spans);
            std::vector<Prepared> prepared;
            std::vector<std::string> names;
            for (std::size_t i = 0; i < spans.size(); ++i) {
                const DecodedCheat& cheat = decoded[i];
                names.push_back(windows1252ToUtf8(cheat.description));
                EntryFields fields;
                fields.title = title;
                fields.id = id;
                fields.description = cheat.description;
                fields.comment = cheat.comment;
                fields.codes = cheat.codes;
                fields.extensions = cheat.extensions;
                fields.kind = cheat.kind;
                // An extension-list record is checked with its codes disabled; every other kind is
                // checked with them on.
                fields.codesEnabled = cheat.kind != RecordKind::ExtensionList;
                // A blank description is refused before the entry checks run, with no detail.
                if (trimBlanks(cheat.description).empty()) {
                    prepared.emplace_back(Refusal { SkipReason::NoName, {} });
                    continue;
                }
                const EntryValidation checked = validateEntry(fields);
                if (!checked.valid) {
                    prepared.emplace_back(refusalOf(checked));
                    continue;
                }
                // The record is the span's bytes exactly as stored. A last record without CR LF
                // gets one, so renamed and newGameBlocks can join records without fusing lines.
                Incoming incoming { cheat.description,
                    std::string(block.substr(spans[i].begin, spans[i].end - spans[i].begin)), cheat.kind, cheat.comment,
                    cheat.codes, cheat.extensions };
                if (!incoming.record.ends_with(format::kCrLf))
                    incoming.record += format::kCrLf;
                prepared.emplace_back(std::move(incoming));
            }
            // The key as the file holds it: a database merged into itself finds every game again,
            // a title that starts with a blank included.
            addGame(windows1252ToUtf8(title), windows1252ToUtf8(id), title, id, names, prepared,
                std::string(headerLine.substr(1)));
        }

        // Whether the progress said to stop: the rest is not planned.
        bool stopped() const { return plan_.stopped; }

        // The counts, from the cheats as they would be written without a choice made.
        void finish()
        {
            // Only the cheats planned for the game's own key are counted; intoSameId plans are
            // left out. Each cheat adds to exactly one tally: skipped by reason, writable, or
            // unchanged.
            for (const PlannedGame& game : plan_.games)
                for (const PlannedCheat& cheat : game.cheats) {
                    if (cheat.fate == CheatFate::Skipped)
                        ++plan_.skipped[std::size_t(cheat.reason)];
                    else if (cheat.writable())
                        ++plan_.writable;
                    else
                        ++plan_.unchanged;
                }
            // The closing report passes done equal to total, so a progress bar reaches its end
            // even when the last advance crossed no 2048 boundary.
            if (progress_ && !plan_.stopped)
                plan_.stopped = !progress_(total_, total_);
        }

    private:
        std::string repaired(const std::string& text)
        {
            // The repair is counted in plan_.repaired; text it cannot repair is returned as it
            // came.
            if (std::optional<std::string> repair = repairDoubleEncoding(text)) {
                ++plan_.repaired;
                return *std::move(repair);
            }
            return text;
        }

        // Everything of a cheat that does not depend on the game it goes to.
        Prepared prepareExchange(const SourceCheat& source, const std::string& title, const std::string& id)
        {
            // Refusals are tried in this order: blank name, group only, not carried, the first 8+8
            // code, description, comment, extensions, then the entry checks. A line of 0 means
            // unknown, so no line is named in that case.
            if (trim(source.name).empty())
                return Refusal { SkipReason::NoName, source.line ? "line " + std::to_string(source.line) : "" };
            if (source.groupOnly)
                return Refusal { SkipReason::NoName, "a group with no cheat name" };
            if (!source.notCarried.empty())
                return Refusal { SkipReason::NotCarried, source.notCarried };
            EntryFields fields;
            fields.title = title;
            fields.id = id;
            std::string codes;
            for (const std::string& code : source.codes) {
                const std::string line = codeLine(code);
                if (isLongCode(line))
                    return Refusal { SkipReason::LongCode, line };
                codes += line;
                codes += format::kCrLf;
            }
            fields.codes = std::move(codes);
            const std::string name = repaired(source.name);
            const std::optional<std::string> description = entryText1252(name, EntryText::Description);
            if (!description)
                return Refusal { SkipReason::NotWindows1252, name };
            const std::string note = repaired(source.comment);
            const std::optional<std::string> comment = utf8ToWindows1252(note);
            if (!comment)
                return Refusal { SkipReason::NotWindows1252, note };
            fields.description = *description;
            // After conversion, every '/' in the description becomes '\' before the entry checks
            // see it.
            std::replace(fields.description.begin(), fields.description.end(), '/', '\\');
            fields.comment = *comment;
            std::string extensions;
            for (const std::string& line : source.extensions) {
                extensions += line;
                extensions += format::kCrLf;
            }
            const std::optional<std::string> extensions1252 = utf8ToWindows1252(extensions);
            if (!extensions1252)
                return Refusal { SkipReason::NotWindows1252, extensions };
            fields.extensions = *extensions1252;

            // validateEntry may give back changed fields, so only checked.fields are used from
            // here on.
            const EntryValidation checked = validateEntry(fields);
            if (!checked.valid)
                return refusalOf(checked);
            // Comment and codes are put in the shape decodeRecords gives, so signatures and
            // Unchanged tests compare like with like against database cheats.
            const ComposedEntry entry = composeEntry(checked.fields);
            return Incoming { entry.description, entry.record, RecordKind::Plain,
                std::string(trimBlanks(checked.fields.comment)), formatCodes(checked.fields.codes),
                checked.fields.extensions };
        }

        void addGame(const std::string& title, const std::string& id, const std::optional<std::string>& title1252,
            const std::string& id1252, const std::vector<std::string>& names, const std::vector<Prepared>& prepared,
            const std::string& exactKey = {})
        {
            // The game is listed even when every one of its cheats is refused.
            PlannedGame& game = plan_.games.emplace_back();
            game.title = title;
            game.id = id;
            std::vector<std::size_t> shown = shownOnce(prepared);
            // Without a usable title, every prepared cheat is a Refusal, so std::get cannot fail.
            // All of them count as progress at once.
            if (!title1252) {
                for (const std::size_t i : shown)
                    game.cheats.push_back(refused(names[i], std::get<Refusal>(prepared[i])));
                return advance(prepared.size());
            }
            // The count from before this game lets the repeats hidden by shownOnce be counted as
            // progress at the end.
            const std::size_t settledBefore = done_;
            const std::string id1252Normal = normalizeGameId(id1252);
            // A database block brings its exact key. Otherwise the key is made from the
            // Windows-1252 title and the normalized id.
            const std::string key = exactKey.empty() ? makeGameKey(*title1252, id1252Normal) : exactKey;
            GameState& state = stateOf(key);
            game.known = state.inDatabase;
            for (const std::size_t i : shown) {
                game.cheats.push_back(settle(names[i], prepared[i], key, *title1252, id1252Normal, state));
                advance(1);
            }

            // A game not in the database, whose normalized id the database holds under another
            // key, is also planned into that game. The result is kept as intoSameId, along with
            // that game's title.
            if (!game.known && database_.keyWithId) {
                const std::string other = database_.keyWithId(id1252Normal);
                if (!other.empty() && other != key) {
                    const GameHeader header = splitGameKey(other);
                    game.sameIdTitle = windows1252ToUtf8(header.title);
                    // Planned on a copy: names that this choice would take stay free for the file's own
                    // cheats of that game until the user makes it (importWrites numbers a clash then).
                    GameState otherState = stateOf(other);
                    for (const std::size_t i : shown)
                        game.intoSameId.push_back(settle(names[i], prepared[i], other, std::string(header.title),
                            std::string(header.id), otherState));
                }
            }
            // The repeated cheats that were not shown count as done too.
            advance(prepared.size() - (done_ - settledBefore));
        }

        // A merge shows a cheat that the game repeats (same name, same codes) once.
        std::vector<std::size_t> shownOnce(const std::vector<Prepared>& prepared)
        {
            // Only a merge hides cheats: an Incoming whose description and signature both match an
            // earlier one of the same game is skipped and counted in plan_.duplicates. Refusals
            // are always shown.
            std::vector<std::size_t> shown;
            std::unordered_set<std::string> seen;
            for (std::size_t i = 0; i < prepared.size(); ++i) {
                const Incoming* cheat = std::get_if<Incoming>(&prepared[i]);
                if (merge_ && cheat && !seen.insert(cheat->description + '\n' + signatureOf(*cheat)).second) {
                    ++plan_.duplicates;
                    continue;
                }
                shown.push_back(i);
            }
            return shown;
        }

        // Told every few thousand cheats: often enough for a progress bar, rarely enough to cost nothing.
        void advance(std::size_t cheats)
        {
            // Progress is reported when done_ crosses a multiple of 2048. Going from 2000 to 2100
            // crosses one and reports; going from 100 to 2000 does not. Once the callback returns
            // false, stopped stays set and no more reports are made.
            constexpr std::size_t kTellEvery = 2048;
            const std::size_t before = done_;
            done_ += cheats;
            if (progress_ && !plan_.stopped && done_ / kTellEvery != before / kTellEvery)
                plan_.stopped = !progress_(done_, total_);
        }

        static PlannedCheat refused(const std::string& name, const Refusal& refusal)
        {
            PlannedCheat cheat;
            cheat.name = name;
            cheat.fate = CheatFate::Skipped;
            cheat.reason = refusal.reason;
            cheat.detail = refusal.detail;
            return cheat;
        }

        GameState& stateOf(const std::string& key)
        {
            // Each key is looked up in the database once, on first sight. If cheatsOf is absent or
            // returns nullopt, the state stays empty and inDatabase stays false.
            auto [it, added] = byKey_.try_emplace(key);
            if (added && database_.cheatsOf) {
                if (std::optional<std::vector<DecodedCheat>> found = database_.cheatsOf(key)) {
                    GameState& state = it->second;
                    state.inDatabase = true;
                    for (DecodedCheat& cheat : *found) {
                        state.byCodes.try_emplace(
                            codeSignature(cheat.kind, cheat.codes, cheat.extensions), cheat.description);
                        state.byDescription.try_emplace(cheat.description, std::move(cheat));
                    }
                }
            }
            return it->second;
        }

        // A name that neither this plan nor, when asked, the database has given yet.
        std::string freeName(const std::string& name, GameState& state, bool databaseToo)
        {
            // A candidate counts as used when this plan has taken it, or when databaseToo is set
            // and the database has it. Example: "Max HP" taken gives "Max HP (2)"; a later clash
            // on the same name gives "Max HP (3)". Both modes share one counter per name.
            const auto used = [&](const std::string& candidate) {
                return state.taken.count(candidate) || (databaseToo && state.byDescription.count(candidate));
            };
            if (!used(name))
                return name;
            int& n = state.nextNumber.try_emplace(name, 2).first->second;
            std::string candidate;
            do
                candidate = name + " (" + std::to_string(n++) + ")";
            while (used(candidate));
            return candidate;
        }

        // A refusal becomes a Skipped cheat. In a merge, codes already present in the game, from
        // the database or from earlier in this plan, give SameCheat, with the name that holds them
        // as detail.
        PlannedCheat settle(const std::string& name, const Prepared& prepared, const std::string& key,
            const std::string& title, const std::string& id, GameState& state)
        {
            if (const Refusal* refusal = std::get_if<Refusal>(&prepared))
                return refused(name, *refusal);
            const Incoming& cheat = std::get<Incoming>(prepared);
            PlannedCheat planned;
            planned.name = name;
            const std::string signature = signatureOf(cheat);
            if (merge_) {
                if (const auto same = state.byCodes.find(signature); same != state.byCodes.end()) {
                    planned.fate = CheatFate::SameCheat;
                    planned.detail = windows1252ToUtf8(same->second);
                    return planned;
                }
            }
            // Two cheats of one plan with one description: the second gets a number.
            const std::string description = freeName(cheat.description, state, false);
            state.taken.insert(description);
            // Registering the signature makes a later cheat of this game with the same codes a
            // SameCheat in a merge.
            state.byCodes.try_emplace(signature, description);
            planned.entry.title = title;
            planned.entry.id = id;
            planned.entry.key = key;
            planned.entry.description = description;
            planned.entry.record = description == cheat.description ? cheat.record : renamed(cheat, description);

            const auto mine = state.byDescription.find(description);
            if (mine == state.byDescription.end()) {
                planned.fate = CheatFate::New;
            } else if (merge_) {
                planned.fate = CheatFate::DifferentCodes;
            } else {
                const DecodedCheat& known = mine->second;
                // An import calls a cheat Unchanged only when its kind, comment and normalized
                // codes and extensions all equal the database cheat of that name.
                const bool same = known.kind == cheat.kind && known.comment == cheat.comment
                    && signature == codeSignature(known.kind, known.codes, known.extensions);
                planned.fate = same ? CheatFate::Unchanged : CheatFate::Replaces;
            }
            // When the fate offers a choice, a second name is reserved for keeping both cheats,
            // free of this plan's names and the database's alike, and the record is renamed to
            // match.
            if (planned.offersChoice() && planned.bothDescription.empty()) {
                planned.bothDescription = freeName(cheat.description, state, true);
                state.taken.insert(planned.bothDescription);
                planned.bothRecord = renamed(cheat, planned.bothDescription);
            }
            return planned;
        }

        ImportPlan& plan_;
        const DatabaseLookup& database_;
        const bool merge_;
        const PlanProgress& progress_;
        const std::size_t total_;
        // The count of cheats handled so far, including refused ones and hidden repeats.
        std::size_t done_ = 0;
        // One state per game key for the whole plan, so games sharing a key see each other's names
        // and codes.
        std::unordered_map<std::string, GameState> byKey_;
    };

    // Each serial is planned as its own game, and a game without serials is planned once. Example:
    // 10 cheats under 3 serials count as 30, and 10 cheats with no serial count as 10.
    std::size_t cheatCount(const std::vector<SourceGame>& games)
    {
        std::size_t count = 0;
        for (const SourceGame& game : games)
            count += game.cheats.size() * std::max<std::size_t>(1, game.serials.size());
        return count;
    }

    // A game with no serial is planned once with an empty id. Stopping is checked only between
    // games, so a stop takes effect only after the current game's serials are all planned.
    ImportPlan planDuckStation(
        const std::vector<SourceGame>& games, const DatabaseLookup& database, bool merge, const PlanProgress& progress)
    {
        ImportPlan plan;
        Planner planner(plan, database, merge, progress, cheatCount(games));
        for (const SourceGame& game : games) {
            if (planner.stopped())
                break;
            if (game.serials.empty())
                planner.addExchangeGame(game.title, std::string(), game.cheats);
            for (const std::string& serial : game.serials)
                planner.addExchangeGame(game.title, serial, game.cheats);
        }
        planner.finish();
        return plan;
    }

    // The .cht file names no game, so the caller gives title and id in Windows-1252; they are
    // turned into UTF-8 here and converted back inside addExchangeGame.
    ImportPlan planLibretro(std::string_view title, std::string_view id, const std::vector<SourceCheat>& cheats,
        const DatabaseLookup& database, bool merge, const PlanProgress& progress)
    {
        ImportPlan plan;
        Planner planner(plan, database, merge, progress, cheats.size());
        planner.addExchangeGame(windows1252ToUtf8(title), windows1252ToUtf8(id), cheats);
        planner.finish();
        return plan;
    }

} // namespace

// None has no text. The return after the switch covers values outside the enumerators.
std::string_view skipReasonText(SkipReason reason)
{
    switch (reason) {
    case SkipReason::None:
        return {};
    case SkipReason::LongCode:
        return "8+8 digit code";
    case SkipReason::Opcode:
        return "opcode refused";
    case SkipReason::BadSerial:
        return "serial is not a valid id";
    case SkipReason::NotWindows1252:
        return "character outside Windows-1252";
    case SkipReason::EntryCheck:
        return "refused by the entry checks";
    case SkipReason::NotCarried:
        return "cannot be written in the database's format";
    case SkipReason::NoName:
        return "no name";
    }
    return {};
}

// A game counts as writable through either its own plan or the plan into the game of its id.
bool PlannedGame::anyWritable() const
{
    const auto writable = [](const PlannedCheat& cheat) { return cheat.writable(); };
    return std::any_of(cheats.begin(), cheats.end(), writable)
        || std::any_of(intoSameId.begin(), intoSameId.end(), writable);
}

// The four entry points differ only in their source and in the merge flag: an import passes false
// and a merge passes true.
ImportPlan planDuckStationImport(
    const std::vector<SourceGame>& games, const DatabaseLookup& database, const PlanProgress& progress)
{
    return planDuckStation(games, database, false, progress);
}

ImportPlan planLibretroImport(std::string_view title, std::string_view id, const std::vector<SourceCheat>& cheats,
    const DatabaseLookup& database, const PlanProgress& progress)
{
    return planLibretro(title, id, cheats, database, false, progress);
}

ImportPlan planDuckStationMerge(
    const std::vector<SourceGame>& games, const DatabaseLookup& database, const PlanProgress& progress)
{
    return planDuckStation(games, database, true, progress);
}

ImportPlan planLibretroMerge(std::string_view title, std::string_view id, const std::vector<SourceCheat>& cheats,
    const DatabaseLookup& database, const PlanProgress& progress)
{
    return planLibretro(title, id, cheats, database, true, progress);
}

namespace {

    // A database's records as they stand; only a merge compares their code lines.
    ImportPlan planDatabase(
        std::string_view bytes, const DatabaseLookup& database, bool merge, const PlanProgress& progress)
    {
        // Each block with its records, found once: their count sizes the progress before any is planned.
        std::vector<std::pair<std::string_view, std::vector<RecordSpan>>> blocks;
        // The first pass stops at the end line, skips anything but a header, and restarts the
        // scanner at each block's end, so no line inside a block is read as a header. The sum of
        // records sizes the progress.
        std::size_t total = 0;
        LineScanner lines(bytes);
        while (lines.next()) {
            if (isEndLine(lines.line()))
                break;
            if (!isHeaderLine(lines.line()))
                continue;
            const std::size_t end = gameBlockEnd(bytes, lines.begin());
            const std::string_view block = bytes.substr(lines.begin(), end - lines.begin());
            blocks.emplace_back(block, recordSpans(block, 0));
            total += blocks.back().second.size();
            lines = LineScanner(bytes, end);
        }
        ImportPlan plan;
        Planner planner(plan, database, merge, progress, total);
        // Stopping is checked between blocks only.
        for (const auto& [block, spans] : blocks) {
            if (planner.stopped())
                break;
            planner.addDatabaseGame(block, spans);
        }
        planner.finish();
        return plan;
    }

} // namespace

ImportPlan planDatabaseMerge(std::string_view bytes, const DatabaseLookup& database, const PlanProgress& progress)
{
    return planDatabase(bytes, database, true, progress);
}

ImportPlan planDatabaseImport(std::string_view bytes, const DatabaseLookup& database, const PlanProgress& progress)
{
    return planDatabase(bytes, database, false, progress);
}

// Per '\n' line: trimmed, with each run of spaces or tabs made one space and letters upper-cased.
// Each non-empty line ends with CR LF, and blank lines vanish. Example: "8001a2b3   0001\n\n"
// gives "8001A2B3 0001\r\n".
std::string normalizedCodes(std::string_view lines)
{
    std::string out;
    std::size_t begin = 0;
    while (begin < lines.size()) {
        std::size_t end = lines.find('\n', begin);
        if (end == std::string_view::npos)
            end = lines.size();
        bool blank = false;
        const std::size_t before = out.size();
        for (const char c : trim(lines.substr(begin, end - begin))) {
            if (c == ' ' || c == '\t') {
                blank = true;
                continue;
            }
            if (blank)
                out += ' ';
            blank = false;
            out += asciiUpper(c);
        }
        if (out.size() > before)
            out += format::kCrLf;
        begin = end + 1;
    }
    return out;
}

// Undoes text whose UTF-8 bytes were read as single-byte characters and encoded again. Example:
// "Ã©" (C3 83 C2 A9) becomes C3 A9, which is "é". Plain "é" (C3 A9) turns into the lone byte E9,
// which does not convert, so nullopt leaves it as it was.
std::optional<std::string> repairDoubleEncoding(std::string_view utf8)
{
    // Each byte of the first encoding came back as one character: a Latin-1 one (C2 or C3 and one
    // more byte), or one of the letters and signs that Windows-1252 keeps in 0x80..0x9F.
    std::string bytes;
    bool anyHigh = false;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            bytes += char(lead);
            ++i;
            continue;
        }
        // Only two-byte leads C2..DF and three-byte leads E0..EF are accepted; a four-byte lead,
        // C0, C1, a stray continuation byte or a cut-off sequence gives nullopt.
        const std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : 0;
        if (length == 0 || i + length > utf8.size())
            return std::nullopt;
        const std::string_view sequence = utf8.substr(i, length);
        i += length;
        anyHigh = true;
        if (lead == 0xC2 || lead == 0xC3) {
            const auto next = static_cast<unsigned char>(sequence[1]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            // For C2 and C3, the lead's low two bits and the next byte's six bits form a code
            // point 0x80..0xFF, which is the original byte itself.
            bytes += char(((lead & 0x1F) << 6) | (next & 0x3F));
            continue;
        }
        // Any other sequence must be one of the characters that Windows-1252 maps to a single
        // byte, and that byte is taken.
        const std::optional<std::string> high = utf8ToWindows1252(sequence);
        if (!high || high->size() != 1)
            return std::nullopt;
        bytes += *high;
    }
    // Nothing to repair, or repaired bytes that do not convert from UTF-8 to Windows-1252, leave
    // the text as it was.
    if (!anyHigh || !utf8ToWindows1252(bytes))
        return std::nullopt;
    return bytes;
}

std::string ImportWrites::newGameBlocks() const
{
    std::string blocks;
    for (const GameWrites& game : games) {
        if (!game.newGame)
            continue;
        // Each new game gets a header line, the header character followed by its key; its records
        // follow, each already ending with CR LF.
        blocks.append(1, format::kHeader).append(game.key).append(format::kCrLf);
        for (const std::string& record : game.records)
            blocks.append(record);
    }
    return blocks;
}

std::vector<NamedRecord> GameWrites::named() const
{
    std::vector<NamedRecord> out;
    out.reserve(records.size());
    // descriptions and records are pushed together in importWrites, so index i of each belongs to
    // one cheat.
    for (std::size_t i = 0; i < records.size(); ++i)
        out.push_back({ descriptions[i], records[i] });
    return out;
}

// Picks name a game and a cheat by index, and at() throws when either is out of range. A
// non-writable cheat, or KeepMine on a choice, writes nothing. Records are grouped into one
// GameWrites per key, in the order of each key's first pick.
ImportWrites importWrites(const ImportPlan& plan, const std::vector<PlanPick>& picks)
{
    ImportWrites writes;
    std::unordered_map<std::string, std::size_t> byKey;
    std::vector<std::unordered_set<std::string>> namesOf; // by game of `writes`
    for (const PlanPick& pick : picks) {
        const PlannedGame& game = plan.games.at(pick.game);
        // A pick asks for the same-id game only when that plan exists; otherwise the game's own
        // plan is used.
        const bool intoSameId = pick.intoSameId && !game.intoSameId.empty();
        const PlannedCheat& cheat = (intoSameId ? game.intoSameId : game.cheats).at(pick.cheat);
        if (!cheat.writable() || (cheat.offersChoice() && pick.choice == MergeChoice::KeepMine))
            continue;
        const bool both = cheat.offersChoice() && pick.choice == MergeChoice::KeepBoth;
        const auto [at, added] = byKey.try_emplace(cheat.entry.key, writes.games.size());
        if (added) {
            GameWrites& target = writes.games.emplace_back();
            target.key = cheat.entry.key;
            // Cheats placed into the game of the id never mark a new game.
            target.newGame = !game.known && !intoSameId;
            writes.newGames += target.newGame;
            namesOf.emplace_back();
        }
        GameWrites& target = writes.games[at->second];
        std::string description = both ? cheat.bothDescription : cheat.entry.description;
        std::string record = both ? cheat.bothRecord : cheat.entry.record;
        // A game's cheats put into the game of its id can meet that game's own cheats of one name.
        std::unordered_set<std::string>& names = namesOf[at->second];
        const bool clash = names.count(description) > 0;
        if (clash) {
            // The first line is taken to be a marker followed by the description, so the marker is
            // kept and the name is replaced. Example: with "Max HP" and "Max HP (2)" both written,
            // the name becomes "Max HP (3)".
            const std::size_t nameEnd = lineEnd(record, 0);
            const std::string marker = record.substr(0, nameEnd - description.size());
            std::string free;
            for (int n = 2; free.empty() || names.count(free); ++n)
                free = description + " (" + std::to_string(n) + ")";
            record = marker + free + record.substr(nameEnd);
            description = std::move(free);
        }
        names.insert(description);
        target.descriptions.push_back(std::move(description));
        target.records.push_back(std::move(record));
        // A kept-both cheat or a renamed clash adds a record rather than replacing one, so it
        // counts as new.
        if (cheat.fate == CheatFate::New || both || clash)
            ++writes.newCheats;
        else
            ++writes.replacedCheats;
    }
    return writes;
}

} // namespace zam
