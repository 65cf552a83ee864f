#include "store/LineEnds.h"

#include "store/DatabaseText.h"
#include "store/Format.h"

#include <algorithm>

namespace zam {

namespace {

    // Lines split at LF alone, the last one with or without a line end.
    bool hasHeaderOrEndLine(std::string_view bytes)
    {
        std::size_t begin = 0;
        while (begin < bytes.size()) {
            const std::size_t end = std::min(bytes.find('\n', begin), bytes.size());
            const std::string_view line = bytes.substr(begin, end - begin);
            if (isHeaderLine(line) || isEndLine(line))
                return true;
            begin = end + 1;
        }
        return false;
    }

} // namespace

TextCheck checkDatabaseText(std::string_view bytes)
{
    if (bytes.empty() || bytes.find(format::kCrLf) != std::string_view::npos)
        return TextCheck::Ok;
    if (!hasHeaderOrEndLine(bytes))
        return TextCheck::NotADatabase;
    return bytes.find('\n') == std::string_view::npos ? TextCheck::Ok : TextCheck::LfLineEnds;
}

std::string lfToCrLf(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')));
    char previous = '\0';
    for (const char c : bytes) {
        if (c == '\n' && previous != '\r')
            out.push_back('\r');
        out.push_back(c);
        previous = c;
    }
    return out;
}

} // namespace zam
