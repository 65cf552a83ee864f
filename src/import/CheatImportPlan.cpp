#include "import/CheatImportPlan.h"

#include "import/ExchangeText.h"
#include "store/Format.h"
#include "validate/ValidateEntry.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace zam {

using exchange::startsWith;
using exchange::trim;

namespace {

    // "8001A2B3-0001" is written with a dash by some; the entry checks want a blank.
    std::string codeLine(std::string_view code)
    {
        std::string line(trim(code));
        if (line.size() == 13 && line[8] == '-')
            line[8] = ' ';
        return line;
    }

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

    std::string firstLine(std::string_view message)
    {
        return std::string(message.substr(0, message.find('\r')));
    }

    // A game of the plan in the making: what the database holds and what this import has taken.
    class GamePlanner {
    public:
        GamePlanner(ImportPlan& plan, const KnownDescriptions& known)
            : plan_(plan)
            , known_(known)
        {
        }

        void addGame(const std::string& title, const std::string& serial, const std::vector<SourceCheat>& cheats)
        {
            PlannedGame& game = plan_.games.emplace_back();
            game.title = title;
            game.id = serial;
            const std::optional<std::string> title1252 = entryText1252(title, EntryText::Title);
            const std::optional<std::string> id1252 = utf8ToWindows1252(serial);
            const std::optional<std::string> idProblem = id1252 ? idRefusal(*id1252) : std::string("not UTF-8 text");
            Descriptions* descriptions = nullptr;
            if (!idProblem && title1252) {
                descriptions = &descriptionsOf(std::string(trim(*title1252)) + "#" + *id1252);
                game.known = descriptions->inDatabase;
            }
            for (const SourceCheat& source : cheats) {
                PlannedCheat& cheat = game.cheats.emplace_back();
                cheat.name = source.name;
                if (idProblem)
                    skip(cheat, SkipReason::BadSerial, *idProblem);
                else if (!title1252)
                    skip(cheat, SkipReason::NotWindows1252, title);
                else
                    planCheat(cheat, source, *title1252, *id1252, *descriptions);
            }
        }

    private:
        struct Descriptions {
            bool inDatabase = false;
            std::set<std::string> database, taken;
        };

        Descriptions& descriptionsOf(const std::string& key)
        {
            auto [it, added] = byKey_.try_emplace(key);
            if (added && known_) {
                if (std::optional<std::vector<std::string>> found = known_(key)) {
                    it->second.inDatabase = true;
                    it->second.database.insert(found->begin(), found->end());
                }
            }
            return it->second;
        }

        // The id stage of the entry checks, on its own: every other field is one they accept.
        static std::optional<std::string> idRefusal(const std::string& id)
        {
            EntryFields probe;
            // Moved in rather than assigned from literals: GCC 12 sees a false overlap in the
            // inlined copy at -O3.
            probe.title = std::string("T");
            probe.id = id;
            probe.description = std::string("D");
            probe.codes = std::string("80000000 0000");
            const EntryValidation result = validateEntry(probe);
            if (result.focus != EntryField::ID)
                return std::nullopt;
            return windows1252ToUtf8(firstLine(result.message));
        }

        void skip(PlannedCheat& cheat, SkipReason reason, std::string detail)
        {
            cheat.fate = CheatFate::Skipped;
            cheat.reason = reason;
            cheat.detail = std::move(detail);
            ++plan_.skipped[std::size_t(reason)];
        }

        void planCheat(PlannedCheat& cheat, const SourceCheat& source, const std::string& title, const std::string& id,
            Descriptions& descriptions)
        {
            if (!source.notCarried.empty())
                return skip(cheat, SkipReason::NotCarried, source.notCarried);
            EntryFields fields;
            fields.title = title;
            fields.id = id;
            std::string codes;
            for (const std::string& code : source.codes) {
                const std::string line = codeLine(code);
                if (isLongCode(line))
                    return skip(cheat, SkipReason::LongCode, line);
                codes += line;
                codes += format::kCrLf;
            }
            fields.codes = std::move(codes);
            const std::optional<std::string> description = entryText1252(source.name, EntryText::Description);
            if (!description)
                return skip(cheat, SkipReason::NotWindows1252, source.name);
            const std::optional<std::string> comment = utf8ToWindows1252(source.comment);
            if (!comment)
                return skip(cheat, SkipReason::NotWindows1252, source.comment);
            fields.description = *description;
            std::replace(fields.description.begin(), fields.description.end(), '/', '\\');
            fields.comment = *comment;
            std::string extensions;
            for (const std::string& line : source.extensions) {
                extensions += line;
                extensions += format::kCrLf;
            }
            const std::optional<std::string> extensions1252 = utf8ToWindows1252(extensions);
            if (!extensions1252)
                return skip(cheat, SkipReason::NotWindows1252, extensions);
            fields.extensions = *extensions1252;

            EntryValidation checked = validateEntry(fields);
            if (!checked.valid) {
                const bool opcode = startsWith(checked.message, "Invalid game shark opcode");
                return skip(cheat, opcode ? SkipReason::Opcode : SkipReason::EntryCheck,
                    windows1252ToUtf8(firstLine(checked.message)));
            }
            // Two cheats of one import with one description: the second gets a number.
            std::string name = checked.fields.description;
            for (int n = 2; descriptions.taken.count(name); ++n)
                name = checked.fields.description + " (" + std::to_string(n) + ")";
            checked.fields.description = name;
            descriptions.taken.insert(name);
            cheat.entry = composeEntry(checked.fields);
            cheat.fate = descriptions.database.count(name) ? CheatFate::Replaces : CheatFate::New;
            ++plan_.writable;
        }

        ImportPlan& plan_;
        const KnownDescriptions& known_;
        std::map<std::string, Descriptions> byKey_;
    };

} // namespace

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
        return "not held by the database";
    }
    return {};
}

ImportPlan planDuckStationImport(const std::vector<SourceGame>& games, const KnownDescriptions& known)
{
    ImportPlan plan;
    GamePlanner planner(plan, known);
    for (const SourceGame& game : games) {
        if (game.serials.empty())
            planner.addGame(game.title, std::string(), game.cheats);
        for (const std::string& serial : game.serials)
            planner.addGame(game.title, serial, game.cheats);
    }
    return plan;
}

ImportPlan planLibretroImport(
    std::string_view title, std::string_view id, const std::vector<SourceCheat>& cheats, const KnownDescriptions& known)
{
    ImportPlan plan;
    GamePlanner(plan, known).addGame(windows1252ToUtf8(title), windows1252ToUtf8(id), cheats);
    return plan;
}

} // namespace zam
