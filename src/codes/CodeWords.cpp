/*
 * Turns each code line of a cheat into an English sentence and attaches the names of the warning
 * rules that line breaks. describeCodes reads the box with readCheatCodes, sorts the warnings of
 * codeWarnings by step, then walks the steps in order, filling gaps in their line numbers with
 * blank-line entries. describeStep picks its words first by the step's pair role, then by its code
 * kind, using small helpers that build the text from the instruction's digit string.
 */
#include "codes/CodeWords.h"

#include "codes/CodeWarnings.h"

#include <initializer_list>
#include <string_view>

namespace zam {

namespace {

    // Cuts `count` digits from `from`: positions 0-1 hold the type, 2-7 the address and 8-11 the
    // word, as the callers below slice them.
    std::string_view digitsOf(const CodeInstruction& code, std::size_t from, std::size_t count)
    {
        return std::string_view(code.digits.data() + from, count);
    }

    // Written from the digits rather than the numbers, so that a wild card shows as "?".
    std::string addressText(const CodeInstruction& code)
    {
        // The two type digits give way to the address prefix: address digits "012345" show as
        // "0x80012345", or as "0x1F012345" for a scratchpad write.
        std::string text = code.kind == CodeKind::ScratchpadWrite16 ? "0x1F" : "0x80";
        return text.append(digitsOf(code, 2, 6));
    }

    std::string wordText(const CodeInstruction& code)
    {
        return std::string("0x").append(digitsOf(code, 8, 4));
    }

    // A byte code shows its low byte only: that is all the device uses.
    std::string valueText(const CodeInstruction& code)
    {
        // For a byte the last two digits are shown, so a word "0063" reads "0x63" as a byte and
        // "0x0063" as a word.
        return code.width == 8 ? std::string("0x").append(digitsOf(code, 10, 2)) : wordText(code);
    }

    std::string_view unitOf(const CodeInstruction& code)
    {
        return code.width == 8 ? "byte" : "word";
    }

    std::string_view comparisonWords(Comparison comparison)
    {
        switch (comparison) {
        case Comparison::Equal:
            return "equals";
        case Comparison::NotEqual:
            return "does not equal";
        case Comparison::Less:
            return "is less than";
        case Comparison::Greater:
            return "is greater than";
        }
        // Reached only for a value outside the four listed comparisons, which then adds no words.
        return "";
    }

    std::string joined(std::initializer_list<std::string_view> pieces)
    {
        std::string text;
        for (std::string_view piece : pieces)
            text.append(piece);
        return text;
    }

    std::string writeWords(const CodeInstruction& code)
    {
        return joined(
            { code.width == 8 ? "8-bit" : "16-bit", " write of ", valueText(code), " to ", addressText(code) });
    }

    std::string changeWords(const CodeInstruction& code, bool add)
    {
        return joined({ add ? "add " : "subtract ", valueText(code), add ? " to the " : " from the ", unitOf(code),
            " at ", addressText(code) });
    }

    std::string repeaterWords(const CodeInstruction& code)
    {
        const RepeaterFields fields = repeaterFields(code);
        // Digits 6-7 of the repeater line are its address step, shown as hex: "...10 0005" steps
        // by "0x10"; the count comes from repeaterFields.
        const std::string step = "0x" + std::string(digitsOf(code, 6, 2));
        return joined({ "repeat the next write ", std::to_string(fields.count), " times, stepping the address by ",
            step, " and the value by ", valueText(code) });
    }

    std::string copyWords(const std::vector<CodeStep>& steps, const CodeStep& step)
    {
        // The partner index names the 80 line that holds the target address; a copy without one
        // names it in general terms.
        const std::string target = step.partner ? addressText(steps[*step.partner].code) : "the address of an 80 line";
        return joined({ "copy ", wordText(step.code), " bytes from ", addressText(step.code), " to ", target });
    }

} // namespace

std::string describeStep(const std::vector<CodeStep>& steps, std::size_t index)
{
    const CodeStep& step = steps[index];
    const CodeInstruction& code = step.code;
    // The pair role is tested before the kind, so the second line of a two-line code is described
    // as part of its pair and not as a plain write.
    if (step.role == PairRole::CopyTarget)
        return joined({ "the target ", addressText(code), " of the copy above" });
    if (step.role == PairRole::RepeatedWrite)
        return writeWords(code) + ", repeated as the line above says";
    switch (code.kind) {
    case CodeKind::Write8:
    case CodeKind::Write16:
        return writeWords(code);
    case CodeKind::ScratchpadWrite16:
        return writeWords(code) + " in the scratchpad";
    case CodeKind::Increment8:
    case CodeKind::Increment16:
        return changeWords(code, true);
    case CodeKind::Decrement8:
    case CodeKind::Decrement16:
        return changeWords(code, false);
    case CodeKind::If8:
    case CodeKind::If16:
        return joined({ "if the ", unitOf(code), " at ", addressText(code), " ", comparisonWords(code.comparison), " ",
            valueText(code), ", then the next line" });
    case CodeKind::IfButtons:
        return joined({ "while the buttons ", valueText(code), " are held, the next line" });
    case CodeKind::ButtonsOn:
        return joined({ "the buttons ", valueText(code), " turn all codes on" });
    case CodeKind::ButtonsOff:
        return joined({ "the buttons ", valueText(code), " turn all codes off" });
    case CodeKind::EnableWhen:
        return joined({ "all codes start once the word at ", addressText(code), " equals ", valueText(code) });
    case CodeKind::Delay:
        return joined({ "wait ", valueText(code), " before the codes start" });
    case CodeKind::CopyFrom:
        return copyWords(steps, step);
    case CodeKind::SerialRepeater:
        return repeaterWords(code);
    case CodeKind::Separator:
        return "nothing: the pause between two serial repeaters";
    case CodeKind::GroupEnd:
        return "nothing: ends the lines that a C0 line before it runs under its test";
    case CodeKind::Unknown:
        return joined({ "type ", digitsOf(code, 0, 2), ", which the classic devices do not have" });
    case CodeKind::Malformed:
        break;
    }
    // Malformed breaks out of the switch to reach this text, as does any kind value the switch
    // does not list.
    return "not a code line: a code is 8 hex digits, a blank and 4 hex digits";
}

std::vector<CodeLineWords> describeCodes(std::string_view codes, const CheatPlace& place)
{
    const std::vector<CodeStep> steps = readCheatCodes(codes);
    // The warnings come rule by rule, so each line gets its rules in their order.
    std::vector<std::vector<std::string_view>> rules(steps.size());
    for (const CodeWarning& warning : codeWarnings(steps, place))
        rules[warning.step].push_back(warning.rule);
    std::vector<CodeLineWords> lines;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        while (lines.size() < steps[i].line)
            lines.push_back({ lines.size(), "blank: left out when the cheat is written", {} });
        // Each step's rule list is used once, so it is moved rather than copied.
        lines.push_back({ steps[i].line, describeStep(steps, i), std::move(rules[i]) });
    }
    return lines;
}

} // namespace zam
