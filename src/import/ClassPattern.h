// The few fixed-shape patterns of the import: a sequence of character classes ("[0-9A-F]", "[LC]")
// and literal characters, with an optional "*" at the start or the end that stands for any run of
// characters. Written for these shapes only, so that matching stays linear in the text and page
// text never meets a general regex engine.
#pragma once

#include <bitset>
#include <cstddef>
#include <string_view>
#include <vector>

namespace zam {

class ClassPattern {
public:
    // "[...]" is a class of single characters and ranges such as "0-9"; "*" is allowed only as the
    // first or the last character; every other character stands for itself, in exact letter case.
    explicit ClassPattern(std::string_view pattern);

    // Whether the whole text matches the whole pattern.
    bool matches(std::string_view text) const;

private:
    bool matchesAt(std::string_view text, std::size_t pos) const;

    std::vector<std::bitset<256>> classes_;
    bool anyBefore_ = false;
    bool anyAfter_ = false;
};

} // namespace zam
