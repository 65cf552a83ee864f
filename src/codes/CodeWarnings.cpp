#include "codes/CodeWarnings.h"

#include <bit>
#include <cstdint>

namespace zam {

namespace {

    using Steps = std::span<const CodeStep>;

    // The console's CPU raises an address error on a 16-bit access at an odd address; emulators split
    // it, so such a code seems to work until it meets a console. A copy's target is no 16-bit access.
    bool oddAddress(Steps steps, std::size_t i, const CheatPlace&)
    {
        const CodeStep& step = steps[i];
        const CodeInstruction& code = step.code;
        return code.width == 16 && step.role != PairRole::CopyTarget && code.digits[7] != '?'
            && (code.address & 1) != 0;
    }

    bool writes(const CodeStep& step)
    {
        switch (step.code.kind) {
        case CodeKind::Write8:
        case CodeKind::Write16:
        case CodeKind::Increment8:
        case CodeKind::Increment16:
        case CodeKind::Decrement8:
        case CodeKind::Decrement16:
            return true;
        default:
            return false;
        }
    }

    // Main RAM and its mirrors end below 0x800000; emulators drop writes beyond.
    bool outsideRam(Steps steps, std::size_t i, const CheatPlace&)
    {
        const CodeStep& step = steps[i];
        return writes(step) && !step.code.wildAddress && (step.code.address & 0x00FFFFFF) >= 0x800000;
    }

    // The mirrors of main RAM work in the console's normal 2 MB mode, and some codes test them on
    // purpose to tell it from 8 MB mode, so they earn a note only.
    bool ramMirror(Steps steps, std::size_t i, const CheatPlace&)
    {
        const CodeInstruction& code = steps[i].code;
        const std::uint32_t offset = code.address & 0x00FFFFFF;
        return code.width != 0 && code.kind != CodeKind::ScratchpadWrite16 && !code.wildAddress && offset >= 0x200000
            && offset < 0x800000;
    }

    bool scratchpad(Steps steps, std::size_t i, const CheatPlace&)
    {
        const CodeInstruction& code = steps[i].code;
        return code.kind == CodeKind::ScratchpadWrite16 && !code.wildAddress
            && (code.address < 0x1F800000 || code.address > 0x1F8003FF);
    }

    // The digits of a disc id that the entry checks accept, "SLUS-01234".
    constexpr std::size_t kIdDigits = 5;

    // A disc id typed as a code ("SLUS0123 4567") has letters that the entry checks refuse. What
    // passes them is a line made of nothing but an id's digits and zeros around them, as a
    // hand-merged list gets from the header of its own or the next game; an id's digits that merely
    // occur in an address are common and no sign of it.
    bool readsLikeId(const CodeInstruction& code, std::string_view id)
    {
        char digits[kIdDigits];
        std::size_t count = 0;
        bool nonZero = false;
        for (const char c : id) {
            if (c < '0' || c > '9')
                continue;
            if (count == kIdDigits)
                return false;
            digits[count++] = c;
            nonZero = nonZero || c != '0';
        }
        if (count != kIdDigits || !nonZero)
            return false;
        const std::string_view wanted(digits, count);
        const std::string_view line(code.digits.data(), code.digits.size());
        const auto zeros = [](std::string_view part) { return part.find_first_not_of('0') == std::string_view::npos; };
        for (std::size_t at = line.find(wanted); at != std::string_view::npos; at = line.find(wanted, at + 1))
            if (zeros(line.substr(0, at)) && zeros(line.substr(at + count)))
                return true;
        return false;
    }

    // Whether the digits other than zero lie within five in a row, as an id's would.
    // Every line that may be plain is asked this, so the digits other than zero are taken as bits.
    bool narrowDigits(const CodeInstruction& code)
    {
        unsigned others = 0;
        for (std::size_t i = 0; i < code.digits.size(); ++i)
            others |= unsigned(code.digits[i] != '0') << i;
        if (others == 0)
            return true;
        const auto last = static_cast<std::size_t>(std::bit_width(others)) - 1;
        const auto first = static_cast<std::size_t>(std::countr_zero(others));
        return last - first < kIdDigits;
    }

    bool idLikeLine(Steps steps, std::size_t i, const CheatPlace& place)
    {
        const CodeInstruction& code = steps[i].code;
        return code.kind != CodeKind::Malformed && narrowDigits(code)
            && (readsLikeId(code, place.id) || readsLikeId(code, place.nextId));
    }

    bool danglingConditional(Steps steps, std::size_t i, const CheatPlace&)
    {
        return isConditional(steps[i].code.kind) && !steps[i].guards;
    }

    // A repeated 16-bit write must step by whole words, or every other write lands on an odd address.
    bool unpairedRepeater(Steps steps, std::size_t i, const CheatPlace&)
    {
        const CodeStep& step = steps[i];
        if (step.role != PairRole::RepeaterHead)
            return false;
        if (!step.partner)
            return true;
        return steps[*step.partner].code.kind == CodeKind::Write16 && step.code.digits[7] != '?'
            && repeaterFields(step.code).addressStep % 2 != 0;
    }

    bool unpairedCopy(Steps steps, std::size_t i, const CheatPlace&)
    {
        return steps[i].role == PairRole::CopySource && !steps[i].partner;
    }

    bool byteHighByte(Steps steps, std::size_t i, const CheatPlace&)
    {
        const CodeInstruction& code = steps[i].code;
        const bool byteCode = code.width == 8 && code.kind != CodeKind::CopyFrom;
        const auto highDigit = [](char c) { return c != '0' && c != '?'; };
        return byteCode && (highDigit(code.digits[8]) || highDigit(code.digits[9]));
    }

} // namespace

bool plainStep(const CodeStep& step)
{
    const CodeInstruction& code = step.code;
    const bool word = code.width == 16;
    const bool fitting = word ? (code.address & 1) == 0 : code.digits[8] == '0' && code.digits[9] == '0';
    return writes(step) && step.role == PairRole::None && !code.wildAddress && !code.wildValue
        && (code.address & 0x00FFFFFF) < 0x200000 && fitting && !narrowDigits(code);
}

const std::vector<CodeRule>& codeRules()
{
    static const std::vector<CodeRule> rules = {
        { "odd-address", "a 16-bit code at an odd address: works in emulators, likely crashes on a console",
            RuleLevel::Warning, RuleScope::Cheat, oddAddress },
        { "outside-ram", "a write from 0x800000 up, outside main RAM and its mirrors", RuleLevel::Warning,
            RuleScope::Cheat, outsideRam },
        { "ram-mirror", "an address in 0x200000-0x7FFFFF, a mirror of main RAM (often meant)", RuleLevel::Note,
            RuleScope::Cheat, ramMirror },
        { "scratchpad", "a scratchpad write above offset 0x3FF", RuleLevel::Warning, RuleScope::Cheat, scratchpad },
        { "dangling-conditional", "a conditional as the last line of a cheat, with nothing to guard",
            RuleLevel::Warning, RuleScope::Cheat, danglingConditional },
        { "unpaired-repeater", "a serial repeater not followed by a 30 or 80 line, or with an odd step for an 80 line",
            RuleLevel::Warning, RuleScope::Cheat, unpairedRepeater },
        { "unpaired-copy", "a copy not followed by the 80 line that gives its target", RuleLevel::Warning,
            RuleScope::Cheat, unpairedCopy },
        { "8-bit-high-byte", "an 8-bit code whose value has a high byte, which the device ignores", RuleLevel::Warning,
            RuleScope::Cheat, byteHighByte },
        { "id-like-line", "a code line made of the digits of the game's disc id or the next game's, and zeros",
            RuleLevel::Warning, RuleScope::Cheat, idLikeLine },
        { "duplicate-codes", "a cheat with the same code lines as an earlier cheat of the game", RuleLevel::Warning,
            RuleScope::Game },
        { "id-title-clash", "a game with the disc id of an earlier game but another title", RuleLevel::Warning,
            RuleScope::File },
    };
    return rules;
}

const CodeRule* findCodeRule(std::string_view name)
{
    for (const CodeRule& rule : codeRules())
        if (rule.name == name)
            return &rule;
    return nullptr;
}

std::vector<CodeWarning> codeWarnings(std::span<const CodeStep> steps, const CheatPlace& place)
{
    std::vector<CodeWarning> warnings;
    forEachCodeWarning(steps, place, [&warnings](const CodeRule& rule, std::size_t step) {
        warnings.push_back({ rule.name, step });
    });
    return warnings;
}

} // namespace zam
