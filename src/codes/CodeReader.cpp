/*
 * Reads Game Shark code lines into CodeInstruction values and links the lines of a cheat.
 * readCodeLine turns a line into twelve capital digits, then classify picks the kind from the two
 * type digits and, where the kind touches memory, builds an address from the six address digits.
 * readCheatCodes cuts a code box at CR LF, makes an unlinked step of each non-blank line, and
 * linkCheatSteps then sets guards and pairs in one pass over neighbours.
 */
#include "codes/CodeReader.h"

#include "store/Format.h"

namespace zam {

namespace {

    // A hex digit's value; the wild card counts as 0, since its value is chosen later. A table, as
    // the digits of real codes are too mixed for a branch to guess.
    constexpr auto kDigitValues = [] {
        std::array<std::uint8_t, 256> values {};
        for (int c = '0'; c <= '9'; ++c)
            values[std::size_t(c)] = std::uint8_t(c - '0');
        for (int c = 'A'; c <= 'F'; ++c)
            values[std::size_t(c)] = std::uint8_t(c - 'A' + 10);
        return values;
    }();

    std::uint32_t digitValue(char c)
    {
        return kDigitValues[static_cast<unsigned char>(c)];
    }

    // Reads count digits from position from as one hex number, most significant first; a wild card
    // counts as 0, so "8?" reads as 0x80.
    std::uint32_t number(const std::array<char, 12>& digits, std::size_t from, std::size_t count)
    {
        std::uint32_t n = 0;
        for (std::size_t i = from; i < from + count; ++i)
            n = n * 16 + digitValue(digits[i]);
        return n;
    }

    bool holdsWildCard(const std::array<char, 12>& digits, std::size_t from, std::size_t count)
    {
        for (std::size_t i = from; i < from + count; ++i)
            if (digits[i] == format::kRangeLine)
                return true;
        return false;
    }

    struct TypeEntry {
        char first, second;
        CodeKind kind;
        int width;
    };

    // The types of the classic devices; the conditionals are matched apart, by their first digit.
    constexpr TypeEntry kTypes[] = {
        { '3', '0', CodeKind::Write8, 8 },
        { '8', '0', CodeKind::Write16, 16 },
        { '1', '0', CodeKind::Increment16, 16 },
        { '1', '1', CodeKind::Decrement16, 16 },
        { '2', '0', CodeKind::Increment8, 8 },
        { '2', '1', CodeKind::Decrement8, 8 },
        { 'D', '4', CodeKind::IfButtons, 0 },
        { 'D', '5', CodeKind::ButtonsOn, 0 },
        { 'D', '6', CodeKind::ButtonsOff, 0 },
        { 'C', '0', CodeKind::EnableWhen, 16 },
        { 'C', '1', CodeKind::Delay, 0 },
        { 'C', '2', CodeKind::CopyFrom, 8 },
        { '5', '0', CodeKind::SerialRepeater, 0 },
        { '1', 'F', CodeKind::ScratchpadWrite16, 16 },
    };

    constexpr std::uint32_t kMainRam = 0x80000000;
    constexpr std::uint32_t kScratchpadSegment = 0x1F000000;

    void classify(CodeInstruction& code)
    {
        const char first = code.digits[0];
        const char second = code.digits[1];
        const std::uint32_t digits = number(code.digits, 2, 6);
        code.kind = CodeKind::Unknown;
        code.address = digits;
        // Conditionals are matched by their first digit before the table, so D4-D6 fall through to
        // it; their address always lies in main RAM.
        if ((first == 'D' || first == 'E') && second >= '0' && second <= '3') {
            code.kind = first == 'D' ? CodeKind::If16 : CodeKind::If8;
            code.width = first == 'D' ? 16 : 8;
            code.comparison = static_cast<Comparison>(second - '0');
            code.address = kMainRam | digits;
            return;
        }
        // Only an all-zero type and address with no wild card can be a separator or group end;
        // with any other value the line goes on to the table, which has no 00 entry, so it stays
        // Unknown.
        if (first == '0' && second == '0' && digits == 0 && !code.wildAddress && !code.wildValue
            && (code.value == 0 || code.value == 0xFFFF)) {
            code.kind = code.value == 0 ? CodeKind::Separator : CodeKind::GroupEnd;
            return;
        }
        for (const TypeEntry& type : kTypes) {
            if (type.first != first || type.second != second)
                continue;
            code.kind = type.kind;
            code.width = type.width;
            // Kinds of width 0 keep the six digits as they stand. For example 8009AB12 gives
            // Write16 at 0x8009AB12, and 1F800010 gives ScratchpadWrite16 at 0x1F800010.
            if (type.width != 0)
                code.address = (type.kind == CodeKind::ScratchpadWrite16 ? kScratchpadSegment : kMainRam) | digits;
            return;
        }
    }

    // A trailing CR LF adds no empty last line, while blank lines inside are kept, so indexes
    // match the box's line numbers.
    std::vector<std::string_view> cutAtCrLf(std::string_view text)
    {
        std::vector<std::string_view> lines;
        std::size_t start = 0;
        for (std::size_t crlf = text.find(format::kCrLf); crlf != std::string_view::npos;
             crlf = text.find(format::kCrLf, start)) {
            lines.push_back(text.substr(start, crlf - start));
            start = crlf + format::kCrLf.size();
        }
        if (start < text.size())
            lines.push_back(text.substr(start));
        return lines;
    }

    // A head's role holds even when no fitting line follows it, so that the lone head can be found.
    PairRole headRole(CodeKind kind)
    {
        if (kind == CodeKind::SerialRepeater)
            return PairRole::RepeaterHead;
        return kind == CodeKind::CopyFrom ? PairRole::CopySource : PairRole::None;
    }

    bool repeatable(CodeKind kind)
    {
        return kind == CodeKind::Write8 || kind == CodeKind::Write16;
    }

} // namespace

std::optional<CodeInstruction> readCodeLine(std::string_view line)
{
    // The whole-file check reads every code line of a list with this, so one table look-up a byte
    // tells a blank, a digit (its capital), a wild card and anything else apart.
    static constexpr auto kReading = [] {
        // Maps a blank to itself, digits and letters A-F of either case to the capital, the wild
        // card to itself, and every other byte to 0.
        std::array<char, 256> table {};
        table[' '] = ' ';
        for (char c = '0'; c <= '9'; ++c)
            table[static_cast<unsigned char>(c)] = c;
        for (char c = 'A'; c <= 'F'; ++c) {
            table[static_cast<unsigned char>(c)] = c;
            table[static_cast<unsigned char>(c - 'A' + 'a')] = c;
        }
        table[static_cast<unsigned char>(format::kRangeLine)] = format::kRangeLine;
        return table;
    }();
    CodeInstruction code;
    std::size_t length = 0;
    bool foreign = false;
    // Blanks are dropped wherever they stand, and a byte mapped to 0 marks the line foreign.
    // Digits past the twelfth are counted but not stored, so an over-long line still fails the
    // length test.
    for (const char c : line) {
        const char read = kReading[static_cast<unsigned char>(c)];
        if (read == ' ')
            continue;
        foreign = foreign || read == 0;
        if (length < code.digits.size())
            code.digits[length] = read;
        ++length;
    }
    if (length == 0)
        return std::nullopt;
    // A foreign or wrongly sized line yields a default CodeInstruction: Malformed, with empty
    // digits.
    if (foreign || length != code.digits.size())
        return CodeInstruction {};
    code.wildAddress = holdsWildCard(code.digits, 2, 6);
    code.wildValue = holdsWildCard(code.digits, 8, 4);
    code.value = static_cast<std::uint16_t>(number(code.digits, 8, 4));
    // A wild card among the type digits leaves the kind Unknown, with width 0 and address 0.
    if (holdsWildCard(code.digits, 0, 2))
        code.kind = CodeKind::Unknown;
    else
        classify(code);
    return code;
}

RepeaterFields repeaterFields(const CodeInstruction& code)
{
    return { static_cast<int>(number(code.digits, 4, 2)), static_cast<int>(number(code.digits, 6, 2)), code.value };
}

bool isConditional(CodeKind kind)
{
    return kind == CodeKind::If16 || kind == CodeKind::If8 || kind == CodeKind::IfButtons;
}

std::vector<CodeStep> readCheatCodes(std::string_view codes)
{
    std::vector<CodeStep> steps;
    const std::vector<std::string_view> lines = cutAtCrLf(codes);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (auto code = readCodeLine(lines[i]))
            steps.push_back(unlinkedStep(*code, i));
    linkCheatSteps(steps);
    return steps;
}

CodeStep unlinkedStep(const CodeInstruction& code, std::size_t line)
{
    return CodeStep { code, line, headRole(code.kind), {}, {}, {} };
}

void linkCheatSteps(std::span<CodeStep> steps)
{
    // Each step is paired only with the one after it, so the last step guards nothing and heads
    // nothing; a lone head keeps the role unlinkedStep gave it and gets no partner.
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        CodeStep& step = steps[i];
        CodeStep& next = steps[i + 1];
        if (isConditional(step.code.kind)) {
            step.guards = i + 1;
            next.guardedBy = i;
        }
        // The follower's role comes from the head's, so every step must first carry the role
        // unlinkedStep gives it. A repeater takes only a 30 or 80 line, and a copy only an 80
        // line.
        const bool repeats = step.role == PairRole::RepeaterHead && repeatable(next.code.kind);
        const bool copies = step.role == PairRole::CopySource && next.code.kind == CodeKind::Write16;
        if (!repeats && !copies)
            continue;
        next.role = repeats ? PairRole::RepeatedWrite : PairRole::CopyTarget;
        step.partner = i + 1;
        next.partner = i;
    }
}

} // namespace zam
