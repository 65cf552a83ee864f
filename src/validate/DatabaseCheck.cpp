// Checking a whole database in one pass over its lines.
//
// Each record gets a quick verdict from its lines as they pass: the same rules as the entry checks,
// without building the edit fields. A record that passes is known to pass; any other (and every
// record of a block whose lines the quick reading cannot vouch for, and the first of two records of
// one description) is decoded again from its game block with decodeCheat and run through the entry
// checks themselves, which give the verdict and the message. So a fault in the quick verdict can
// only cost time, never report a message that the window would not show.
#include "validate/DatabaseCheck.h"

#include "edit/CheatRecord.h"
#include "store/Bytes.h"
#include "store/DatabaseText.h"
#include "store/Format.h"
#include "store/LineEnds.h"
#include "store/OpenAddressing.h"
#include "store/Windows1252.h"
#include "validate/ValidateEntry.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace zam {

namespace {

    std::string firstLineOf(std::string_view message)
    {
        return std::string(message.substr(0, message.find(format::kCrLf)));
    }

    // What a code box holds once the window has shown these lines: a lone CR or LF breaks the line
    // there as CR LF does.
    std::string asBoxText(std::string_view lines)
    {
        std::string out;
        out.reserve(lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const char c = lines[i];
            if (c == '\r' && i + 1 < lines.size() && lines[i + 1] == '\n') {
                out.append(format::kCrLf);
                ++i;
            } else if (c == '\r' || c == '\n') {
                out.append(format::kCrLf);
            } else {
                out.push_back(c);
            }
        }
        return out;
    }

    // The id box turns what it shows into capitals.
    EntryFields fieldsOf(std::string_view title, std::string_view id)
    {
        EntryFields fields;
        fields.title = title;
        fields.id = toUpperAscii(id);
        return fields;
    }

    bool quickTitleAndId(std::string_view title, std::string_view id)
    {
        title = trimBlanks(title);
        id = trimBlanks(id);
        if (title.empty() || title.find_first_of("#\t") != npos || id.size() != 10)
            return false;
        char up[10];
        std::transform(id.begin(), id.end(), up, asciiUpper);
        const std::string_view region(up + 2, 2);
        const bool regionOk = region == "US" || region == "ES" || region == "PS" || region == "PM";
        return regionOk && up[0] == 'S' && (up[1] == 'L' || up[1] == 'C') && up[4] == '-'
            && std::all_of(up + 5, up + 10, [](char c) { return c >= '0' && c <= '9'; });
    }

    // Whether the description stage surely passes the description (blanks are trimmed before it
    // is looked at). Eight bytes at a time: descriptions are a good part of every file.
    bool quickDescription(std::string_view description)
    {
        constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
        const auto hasByte = [](std::uint64_t word, unsigned char c) {
            const std::uint64_t v = word ^ (kOnes * c);
            return ((v - kOnes) & ~v & kHighs) != 0;
        };
        const auto refused = [](char c) { return c == '/' || c == '`' || c == '\t' || c == '\xB4'; };
        const std::size_t n = description.size();
        if (n < 8) {
            bool any = false;
            for (const char c : description) {
                if (refused(c))
                    return false;
                any = any || c != ' ';
            }
            return any;
        }
        bool any = false;
        // The last word may overlap the one before it.
        for (std::size_t at = 0;; at += 8) {
            at = std::min(at, n - 8);
            std::uint64_t word;
            std::memcpy(&word, description.data() + at, 8);
            if (hasByte(word, '/') || hasByte(word, '`') || hasByte(word, '\t') || hasByte(word, 0xB4))
                return false;
            any = any || word != kOnes * ' ';
            if (at == n - 8)
                return any;
        }
    }

    // A hash of a description as listed or a header, for finding repeated ones: its length and its
    // first and last eight bytes; equal hashes are compared in full.
    std::uint64_t textHash(std::string_view d)
    {
        std::uint64_t head = 0, tail = 0;
        if (d.size() >= 8) {
            std::memcpy(&head, d.data(), 8);
            std::memcpy(&tail, d.data() + d.size() - 8, 8);
        } else {
            for (const char c : d)
                head = head << 8 | static_cast<unsigned char>(c);
        }
        // Every input bit must reach the low bits the table uses: descriptions of one game often
        // differ only in their last byte ("... P1", "... P2").
        std::uint64_t mixed = (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ d.size();
        mixed ^= mixed >> 33;
        mixed *= 0xFF51AFD7ED558CCDull;
        return mixed ^ (mixed >> 33);
    }

    // A hash table of indexes into a caller's list. The index of an entry already in the table that
    // `equal` accepts; if there is none, `index` takes a slot and npos is returned.
    template <class Equal>
    std::size_t findOrInsert(std::vector<std::size_t>& slots, std::uint64_t hash, std::size_t index, Equal equal)
    {
        std::size_t& slot = slots[probing::findSlot(
            slots, hash, [](std::size_t entry) { return entry == npos; }, equal)];
        if (slot != npos)
            return slot;
        slot = index;
        return npos;
    }

    // The opcode table as a test of two capital characters, without comparing strings.
    bool quickOpcode(char first, char second)
    {
        switch (first) {
        case '8':
        case '3':
            return second == '0';
        case '1':
        case '2':
            return second == '0' || second == '1';
        case '5':
            return second == '0';
        case 'D':
        case 'E':
            return second >= '0' && second <= '3';
        default:
            return false;
        }
    }

    // What a character is to a code line, as bits: kCodeCharacter a hex digit (either case) or the
    // wild card, kWildCard the wild card, kBlank a blank; 0 not allowed.
    constexpr unsigned char kCodeCharacter = 1, kWildCard = 2, kBlank = 4;
    constexpr std::array<unsigned char, 256> kCodeCharacters = [] {
        std::array<unsigned char, 256> table {};
        for (const char c : std::string_view("0123456789ABCDEFabcdef"))
            table[static_cast<unsigned char>(c)] = kCodeCharacter;
        table[static_cast<unsigned char>(format::kRangeLine)] = kCodeCharacter | kWildCard;
        table[' '] = kBlank;
        return table;
    }();

    // A code line (trimmed, not empty) that the code stage surely passes; adds its wild cards.
    bool quickCodeLine(std::string_view line, int& wildCards)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(line.data());
        // The usual form: 8 characters, a blank, 4 characters, each a lookup at a fixed offset.
        if (line.size() == 13 && bytes[8] == ' ') {
            unsigned all = kCodeCharacter;
            int wild = 0;
            const auto take = [&](std::size_t i) {
                const unsigned kind = kCodeCharacters[bytes[i]];
                all &= kind;
                wild += int(kind >> 1 & 1);
            };
            for (std::size_t i = 0; i < 8; ++i)
                take(i);
            for (std::size_t i = 9; i < 13; ++i)
                take(i);
            if (all) {
                if (!quickOpcode(asciiUpper(line[0]), asciiUpper(line[1])))
                    return false;
                wildCards += wild;
                return true;
            }
        }
        char packed[12];
        std::size_t n = 0;
        int wild = 0;
        for (const char c : line) {
            const unsigned kind = kCodeCharacters[static_cast<unsigned char>(c)];
            if (kind & kBlank)
                continue;
            if (kind == 0 || n == sizeof packed)
                return false;
            wild += int(kind >> 1 & 1);
            packed[n++] = asciiUpper(c);
        }
        if (n != sizeof packed || !quickOpcode(packed[0], packed[1]))
            return false;
        wildCards += wild;
        return true;
    }

    bool quickExtensionLine(std::string_view line, std::size_t wildCards, bool isCheat)
    {
        if (std::any_of(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }))
            return false;
        if (line.front() == format::kRangeLine) {
            const std::size_t dash = line.find('-');
            return dash != npos && dash - 1 == wildCards && line.size() - dash - 1 == wildCards
                && std::all_of(line.begin() + 1, line.end(), [](char c) { return format::isHexDigit(c) || c == '-'; });
        }
        const std::size_t blank = line.find(' ');
        return blank != npos && (!isCheat || blank - 1 == wildCards)
            && std::all_of(line.begin() + 1, line.begin() + std::ptrdiff_t(blank), format::isHexDigit);
    }

    bool isRecordMarker(char c)
    {
        return c == format::kPlainCheat || c == format::kExtensionList || c == format::kJoker;
    }

    // The description as the cheat list shows it.
    std::string_view listedDescription(std::string_view line)
    {
        if (line.front() == format::kJoker)
            return trimBlanks(line.substr(std::min<std::size_t>(2, line.size())));
        return line.substr(1);
    }

    struct Record {
        std::size_t line = 0;
        std::string_view description;
        bool quickPass = false;
        std::uint64_t hash = 0;
    };

    class Checker {
    public:
        Checker(std::string_view text, std::vector<CheckProblem>& problems)
            : text_(text)
            , problems_(problems)
        {
        }

        void run();

    private:
        enum class Where { Lead, Block, AfterEnd };

        void onLine(std::string_view line, std::size_t number, std::size_t begin);
        void onBlockLine(std::string_view line, std::size_t number);
        void onCodeLine(std::string_view trimmed)
        {
            if (quickCodeLine(trimmed, wildCards_))
                ++codeLines_;
            else
                linesPass_ = false;
        }
        void openRecord(std::string_view line, std::size_t number);
        void closeRecord();
        void openGame(std::string_view header, std::size_t number, std::size_t begin);
        void closeGame(std::size_t blockEnd);
        void checkRecordAgain(std::string_view block, const Record& record);
        void checkDuplicateGames();
        void finish(std::size_t unfinishedLine, std::size_t lastLine);

        void add(
            ProblemKind kind, std::size_t line, std::string_view description, std::string message, bool inGame = true)
        {
            CheckProblem problem { kind, line, {}, {}, std::string(description), std::move(message) };
            if (inGame && where_ == Where::Block) {
                const GameHeader header = splitHeaderLine(gameHeader_);
                problem.title = header.title;
                problem.id = header.id;
            }
            problems_.push_back(std::move(problem));
        }

        std::string_view text_;
        std::vector<CheckProblem>& problems_;
        Where where_ = Where::Lead;

        // The game being read.
        std::string_view gameHeader_;
        std::size_t gameLine_ = 0, gameBegin_ = 0;
        bool irregular_ = false; // a line that the quick reading of records cannot vouch for
        std::size_t hiddenEndLine_ = 0; // the first line that only the decoder reads as the end line
        std::vector<Record> records_;
        std::vector<std::size_t> slots_; // a hash table of the game's descriptions: record indexes
        std::vector<unsigned char>
            again_; // records to decode again and run through the entry checks; a byte each, quicker than bits

        // The record being read.
        bool recordOpen_ = false;
        Record record_;
        RecordKind kind_ = RecordKind::Plain;
        int wildCards_ = 0, codeLines_ = 0;
        bool linesPass_ = true;
        std::vector<std::string_view> extensions_;

        struct HeaderSeen {
            std::string_view key;
            std::size_t line;
        };
        std::vector<HeaderSeen> headers_;
        std::size_t lastEndLine_ = 0, afterLastEnd_ = 0;
        std::vector<CheckProblem> afterEndLines_; // kept only when a header line follows
    };

    constexpr std::size_t kCodeLineBytes = 15;

    // Whether the eight bytes at `at` hold an LF.
    bool hasLineFeed(const char* at)
    {
        constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
        std::uint64_t word;
        std::memcpy(&word, at, 8);
        const std::uint64_t v = word ^ (kOnes * '\n');
        return ((v - kOnes) & ~v & kHighs) != 0;
    }

    void Checker::run()
    {
        const char* data = text_.data();
        const std::size_t size = text_.size();
        std::size_t pos = 0, lineNumber = 1;
        while (pos < size) {
            const std::size_t begin = pos, number = lineNumber;
            // Most lines are codes, "80012345 03E7" and CR LF: such a line is taken without a
            // search for its end once eight-byte words show that no LF comes before its CR.
            if (size - pos >= kCodeLineBytes && data[pos + 13] == '\r' && data[pos + 14] == '\n'
                && !hasLineFeed(data + pos) && !hasLineFeed(data + pos + 5)) {
                const std::string_view line = text_.substr(pos, 13);
                // A code line inside a record, with no blank at either end, needs none of the tests
                // that tell the other kinds of line apart.
                if (where_ == Where::Block && recordOpen_
                    && kCodeCharacters[static_cast<unsigned char>(line.front())] == kCodeCharacter
                    && line.back() != ' ')
                    onCodeLine(line);
                else
                    onLine(line, number, pos);
                pos += kCodeLineBytes;
                ++lineNumber;
                continue;
            }
            std::size_t from = pos;
            bool complete = false;
            while (const void* hit = std::memchr(data + from, '\n', size - from)) {
                const auto lf = std::size_t(static_cast<const char*>(hit) - data);
                ++lineNumber;
                if (lf > begin && data[lf - 1] == '\r') {
                    onLine(text_.substr(begin, lf - 1 - begin), number, begin);
                    pos = lf + 1;
                    complete = true;
                    break;
                }
                add(ProblemKind::BareLineFeed, lineNumber - 1, {},
                    "This line ends with LF alone: the editor reads it and the next line as one.");
                from = lf + 1;
            }
            if (!complete) {
                // The last line has no CR LF: the editor reads it as any other line.
                onLine(text_.substr(begin), number, begin);
                return finish(number, lineNumber);
            }
        }
        finish(0, lineNumber);
    }

    void Checker::onLine(std::string_view line, std::size_t number, std::size_t begin)
    {
        if (isHeaderLine(line)) {
            if (where_ == Where::Block)
                closeGame(begin);
            problems_.insert(problems_.end(), afterEndLines_.begin(), afterEndLines_.end());
            afterEndLines_.clear();
            openGame(line, number, begin);
            return;
        }
        if (line.size() == format::kEndLine.size() && isEndLine(line)) {
            if (where_ == Where::Block)
                closeGame(begin);
            if (where_ != Where::Lead)
                where_ = Where::AfterEnd;
            lastEndLine_ = number;
            afterLastEnd_ = lineAfter(text_, begin);
            return;
        }
        if (where_ == Where::Block) {
            onBlockLine(line, number);
        } else if (where_ == Where::AfterEnd) {
            const std::string_view trimmed = trimBlanks(line);
            if (!trimmed.empty() && trimmed.front() != format::kRemark)
                afterEndLines_.push_back({ ProblemKind::NoGame, number, {}, {}, {},
                    "This line stands after an end line and belongs to no game." });
        }
    }

    void Checker::onBlockLine(std::string_view line, std::size_t number)
    {
        if (!line.empty() && isRecordMarker(line.front())) {
            closeRecord();
            openRecord(line, number);
            return;
        }
        const std::string_view trimmed = trimBlanks(line);
        // The decoder trims a line before it looks at it; the list does not. A line such as ".end "
        // ends the game for the decoder alone, so the cheats listed after it cannot be selected.
        if (!trimmed.empty() && trimmed.size() != line.size()) {
            if (isEndLine(trimmed) && hiddenEndLine_ == 0)
                hiddenEndLine_ = number;
            if (isRecordMarker(trimmed.front()) || trimmed.front() == format::kHeader || isEndLine(trimmed))
                irregular_ = true;
        }
        if (trimmed.empty() || trimmed.front() == format::kRemark)
            return;
        if (!recordOpen_) {
            add(ProblemKind::NoCheat, number, {},
                "This line stands before the game's first cheat and belongs to none.");
            return;
        }
        switch (trimmed.front()) {
        case format::kComment:
            // The decoder keeps the last comment line of a record; the entry checks' own rule
            // judges every one, so that a refused one is never vouched for.
            if (commentReadsAsEndLine(trimmed.substr(1)))
                linesPass_ = false;
            break;
        case format::kValueLine:
        case format::kRangeLine:
            extensions_.push_back(trimmed);
            break;
        default:
            onCodeLine(trimmed);
            break;
        }
    }

    void Checker::openRecord(std::string_view line, std::size_t number)
    {
        recordOpen_ = true;
        record_ = { number, listedDescription(line), false };
        wildCards_ = codeLines_ = 0;
        linesPass_ = true;
        extensions_.clear();
        switch (line.front()) {
        case format::kPlainCheat:
            kind_ = RecordKind::Plain;
            break;
        case format::kExtensionList:
            kind_ = RecordKind::ExtensionList;
            break;
        default: {
            // Only "§N " or "§R " directly before the listed description is found again.
            const bool wellFormed = line.size() >= 3 && line[2] == ' '
                && (line[1] == format::kJokerNormal || line[1] == format::kJokerReversed)
                && line.substr(3) == record_.description;
            if (!wellFormed)
                irregular_ = true;
            kind_ = line.size() >= 2 && line[1] == format::kJokerReversed ? RecordKind::JokerReversed
                                                                          : RecordKind::JokerNormal;
            break;
        }
        }
        // A description line with blanks at its end is listed, but never found: lines are trimmed
        // before they are compared.
        if (line.back() == ' ')
            irregular_ = true;
    }

    void Checker::closeRecord()
    {
        if (!recordOpen_)
            return;
        recordOpen_ = false;
        const bool isCheat = kind_ != RecordKind::ExtensionList;
        bool pass = linesPass_ && quickDescription(record_.description);
        int extensionLines = 0;
        for (const std::string_view line : extensions_) {
            pass = pass && quickExtensionLine(line, std::size_t(wildCards_), isCheat);
            ++extensionLines;
        }
        if (isCheat && codeLines_ == 0)
            pass = false;
        if (kind_ == RecordKind::ExtensionList && extensionLines == 0)
            pass = false;
        if (isJoker(kind_))
            pass = pass && wildCards_ > 0 && extensionLines == 0;
        else if (isCheat)
            pass = pass && (extensionLines > 0) == (wildCards_ > 0);
        // Built in place: writing the fields into record_ and copying it at once stalls the copy.
        records_.push_back({ record_.line, record_.description, pass, textHash(record_.description) });
    }

    void Checker::openGame(std::string_view header, std::size_t number, std::size_t begin)
    {
        where_ = Where::Block;
        gameHeader_ = header;
        gameLine_ = number;
        gameBegin_ = begin;
        irregular_ = false;
        hiddenEndLine_ = 0;
        records_.clear();
        headers_.push_back({ header.substr(1), number });

        const GameHeader game = splitHeaderLine(header);
        if (quickTitleAndId(game.title, game.id))
            return;
        const EntryValidation result = validateGame(fieldsOf(game.title, game.id));
        if (!result.valid)
            add(ProblemKind::Game, number, {}, firstLineOf(result.message));
    }

    void Checker::closeGame(std::size_t blockEnd)
    {
        closeRecord();
        const std::string_view block = text_.substr(gameBegin_, blockEnd - gameBegin_);

        // Each description goes into a small hash table; a record whose description is there
        // already repeats an earlier one.
        slots_.assign(probing::capacityFor(records_.size()), npos);
        again_.assign(records_.size(), static_cast<unsigned char>(irregular_));
        for (std::size_t i = 0; i < records_.size(); ++i) {
            const Record& record = records_[i];
            const std::size_t first = findOrInsert(slots_, record.hash, i, [&](std::size_t j) {
                return records_[j].hash == record.hash && records_[j].description == record.description;
            });
            if (first == npos) {
                again_[i] |= static_cast<unsigned char>(!record.quickPass);
                continue;
            }
            add(ProblemKind::DuplicateCheat, record.line, record.description,
                "An earlier cheat of this game on line " + std::to_string(records_[first].line)
                    + " has the same description, so this one cannot be selected.");
            // The first of the two may be read together with the second.
            again_[first] = 1;
            again_[i] = 0;
        }
        for (std::size_t i = 0; i < records_.size(); ++i) {
            if (again_[i])
                checkRecordAgain(block, records_[i]);
        }
    }

    void Checker::checkRecordAgain(std::string_view block, const Record& record)
    {
        const DecodedCheat cheat = decodeCheat(block, gameHeader_.substr(1), record.description);
        if (!cheat.recordFound && !trimBlanks(record.description).empty()) {
            if (hiddenEndLine_ != 0 && hiddenEndLine_ < record.line)
                add(ProblemKind::Entry, record.line, record.description,
                    "This cheat cannot be selected: line " + std::to_string(hiddenEndLine_)
                        + " above it is read as the end line \".end\".");
            else
                add(ProblemKind::Entry, record.line, record.description,
                    "This cheat cannot be selected: its description line is not as the editor reads it.");
            return;
        }
        EntryFields fields = fieldsOf(cheat.title, cheat.id);
        fields.description = cheat.description;
        fields.comment = cheat.comment;
        fields.codes = asBoxText(cheat.codes);
        fields.extensions = asBoxText(cheat.extensions);
        fields.codesEnabled = cheat.kind != RecordKind::ExtensionList;
        fields.kind = cheat.kind;
        const EntryValidation result = validateCheat(fields);
        if (!result.valid)
            add(ProblemKind::Entry, record.line, record.description, firstLineOf(result.message));
    }

    void Checker::checkDuplicateGames()
    {
        slots_.assign(probing::capacityFor(headers_.size()), npos);
        for (std::size_t i = 0; i < headers_.size(); ++i) {
            const HeaderSeen& header = headers_[i];
            const std::size_t first = findOrInsert(
                slots_, textHash(header.key), i, [&](std::size_t j) { return headers_[j].key == header.key; });
            if (first == npos)
                continue;
            const GameHeader game = splitGameKey(header.key);
            problems_.push_back(
                { ProblemKind::DuplicateGame, header.line, std::string(game.title), std::string(game.id), {},
                    "An earlier game on line " + std::to_string(headers_[first].line)
                        + " has the same header, so this one cannot be selected." });
        }
    }

    // lastLine: the last line of the file, counting every LF (after a final CR LF, the empty line
    // where a text editor puts the end line).
    void Checker::finish(std::size_t unfinishedLine, std::size_t lastLine)
    {
        const bool endedInBlock = where_ == Where::Block;
        if (endedInBlock)
            closeGame(text_.size());
        checkDuplicateGames();
        where_ = Where::Lead; // what follows belongs to no game
        // Text after the end line is reported as such, an unfinished line in it too.
        if (unfinishedLine != 0 && (endedInBlock || unfinishedLine <= lastEndLine_ || lastEndLine_ == 0))
            add(ProblemKind::UnfinishedLastLine, unfinishedLine, {},
                "The last line has no CR LF; the editor adds it when it saves the file.");
        if (endedInBlock || lastEndLine_ == 0) {
            problems_.insert(problems_.end(), afterEndLines_.begin(), afterEndLines_.end());
            add(ProblemKind::MissingEndLine, lastLine, {}, "The file has no end line \".end\" after its last game.");
        } else if (afterLastEnd_ < text_.size()) {
            for (const CheckProblem& problem : afterEndLines_)
                if (problem.line < lastEndLine_)
                    problems_.push_back(problem);
            add(ProblemKind::TextAfterEndLine, lastEndLine_ + 1, {}, "Text after the end line \".end\".");
        } else {
            problems_.insert(problems_.end(), afterEndLines_.begin(), afterEndLines_.end());
        }
    }

} // namespace

std::vector<CheckProblem> checkDatabase(std::string_view input)
{
    std::vector<CheckProblem> problems;
    std::string converted;
    std::string_view text = input;
    switch (checkDatabaseText(input)) {
    case TextCheck::NotADatabase:
        problems.push_back(
            { ProblemKind::NotADatabase, 1, {}, {}, {}, "This is no cheat database: it has no game and no end line." });
        return problems;
    case TextCheck::LfLineEnds:
        problems.push_back({ ProblemKind::LineFeedFile, 1, {}, {}, {},
            "The file has LF line ends; the editor converts them to CR LF when it opens the file." });
        converted = lfToCrLf(input);
        text = converted;
        break;
    case TextCheck::Ok:
        break;
    }
    Checker(text, problems).run();
    std::stable_sort(
        problems.begin(), problems.end(), [](const CheckProblem& a, const CheckProblem& b) { return a.line < b.line; });
    return problems;
}

std::string problemText(const CheckProblem& problem)
{
    std::string out = std::to_string(problem.line);
    out.append(": ");
    if (!problem.title.empty() || !problem.id.empty()) {
        out.append(problem.title).append(" (").append(problem.id).append(")");
        if (problem.kind == ProblemKind::Entry || problem.kind == ProblemKind::DuplicateCheat)
            out.append(" \"").append(problem.description).append("\"");
        out.append(": ");
    }
    return out.append(problem.message);
}

std::string problemLine(std::string_view fileUtf8, const CheckProblem& problem)
{
    std::string out(fileUtf8);
    return out.append(":").append(utf8From1252(problemText(problem)));
}

namespace {

    void appendJsonString(std::string& out, std::string_view utf8)
    {
        static constexpr char kHex[] = "0123456789abcdef";
        out.push_back('"');
        for (const char c : utf8) {
            switch (c) {
            case '"':
                out.append("\\\"");
                break;
            case '\\':
                out.append("\\\\");
                break;
            case '\n':
                out.append("\\n");
                break;
            case '\r':
                out.append("\\r");
                break;
            case '\t':
                out.append("\\t");
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out.append("\\u00").push_back(kHex[(c >> 4) & 0xF]);
                    out.push_back(kHex[c & 0xF]);
                } else {
                    out.push_back(c);
                }
            }
        }
        out.push_back('"');
    }

} // namespace

std::string problemsJson(std::string_view fileUtf8, const std::vector<CheckProblem>& problems)
{
    std::string out = "[";
    for (std::size_t i = 0; i < problems.size(); ++i) {
        const CheckProblem& p = problems[i];
        out.append(i == 0 ? "\n  {\"file\": " : ",\n  {\"file\": ");
        appendJsonString(out, fileUtf8);
        out.append(", \"line\": ").append(std::to_string(p.line));
        for (const auto& [name, value] : { std::pair<const char*, const std::string*> { "title", &p.title },
                 { "id", &p.id }, { "description", &p.description }, { "message", &p.message } }) {
            out.append(", \"").append(name).append("\": ");
            appendJsonString(out, utf8From1252(*value));
        }
        out.append("}");
    }
    return out.append(problems.empty() ? "]\n" : "\n]\n");
}

} // namespace zam
