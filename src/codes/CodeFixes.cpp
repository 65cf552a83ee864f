/*
 * Builds and applies rewrites of code lines. splitOddWrite turns one unguarded 16-bit write at an
 * odd address into two byte writes, codeFixes gathers these for every step, and applyCodeFixes
 * puts them into the code box by line number. The numbers come from the steps, so both sides must
 * count lines cut at CR LF, blank lines included, for the right line to be replaced.
 */
#include "codes/CodeFixes.h"

#include "store/Format.h"

#include <algorithm>

namespace zam {

namespace {

    // Writes the low count hex digits of value as capitals, most significant first; higher digits
    // are dropped, so hexDigits(0x1234, 2) gives "34".
    std::string hexDigits(std::uint32_t value, int count)
    {
        static constexpr char kHex[] = "0123456789ABCDEF";
        std::string digits(static_cast<std::size_t>(count), '0');
        for (int i = count - 1; i >= 0; --i, value >>= 4)
            digits[static_cast<std::size_t>(i)] = kHex[value & 0xF];
        return digits;
    }

    std::string byteWrite(std::uint32_t address, std::string_view byteDigits)
    {
        return "30" + hexDigits(address, 6) + " 00" + std::string(byteDigits);
    }

    constexpr std::uint32_t kAddressDigits = 0x00FFFFFF;

} // namespace

std::optional<CodeFix> splitOddWrite(const std::vector<CodeStep>& steps, std::size_t index)
{
    const CodeStep& step = steps[index];
    const CodeInstruction& code = step.code;
    const std::uint32_t address = code.address & kAddressDigits;
    // At 0xFFFFFF the second byte's address would need a seventh digit.
    if (code.kind != CodeKind::Write16 || (address & 1) == 0 || address == kAddressDigits)
        return std::nullopt;
    if (step.guardedBy || step.role != PairRole::None || code.wildAddress || code.wildValue)
        return std::nullopt;
    // The four value digits follow the eight type and address digits. For 80012345 ABCD this gives
    // 30012345 00CD and then 30012346 00AB.
    const std::string_view value(code.digits.data() + 8, 4);
    return CodeFix { step.line,
        { byteWrite(address, value.substr(2, 2)), byteWrite(address + 1, value.substr(0, 2)) } };
}

std::vector<CodeFix> codeFixes(const std::vector<CodeStep>& steps)
{
    std::vector<CodeFix> fixes;
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (auto fix = splitOddWrite(steps, i))
            fixes.push_back(std::move(*fix));
    return fixes;
}

std::string applyCodeFixes(std::string_view codes, const std::vector<CodeFix>& fixes)
{
    std::string fixed;
    std::size_t line = 0;
    std::size_t start = 0;
    while (start < codes.size()) {
        const std::size_t crlf = codes.find(format::kCrLf, start);
        const std::size_t end = crlf == std::string_view::npos ? codes.size() : crlf;
        // A line with no fix is copied as it stands; if several fixes name one line, only the
        // first is used.
        const auto fix = std::find_if(fixes.begin(), fixes.end(), [line](const CodeFix& f) { return f.line == line; });
        if (fix == fixes.end()) {
            fixed.append(codes.substr(start, end - start));
        } else {
            for (std::size_t i = 0; i < fix->lines.size(); ++i) {
                if (i > 0)
                    fixed.append(format::kCrLf);
                fixed.append(fix->lines[i]);
            }
        }
        // The last piece lacks a CR LF, so none is added after it and the box keeps its original
        // ending.
        if (crlf == std::string_view::npos)
            break;
        fixed.append(format::kCrLf);
        start = crlf + format::kCrLf.size();
        ++line;
    }
    return fixed;
}

} // namespace zam
