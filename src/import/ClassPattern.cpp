/*
 * Compiles a pattern into one 256-bit byte set per text position, plus two flags for a leading or
 * a trailing star. Matching then tests the sets only at the start positions those flags allow. A
 * star in the middle or an unclosed class throws std::invalid_argument, so a pattern is checked
 * once, when it is built.
 */
#include "import/ClassPattern.h"

#include <stdexcept>

namespace zam {

namespace {

    std::size_t byteOf(char c)
    {
        // Goes through unsigned char so that bytes above 0x7F land at 128..255 of the bitset
        // instead of turning negative.
        return static_cast<unsigned char>(c);
    }

} // namespace

ClassPattern::ClassPattern(std::string_view pattern)
{
    if (!pattern.empty() && pattern.front() == '*') {
        anyBefore_ = true;
        pattern.remove_prefix(1);
    }
    if (!pattern.empty() && pattern.back() == '*') {
        anyAfter_ = true;
        pattern.remove_suffix(1);
    }
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        std::bitset<256> set;
        if (pattern[i] == '*')
            throw std::invalid_argument("a star only at the start or the end of a pattern");
        if (pattern[i] != '[') {
            set.set(byteOf(pattern[i]));
            classes_.push_back(set);
            continue;
        }
        const std::size_t close = pattern.find(']', i + 1);
        if (close == std::string_view::npos)
            throw std::invalid_argument("unclosed character class");
        for (std::size_t j = i + 1; j < close; ++j) {
            // A dash without a character on both sides is taken literally, as in "[a-]" or "[-a]".
            // A range whose end is below its start, such as "[9-0]", sets nothing.
            if (j + 2 < close && pattern[j + 1] == '-') {
                for (std::size_t c = byteOf(pattern[j]); c <= byteOf(pattern[j + 2]); ++c)
                    set.set(c);
                j += 2;
            } else {
                set.set(byteOf(pattern[j]));
            }
        }
        classes_.push_back(set);
        i = close;
    }
}

bool ClassPattern::matchesAt(std::string_view text, std::size_t pos) const
{
    for (std::size_t k = 0; k < classes_.size(); ++k)
        if (!classes_[k].test(byteOf(text[pos + k])))
            return false;
    return true;
}

bool ClassPattern::matches(std::string_view text) const
{
    const std::size_t n = classes_.size();
    if (text.size() < n)
        return false;
    if (!anyBefore_ && !anyAfter_)
        return text.size() == n && matchesAt(text, 0);
    // With a star only at the end, the fixed part must begin the text; with a star only at the
    // start, it must end it.
    if (!anyBefore_)
        return matchesAt(text, 0);
    if (!anyAfter_)
        return matchesAt(text, text.size() - n);
    // The pattern's length is fixed and small, so trying every start stays linear in the text.
    for (std::size_t pos = 0; pos + n <= text.size(); ++pos)
        if (matchesAt(text, pos))
            return true;
    return false;
}

} // namespace zam
