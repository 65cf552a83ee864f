#include "codes/CodeWarnings.h"

namespace zam {

namespace {

    template <typename Test> std::vector<std::size_t> stepsWhere(const std::vector<CodeStep>& steps, Test test)
    {
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < steps.size(); ++i)
            if (test(steps[i]))
                found.push_back(i);
        return found;
    }

    // The console's CPU raises an address error on a 16-bit access at an odd address; emulators split
    // it, so such a code seems to work until it meets a console. A copy's target is no 16-bit access.
    std::vector<std::size_t> oddAddress(const std::vector<CodeStep>& steps)
    {
        return stepsWhere(steps, [](const CodeStep& step) {
            const CodeInstruction& code = step.code;
            return code.width == 16 && step.role != PairRole::CopyTarget && code.digits[7] != '?'
                && (code.address & 1) != 0;
        });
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
    std::vector<std::size_t> outsideRam(const std::vector<CodeStep>& steps)
    {
        return stepsWhere(steps, [](const CodeStep& step) {
            return writes(step) && !step.code.wildAddress && (step.code.address & 0x00FFFFFF) >= 0x800000;
        });
    }

    std::vector<std::size_t> scratchpad(const std::vector<CodeStep>& steps)
    {
        return stepsWhere(steps, [](const CodeStep& step) {
            const CodeInstruction& code = step.code;
            return code.kind == CodeKind::ScratchpadWrite16 && !code.wildAddress
                && (code.address < 0x1F800000 || code.address > 0x1F8003FF);
        });
    }

    std::vector<std::size_t> danglingConditional(const std::vector<CodeStep>& steps)
    {
        return stepsWhere(steps, [](const CodeStep& step) { return isConditional(step.code.kind) && !step.guards; });
    }

    // A repeated 16-bit write must step by whole words, or every other write lands on an odd address.
    std::vector<std::size_t> unpairedRepeater(const std::vector<CodeStep>& steps)
    {
        return stepsWhere(steps, [&steps](const CodeStep& step) {
            if (step.role != PairRole::RepeaterHead)
                return false;
            if (!step.partner)
                return true;
            return steps[*step.partner].code.kind == CodeKind::Write16 && step.code.digits[7] != '?'
                && repeaterFields(step.code).addressStep % 2 != 0;
        });
    }

    std::vector<std::size_t> unpairedCopy(const std::vector<CodeStep>& steps)
    {
        return stepsWhere(
            steps, [](const CodeStep& step) { return step.role == PairRole::CopySource && !step.partner; });
    }

    std::vector<std::size_t> byteHighByte(const std::vector<CodeStep>& steps)
    {
        return stepsWhere(steps, [](const CodeStep& step) {
            const CodeInstruction& code = step.code;
            const bool byteCode = code.width == 8 && code.kind != CodeKind::CopyFrom;
            const auto highDigit = [](char c) { return c != '0' && c != '?'; };
            return byteCode && (highDigit(code.digits[8]) || highDigit(code.digits[9]));
        });
    }

} // namespace

const std::vector<CodeRule>& codeRules()
{
    static const std::vector<CodeRule> rules = {
        { "odd-address", "a 16-bit code at an odd address: works in emulators, likely crashes on a console",
            oddAddress },
        { "outside-ram", "a write from 0x800000 up, outside main RAM and its mirrors", outsideRam },
        { "scratchpad", "a scratchpad write above offset 0x3FF", scratchpad },
        { "dangling-conditional", "a conditional as the last line of a cheat, with nothing to guard",
            danglingConditional },
        { "unpaired-repeater", "a serial repeater not followed by a 30 or 80 line, or with an odd step for an 80 line",
            unpairedRepeater },
        { "unpaired-copy", "a copy not followed by the 80 line that gives its target", unpairedCopy },
        { "8-bit-high-byte", "an 8-bit code whose value has a high byte, which the device ignores", byteHighByte },
    };
    return rules;
}

std::vector<CodeWarning> codeWarnings(const std::vector<CodeStep>& steps)
{
    std::vector<CodeWarning> warnings;
    for (const CodeRule& rule : codeRules())
        for (const std::size_t step : rule.find(steps))
            warnings.push_back({ rule.name, step });
    return warnings;
}

} // namespace zam
