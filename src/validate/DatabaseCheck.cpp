// Checking a whole database in one pass over its lines.
//
// Each record gets a quick verdict from its lines as they pass: the entry checks' own rules, one line
// at a time (checkCodeLine and the others of ValidateEntry.h), without building the edit fields. A
// record that passes is known to pass; any other (and every record of a block whose lines the quick
// reading cannot vouch for, and the first of two records of one description) is decoded again from
// its game block with decodeCheat and run through the entry checks whole, which give the message. So
// the quick reading may only skip work: it tells which records need no second look, never what is
// wrong.
//
// The code lines of a game are read as they pass too; when the game ends, the code rules run over
// each of its cheats, and its cheats' code lines are compared for duplicates.
//
// A large text is read in chunks of whole games, each on a thread of its own. What only the whole
// file shows, a header that repeats an earlier one or its disc id under another title, is judged
// once they have all been read, and its problem put where its chunk met the header, so that the
// report is the one a single reading gives.
#include "validate/DatabaseCheck.h"

#include "codes/CodeReader.h"
#include "codes/CodeWarnings.h"
#include "edit/CheatRecord.h"
#include "store/Bytes.h"
#include "store/DatabaseText.h"
#include "store/Format.h"
#include "store/LineEnds.h"
#include "store/OpenAddressing.h"
#include "store/Threads.h"
#include "store/Windows1252.h"
#include "validate/ValidateEntry.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <span>
#include <thread>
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
    std::string idAsShown(std::string_view id)
    {
        return toUpperAscii(id);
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
        // Its code steps and extension lines among the game's.
        std::size_t codeBegin = 0, codeEnd = 0, extensionBegin = 0, extensionEnd = 0;
        std::uint64_t codeHash = 0;
        bool markable = false; // a code step that is not plain
        // The earlier record of the game with the same description, and with the same code lines.
        std::size_t repeats = npos, sameCodesAs = npos;
    };

    // A hash of the code lines of a cheat as read, to find cheats with the same ones.
    // A code line as read (its digits as readCodeLine gives them) and its line in the file: all that
    // the check keeps of most lines, as most cheats are plain writes, which no cheat rule can mark.
    struct CodeLine {
        std::array<char, 12> digits;
        std::size_t line;
    };

    std::uint64_t codesHash(const std::vector<CodeLine>& lines, std::size_t begin, std::size_t end)
    {
        std::uint64_t hash = end - begin;
        for (std::size_t i = begin; i < end; ++i) {
            std::uint64_t word = 0, value = 0;
            std::memcpy(&word, lines[i].digits.data(), 8);
            std::memcpy(&value, lines[i].digits.data() + 8, 4);
            hash = (hash ^ word ^ value) * 0x9E3779B97F4A7C15ull;
            hash ^= hash >> 29;
        }
        return hash;
    }

    // The pieces in one string, allocated once: a real list has thousands of warnings.
    std::string joined(std::initializer_list<std::string_view> pieces)
    {
        std::size_t size = 0;
        for (const std::string_view piece : pieces)
            size += piece.size();
        std::string text;
        text.reserve(size);
        for (const std::string_view piece : pieces)
            text.append(piece);
        return text;
    }

    CheckProblem warning(const CodeRule& rule, std::size_t line, std::string_view description, std::string message,
        std::string_view title, std::string_view id)
    {
        return { ProblemKind::CodeWarning, line, std::string(title), std::string(id), std::string(description),
            std::move(message), rule.level == RuleLevel::Note ? Severity::Note : Severity::Warning, rule.name };
    }

    bool byLine(const CheckProblem& a, const CheckProblem& b)
    {
        return a.line < b.line;
    }

    // A header line as a chunk met it, and where among the chunk's problems those that only the whole
    // file can tell (a repeated header, a disc id under two titles) go.
    struct HeaderSeen {
        std::string_view key;
        std::size_t line;
        std::size_t problemsBefore = 0;
    };

    // The part of the text that one Checker reads: whole lines, each chunk after the first starting
    // at a header line, so that every game lies in one chunk.
    struct Chunk {
        std::size_t begin = 0, end = 0, firstLine = 1;
        bool last = true;
    };

    class Checker {
    public:
        Checker(std::string_view text, const Chunk& chunk)
            : text_(text)
            , chunk_(chunk)
        {
        }

        void run();

        std::vector<CheckProblem> problems;
        std::vector<HeaderSeen> headers;
        // How many of the problems came before the chunk's first header line: in a chunk after the
        // first, those of an LF alone in that line, which belong to the game the chunk before left open.
        std::size_t beforeFirstHeader = 0;

        void adopt(std::span<CheckProblem> found) const
        {
            for (CheckProblem& problem : found)
                nameGame(problem);
        }

    private:
        enum class Where { Lead, Block, AfterEnd };

        void onLine(std::string_view line, std::size_t number, std::size_t begin);
        void onBlockLine(std::string_view line, std::size_t number);
        void onCodeLine(std::string_view trimmed, std::size_t number)
        {
            const std::optional<CodeInstruction> code = readCodeLine(trimmed);
            // A line read whole is judged on its digits; the entry rule reads any other itself.
            const bool wellFormed = code && code->kind != CodeKind::Malformed;
            if (wellFormed ? checkCodeDigits(std::string_view(code->digits.data(), code->digits.size()), lines_)
                           : checkCodeLine(trimmed, lines_))
                linesPass_ = false;
            if (code) {
                gameCodes_.push_back({ code->digits, number });
                record_.markable = record_.markable || !plainStep(unlinkedStep(*code, number));
            }
        }
        void openRecord(std::string_view line, std::size_t number);
        void closeRecord();
        void openGame(std::string_view header, std::size_t number, std::size_t begin);
        void closeGame(std::size_t blockEnd, std::string_view nextHeader = {});
        void checkRecordAgain(std::string_view block, const Record& record);
        void warnOfCodes(const Record& record, const GameHeader& game, const CheatPlace& place);
        bool sameCodes(const Record& a, const Record& b) const;
        void warn(const CodeRule& rule, std::size_t line, std::string_view description, std::string message,
            std::string_view title, std::string_view id)
        {
            problems.push_back(warning(rule, line, description, std::move(message), title, id));
        }
        void finish(std::size_t unfinishedLine, std::size_t lastLine);

        void add(
            ProblemKind kind, std::size_t line, std::string_view description, std::string message, bool inGame = true)
        {
            CheckProblem problem { kind, line, {}, {}, std::string(description), std::move(message) };
            if (inGame)
                nameGame(problem);
            problems.push_back(std::move(problem));
        }
        void nameGame(CheckProblem& problem) const
        {
            if (where_ != Where::Block)
                return;
            const GameHeader header = splitHeaderLine(gameHeader_);
            problem.title = header.title;
            problem.id = header.id;
        }

        std::string_view text_;
        Chunk chunk_;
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
        std::vector<CodeLine> gameCodes_; // the code lines of every record of the game
        std::vector<CodeStep> steps_; // a cheat's, read again for the code rules
        std::vector<std::string_view> gameExtensions_;

        // The record being read.
        bool recordOpen_ = false;
        Record record_;
        RecordKind kind_ = RecordKind::Plain;
        CheatLines lines_;
        bool linesPass_ = true; // every line of the record so far passes its entry rule
        std::vector<std::string_view> extensions_;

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
        const std::size_t size = chunk_.end;
        std::size_t pos = chunk_.begin, lineNumber = chunk_.firstLine;
        while (pos < size) {
            const std::size_t begin = pos, number = lineNumber;
            // Most lines are codes, "80012345 03E7" and CR LF: such a line is taken without a
            // search for its end once eight-byte words show that no LF comes before its CR.
            if (size - pos >= kCodeLineBytes && data[pos + 13] == '\r' && data[pos + 14] == '\n'
                && !hasLineFeed(data + pos) && !hasLineFeed(data + pos + 5)) {
                const std::string_view line = text_.substr(pos, 13);
                // A code line inside a record, with no blank at either end, needs none of the tests
                // that tell the other kinds of line apart.
                if (where_ == Where::Block && recordOpen_ && format::isHexDigit(asciiUpper(line.front()))
                    && line.back() != ' ')
                    onCodeLine(line, number);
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
        if (chunk_.last)
            return finish(0, lineNumber);
        // The next chunk starts with a header line, which ends the game and lets the lines after an
        // end line stand.
        if (where_ == Where::Block)
            closeGame(size, text_.substr(size, text_.find(format::kCrLf, size) - size));
        problems.insert(problems.end(), afterEndLines_.begin(), afterEndLines_.end());
    }

    void Checker::onLine(std::string_view line, std::size_t number, std::size_t begin)
    {
        if (isHeaderLine(line)) {
            if (where_ == Where::Block)
                closeGame(begin, line);
            problems.insert(problems.end(), afterEndLines_.begin(), afterEndLines_.end());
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
            // The decoder keeps the last comment line of a record; judging every one never vouches
            // for a refused one.
            if (checkCommentLine(trimmed.substr(1)))
                linesPass_ = false;
            break;
        case format::kValueLine:
        case format::kRangeLine:
            // The box breaks the line at a lone CR or LF, and its pieces are judged apart: only
            // the entry checks on the decoded record can tell.
            if (trimmed.find_first_of("\r\n") != npos)
                linesPass_ = false;
            // Their rules need every wild card of the record first.
            extensions_.push_back(trimmed);
            break;
        default:
            onCodeLine(trimmed, number);
            break;
        }
    }

    void Checker::openRecord(std::string_view line, std::size_t number)
    {
        recordOpen_ = true;
        record_ = { number, listedDescription(line), false };
        record_.codeBegin = gameCodes_.size();
        lines_ = {};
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
        const bool codesEnabled = kind_ != RecordKind::ExtensionList;
        bool pass = linesPass_ && !checkDescriptionLine(record_.description) && !checkCodesGiven(codesEnabled, lines_);
        for (const std::string_view line : extensions_)
            pass = pass && !checkExtensionLine(line, codesEnabled, lines_);
        pass = pass && !checkCheatLines(kind_, codesEnabled, lines_);
        const std::size_t extensionBegin = gameExtensions_.size();
        gameExtensions_.insert(gameExtensions_.end(), extensions_.begin(), extensions_.end());
        // Built in place: writing the fields into record_ and copying it at once stalls the copy.
        records_.push_back({ record_.line, record_.description, pass, textHash(record_.description), record_.codeBegin,
            gameCodes_.size(), extensionBegin, gameExtensions_.size(),
            codesHash(gameCodes_, record_.codeBegin, gameCodes_.size()), record_.markable });
    }

    void Checker::openGame(std::string_view header, std::size_t number, std::size_t begin)
    {
        if (headers.empty())
            beforeFirstHeader = problems.size();
        where_ = Where::Block;
        gameHeader_ = header;
        gameLine_ = number;
        gameBegin_ = begin;
        irregular_ = false;
        hiddenEndLine_ = 0;
        records_.clear();
        gameCodes_.clear();
        gameExtensions_.clear();

        const GameHeader game = splitHeaderLine(header);
        RuleVerdict verdict = checkTitleLine(game.title);
        if (!verdict)
            verdict = checkIdText(idAsShown(game.id));
        if (verdict)
            add(ProblemKind::Game, number, {}, firstLineOf(verdict->message));
        headers.push_back({ header.substr(1), number, problems.size() });
    }

    void Checker::closeGame(std::size_t blockEnd, std::string_view nextHeader)
    {
        closeRecord();
        const std::string_view block = text_.substr(gameBegin_, blockEnd - gameBegin_);

        // Each description goes into a small hash table; a record whose description is there
        // already repeats an earlier one.
        slots_.assign(probing::capacityFor(records_.size()), npos);
        again_.assign(records_.size(), static_cast<unsigned char>(irregular_));
        for (std::size_t i = 0; i < records_.size(); ++i) {
            Record& record = records_[i];
            record.repeats = findOrInsert(slots_, record.hash, i, [&](std::size_t j) {
                return records_[j].hash == record.hash && records_[j].description == record.description;
            });
            if (record.repeats == npos) {
                again_[i] |= static_cast<unsigned char>(!record.quickPass);
                continue;
            }
            // The first of the two may be read together with the second.
            again_[record.repeats] = 1;
            again_[i] = 0;
        }
        slots_.assign(probing::capacityFor(records_.size()), npos);
        for (std::size_t i = 0; i < records_.size(); ++i) {
            Record& record = records_[i];
            if (record.codeBegin != record.codeEnd)
                record.sameCodesAs = findOrInsert(
                    slots_, record.codeHash, i, [&](std::size_t j) { return sameCodes(records_[j], record); });
        }

        // A record's problems all at once, so that they come in line order: those of its
        // description line, then those of its code lines.
        const GameHeader game = splitHeaderLine(gameHeader_);
        const CheatPlace place { game.id, nextHeader.empty() ? std::string_view {} : splitHeaderLine(nextHeader).id };
        static const CodeRule& duplicateCodes = *findCodeRule("duplicate-codes");
        for (std::size_t i = 0; i < records_.size(); ++i) {
            const Record& record = records_[i];
            if (record.repeats != npos)
                add(ProblemKind::DuplicateCheat, record.line, record.description,
                    "An earlier cheat of this game on line " + std::to_string(records_[record.repeats].line)
                        + " has the same description, so this one cannot be selected.");
            if (again_[i])
                checkRecordAgain(block, record);
            // The same code lines under two descriptions; the same description is an error already.
            if (record.sameCodesAs != npos && records_[record.sameCodesAs].description != record.description) {
                const std::string line = std::to_string(records_[record.sameCodesAs].line);
                warn(duplicateCodes, record.line, record.description,
                    joined({ "The cheat \"", records_[record.sameCodesAs].description, "\" on line ", line,
                        " has the same code lines." }),
                    game.title, game.id);
            }
            if (record.markable)
                warnOfCodes(record, game, place);
        }
    }

    bool Checker::sameCodes(const Record& a, const Record& b) const
    {
        const auto sameStep = [](const CodeLine& x, const CodeLine& y) { return x.digits == y.digits; };
        return a.codeHash == b.codeHash && a.codeEnd - a.codeBegin == b.codeEnd - b.codeBegin
            && std::equal(gameCodes_.begin() + std::ptrdiff_t(a.codeBegin),
                gameCodes_.begin() + std::ptrdiff_t(a.codeEnd), gameCodes_.begin() + std::ptrdiff_t(b.codeBegin),
                sameStep)
            && std::equal(gameExtensions_.begin() + std::ptrdiff_t(a.extensionBegin),
                gameExtensions_.begin() + std::ptrdiff_t(a.extensionEnd),
                gameExtensions_.begin() + std::ptrdiff_t(b.extensionBegin),
                gameExtensions_.begin() + std::ptrdiff_t(b.extensionEnd));
    }

    void Checker::warnOfCodes(const Record& record, const GameHeader& game, const CheatPlace& place)
    {
        // Read again from their digits, which give the same instructions as their lines did.
        steps_.clear();
        for (std::size_t i = record.codeBegin; i < record.codeEnd; ++i) {
            const CodeLine& code = gameCodes_[i];
            steps_.push_back(
                unlinkedStep(*readCodeLine(std::string_view(code.digits.data(), code.digits.size())), code.line));
        }
        linkCheatSteps(steps_);
        const std::span<const CodeStep> steps(steps_);
        forEachCodeWarning(steps, place, [&](const CodeRule& rule, std::size_t i) {
            const std::string_view digits(steps[i].code.digits.data(), steps[i].code.digits.size());
            warn(rule, steps[i].line, record.description,
                joined({ digits.substr(0, 8), " ", digits.substr(8), ": ", rule.description }), game.title, game.id);
        });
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
        EntryFields fields;
        fields.title = cheat.title;
        fields.id = idAsShown(cheat.id);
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

    // Before a header is added to a table of `entries` headers: twice the slots once it would be more
    // than half full, as the number of games is not known before the end.
    template <class HashOf> void makeRoom(std::vector<std::size_t>& slots, std::size_t entries, HashOf hashOf)
    {
        if (2 * (entries + 1) <= slots.size())
            return;
        const std::vector<std::size_t> old = std::exchange(slots, {});
        slots.assign(probing::capacityFor(entries + 1), npos);
        for (const std::size_t index : old)
            if (index != npos)
                findOrInsert(slots, hashOf(index), index, [](std::size_t) { return false; });
    }

    // The headers of the whole file in turn, after the chunks have been read: what a header repeats of
    // an earlier one, wherever in the file that stands.
    class HeaderBook {
    public:
        void check(const HeaderSeen& header, std::vector<CheckProblem>& problems);

    private:
        std::vector<HeaderSeen> headers_;
        std::vector<std::string> ids_; // of each header, as the id box shows it; empty for none
        std::vector<std::size_t> headerSlots_, idSlots_; // hash tables of both: header indexes
    };

    void HeaderBook::check(const HeaderSeen& header, std::vector<CheckProblem>& problems)
    {
        const std::size_t i = headers_.size();
        headers_.push_back(header);
        makeRoom(headerSlots_, i, [&](std::size_t j) { return textHash(headers_[j].key); });
        const std::size_t first = findOrInsert(
            headerSlots_, textHash(header.key), i, [&](std::size_t j) { return headers_[j].key == header.key; });
        const GameHeader game = splitGameKey(header.key);
        if (first != npos)
            problems.push_back(
                { ProblemKind::DuplicateGame, header.line, std::string(game.title), std::string(game.id), {},
                    "An earlier game on line " + std::to_string(headers_[first].line)
                        + " has the same header, so this one cannot be selected." });

        // One disc id under two titles: at most one of them is the game on that disc. Ids are
        // compared as the id box shows them.
        static const CodeRule& idTitleClash = *findCodeRule("id-title-clash");
        ids_.emplace_back();
        if (trimBlanks(game.id).empty())
            return;
        ids_[i] = idAsShown(trimBlanks(game.id));
        makeRoom(idSlots_, i, [&](std::size_t j) { return textHash(ids_[j]); });
        const std::size_t firstOfId
            = findOrInsert(idSlots_, textHash(ids_[i]), i, [&](std::size_t j) { return ids_[j] == ids_[i]; });
        if (firstOfId == npos)
            return;
        const GameHeader earlier = splitGameKey(headers_[firstOfId].key);
        if (earlier.title == game.title)
            return;
        problems.push_back(warning(idTitleClash, header.line, {},
            "An earlier game on line " + std::to_string(headers_[firstOfId].line)
                + " has this disc id with the title \"" + std::string(earlier.title) + "\".",
            game.title, game.id));
    }

    // lastLine: the last line of the file, counting every LF (after a final CR LF, the empty line
    // where a text editor puts the end line).
    void Checker::finish(std::size_t unfinishedLine, std::size_t lastLine)
    {
        const bool endedInBlock = where_ == Where::Block;
        if (endedInBlock)
            closeGame(text_.size());
        where_ = Where::Lead; // what follows belongs to no game
        // Text after the end line is reported as such, an unfinished line in it too.
        if (unfinishedLine != 0 && (endedInBlock || unfinishedLine <= lastEndLine_ || lastEndLine_ == 0))
            add(ProblemKind::UnfinishedLastLine, unfinishedLine, {},
                "The last line has no CR LF; the editor adds it when it saves the file.");
        if (endedInBlock || lastEndLine_ == 0) {
            problems.insert(problems.end(), afterEndLines_.begin(), afterEndLines_.end());
            add(ProblemKind::MissingEndLine, lastLine, {}, "The file has no end line \".end\" after its last game.");
        } else if (afterLastEnd_ < text_.size()) {
            for (const CheckProblem& problem : afterEndLines_)
                if (problem.line < lastEndLine_)
                    problems.push_back(problem);
            add(ProblemKind::TextAfterEndLine, lastEndLine_ + 1, {}, "Text after the end line \".end\".");
        } else {
            problems.insert(problems.end(), afterEndLines_.begin(), afterEndLines_.end());
        }
    }

    // Up to `count` chunks of about equal size, each after the first starting at a header line.
    std::vector<Chunk> chunksOf(std::string_view text, std::size_t count)
    {
        std::vector<Chunk> chunks;
        std::size_t begin = 0, firstLine = 1;
        for (std::size_t k = 1; k < count; ++k) {
            // A line starts after every CR LF; one that runs to the end of the text stays with the chunk
            // before it.
            const std::size_t at = nextHeaderAfterLineEnd(text, std::max(text.size() / count * k, begin));
            if (at == npos)
                break;
            chunks.push_back({ begin, at, firstLine, false });
            firstLine += std::size_t(
                std::count(text.begin() + std::ptrdiff_t(begin), text.begin() + std::ptrdiff_t(at), '\n'));
            begin = at;
        }
        chunks.push_back({ begin, text.size(), firstLine, true });
        return chunks;
    }

    // Every chunk on a thread of its own, the first on the caller's.
    void runAll(std::vector<Checker>& checkers)
    {
        runOnThreads(checkers.size(), [&](std::size_t i) { checkers[i].run(); });
    }

    // The text as the editor would read it: a file of LF line ends converted, into `converted`.
    std::string_view asChecked(std::string_view input, TextCheck verdict, std::string& converted)
    {
        if (verdict != TextCheck::LfLineEnds)
            return input;
        converted = lfToCrLf(input);
        return converted;
    }

    constexpr std::size_t kMaxThreads = 8, kBytesForOneThread = 256 * 1024;

} // namespace

std::vector<CheckProblem> checkDatabase(std::string_view input)
{
    const std::size_t threads = input.size() < kBytesForOneThread
        ? 1
        : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMaxThreads);
    return checkDatabase(input, threads);
}

std::vector<CheckProblem> checkDatabase(std::string_view input, std::size_t chunks)
{
    std::vector<CheckProblem> problems;
    std::string converted;
    const TextCheck verdict = checkDatabaseText(input);
    const std::string_view text = asChecked(input, verdict, converted);
    switch (verdict) {
    case TextCheck::NotADatabase:
        problems.push_back(
            { ProblemKind::NotADatabase, 1, {}, {}, {}, "This is no cheat database: it has no game and no end line." });
        return problems;
    case TextCheck::LfLineEnds:
        problems.push_back({ ProblemKind::LineFeedFile, 1, {}, {}, {},
            "The file has LF line ends; the editor converts them to CR LF when it opens the file." });
        break;
    case TextCheck::Ok:
        break;
    }
    std::vector<Checker> checkers;
    for (const Chunk& chunk : chunksOf(text, std::max<std::size_t>(chunks, 1)))
        checkers.emplace_back(text, chunk);
    runAll(checkers);
    // The chunks' problems in turn, each header's among them where the chunk met it.
    HeaderBook headers;
    std::size_t found = problems.size();
    for (const Checker& checker : checkers)
        found += checker.problems.size();
    problems.reserve(found);
    for (std::size_t k = 0; k < checkers.size(); ++k) {
        Checker& checker = checkers[k];
        if (k > 0)
            checkers[k - 1].adopt(std::span(checker.problems).first(checker.beforeFirstHeader));
        const auto from = checker.problems.begin();
        std::size_t taken = 0;
        for (const HeaderSeen& header : checker.headers) {
            std::move(from + std::ptrdiff_t(taken), from + std::ptrdiff_t(header.problemsBefore),
                std::back_inserter(problems));
            taken = header.problemsBefore;
            headers.check(header, problems);
        }
        std::move(from + std::ptrdiff_t(taken), checker.problems.end(), std::back_inserter(problems));
    }
    if (std::is_sorted(problems.begin(), problems.end(), byLine))
        return problems;
    // Sorted by their lines and moved once: a list of real size has thousands of warnings, and a
    // sort of the problems themselves would move each of them many times.
    std::vector<std::pair<std::size_t, std::size_t>> order(problems.size()); // line, index
    for (std::size_t i = 0; i < problems.size(); ++i)
        order[i] = { problems[i].line, i };
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<CheckProblem> sorted;
    sorted.reserve(problems.size());
    for (const auto& [line, index] : order)
        sorted.push_back(std::move(problems[index]));
    return sorted;
}

std::vector<std::size_t> checkChunkLines(std::string_view text, std::size_t chunks)
{
    std::vector<std::size_t> lines;
    std::string converted;
    for (const Chunk& chunk :
        chunksOf(asChecked(text, checkDatabaseText(text), converted), std::max<std::size_t>(chunks, 1)))
        lines.push_back(chunk.firstLine);
    return lines;
}

std::string problemText(const CheckProblem& problem)
{
    std::string out = std::to_string(problem.line);
    out.append(": ");
    if (!problem.title.empty() || !problem.id.empty()) {
        out.append(problem.title).append(" (").append(problem.id).append(")");
        if (problem.kind == ProblemKind::Entry || problem.kind == ProblemKind::DuplicateCheat
            || (problem.kind == ProblemKind::CodeWarning && !problem.description.empty()))
            out.append(" \"").append(problem.description).append("\"");
        out.append(": ");
    }
    return out.append(problem.message);
}

std::string_view severityName(Severity severity)
{
    switch (severity) {
    case Severity::Warning:
        return "warning";
    case Severity::Note:
        return "note";
    case Severity::Error:
        break;
    }
    return "error";
}

namespace {

    enum class Encoding { Windows1252, Utf8 };

    // The bytes that Windows-1252 leaves undefined become C1 controls in UTF-8, which some
    // terminals obey as well; in UTF-8 the same bytes are parts of characters.
    bool isControl(unsigned char byte, Encoding bytes)
    {
        return byte < 0x20 || byte == 0x7F
            || (bytes == Encoding::Windows1252
                && (byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D));
    }

    // Control characters written out, so that a text of the file can neither start a line of the
    // report of its own nor move the cursor.
    std::string escapedControls(std::string_view text, Encoding bytes)
    {
        static constexpr char kHex[] = "0123456789ABCDEF";
        std::string out;
        out.reserve(text.size());
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (!isControl(byte, bytes)) {
                out.push_back(c);
                continue;
            }
            switch (c) {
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
                out.append("\\x").append(1, kHex[byte >> 4]).append(1, kHex[byte & 0xF]);
            }
        }
        return out;
    }

    std::string countedWithSeparators(std::size_t n, std::string_view noun)
    {
        std::string digits = std::to_string(n);
        for (std::size_t at = digits.size(); at > 3; at -= 3)
            digits.insert(at - 3, 1, ',');
        return digits.append(" ").append(noun).append(n == 1 ? "" : "s");
    }

} // namespace

std::string problemLine(std::string_view fileUtf8, const CheckProblem& problem)
{
    const std::string text = problemText(problem);
    const std::size_t colon = text.find(':'); // after the line number
    std::string out = escapedControls(fileUtf8, Encoding::Utf8);
    out.append(":").append(text, 0, colon + 1).append(" ").append(severityName(problem.severity)).append(":");
    out.append(utf8From1252(escapedControls(std::string_view(text).substr(colon + 1), Encoding::Windows1252)));
    if (!problem.rule.empty())
        out.append(" [-W").append(problem.rule).append("]");
    return out;
}

std::string problemSummary(std::string_view fileUtf8, const std::vector<CheckProblem>& problems)
{
    std::size_t errors = 0, warnings = 0, notes = 0;
    for (const CheckProblem& problem : problems) {
        switch (problem.severity) {
        case Severity::Error:
            ++errors;
            break;
        case Severity::Warning:
            ++warnings;
            break;
        case Severity::Note:
            ++notes;
            break;
        }
    }
    return escapedControls(fileUtf8, Encoding::Utf8) + ": " + countedWithSeparators(errors, "error") + ", "
        + countedWithSeparators(warnings, "warning") + ", " + countedWithSeparators(notes, "note");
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
        out.append(", \"severity\": ");
        appendJsonString(out, severityName(p.severity));
        out.append(", \"rule\": ");
        appendJsonString(out, p.rule);
        out.append("}");
    }
    return out.append(problems.empty() ? "]\n" : "\n]\n");
}

std::string_view problemRule(const CheckProblem& problem)
{
    return problem.rule.empty() ? kEntryCheckRule : problem.rule;
}

namespace {

    // The message of the text report after "FILE:LINE: severity: ", in UTF-8.
    std::string reportMessage(const CheckProblem& problem)
    {
        const std::string text = problemText(problem);
        const std::size_t colon = text.find(':'); // after the line number
        return utf8From1252(escapedControls(std::string_view(text).substr(colon + 2), Encoding::Windows1252));
    }

    std::string githubEscaped(std::string_view text, bool property)
    {
        std::string out;
        out.reserve(text.size());
        for (const char c : text) {
            switch (c) {
            case '%':
                out.append("%25");
                break;
            case '\r':
                out.append("%0D");
                break;
            case '\n':
                out.append("%0A");
                break;
            case ':':
                out.append(property ? "%3A" : ":");
                break;
            case ',':
                out.append(property ? "%2C" : ",");
                break;
            default:
                out.push_back(c);
            }
        }
        return out;
    }

    // A file name as a URI reference: its bytes beyond the unreserved ones and '/' percent-encoded,
    // Windows' backslashes as slashes, and an absolute name under file://.
    std::string fileUri(std::string_view fileUtf8)
    {
        static constexpr char kHex[] = "0123456789ABCDEF";
        std::string path(fileUtf8);
        std::replace(path.begin(), path.end(), '\\', '/');
        const bool drive = path.size() > 2 && path[1] == ':' && path[2] == '/'
            && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
        std::string out = path.starts_with('/') ? "file://" : drive ? "file:///" : "";
        for (std::size_t at = 0; at < path.size(); ++at) {
            const char c = path[at];
            const auto byte = static_cast<unsigned char>(c);
            const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
                || c == '.' || c == '_' || c == '~' || c == '/' || (c == ':' && at == 1 && drive);
            if (plain)
                out.push_back(c);
            else
                out.append("%").append(1, kHex[byte >> 4]).append(1, kHex[byte & 0xF]);
        }
        return out;
    }

    std::string_view sarifLevel(Severity severity)
    {
        return severity == Severity::Error ? "error" : severity == Severity::Warning ? "warning" : "note";
    }

} // namespace

std::string problemsGithub(std::string_view fileUtf8, const std::vector<CheckProblem>& problems)
{
    const std::string file = githubEscaped(fileUtf8, true);
    std::string out;
    for (const CheckProblem& p : problems) {
        out.append("::").append(p.severity == Severity::Note ? "notice" : severityName(p.severity));
        out.append(" file=").append(file).append(",line=").append(std::to_string(std::max<std::size_t>(p.line, 1)));
        out.append(",title=").append(githubEscaped(problemRule(p), true));
        out.append("::").append(githubEscaped(reportMessage(p), false)).push_back('\n');
    }
    return out;
}

std::string problemsSarif(std::string_view fileUtf8, const std::vector<CheckProblem>& problems)
{
    std::vector<std::string_view> ruleIds { kEntryCheckRule };
    std::string out = "{\n  \"$schema\": \"https://json.schemastore.org/sarif-2.1.0.json\",\n"
                      "  \"version\": \"2.1.0\",\n  \"runs\": [{\n"
                      "    \"tool\": {\"driver\": {\"name\": \"zam-editor\", \"rules\": [\n"
                      "      {\"id\": \"entry-check\", \"shortDescription\": {\"text\": \"what the entry checks of the "
                      "editor refuse, and what keeps the file from being read as the editor writes it\"}, "
                      "\"defaultConfiguration\": {\"level\": \"error\"}}";
    for (const CodeRule& rule : codeRules()) {
        ruleIds.push_back(rule.name);
        out.append(",\n      {\"id\": ");
        appendJsonString(out, rule.name);
        out.append(", \"shortDescription\": {\"text\": ");
        appendJsonString(out, rule.description);
        out.append("}, \"defaultConfiguration\": {\"level\": \"")
            .append(rule.level == RuleLevel::Note ? "note" : "warning")
            .append("\"}}");
    }
    out.append("\n    ]}},\n    \"results\": [");
    std::string uri;
    appendJsonString(uri, fileUri(fileUtf8));
    for (std::size_t i = 0; i < problems.size(); ++i) {
        const CheckProblem& p = problems[i];
        const std::string_view rule = problemRule(p);
        const auto index = std::size_t(std::find(ruleIds.begin(), ruleIds.end(), rule) - ruleIds.begin());
        out.append(i == 0 ? "\n      {\"ruleId\": " : ",\n      {\"ruleId\": ");
        appendJsonString(out, rule);
        if (index < ruleIds.size())
            out.append(", \"ruleIndex\": ").append(std::to_string(index));
        out.append(", \"level\": \"").append(sarifLevel(p.severity)).append("\", \"message\": {\"text\": ");
        appendJsonString(out, reportMessage(p));
        out.append("}, \"locations\": [{\"physicalLocation\": {\"artifactLocation\": {\"uri\": ").append(uri);
        out.append("}, \"region\": {\"startLine\": ")
            .append(std::to_string(std::max<std::size_t>(p.line, 1)))
            .append("}}}]}");
    }
    return out.append(problems.empty() ? "]\n  }]\n}\n" : "\n    ]\n  }]\n}\n");
}

} // namespace zam
