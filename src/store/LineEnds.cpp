#include "store/LineEnds.h"

#include "store/DatabaseText.h"
#include "store/Format.h"

#include <algorithm>

namespace zam {

namespace {

    // Lines as the editor reads them: split at CR LF when the text has one, else at LF alone (as
    // the conversion will split them), the last one with or without its line end.
    bool hasHeaderOrEndLine(std::string_view bytes, std::string_view lineEnd)
    {
        std::size_t begin = 0;
        while (begin < bytes.size()) {
            const std::size_t end = std::min(bytes.find(lineEnd, begin), bytes.size());
            const std::string_view line = bytes.substr(begin, end - begin);
            if (isHeaderLine(line) || isEndLine(line))
                return true;
            begin = end + lineEnd.size();
        }
        return false;
    }

} // namespace

TextCheck checkDatabaseText(std::string_view bytes)
{
    if (bytes.empty())
        return TextCheck::Ok;
    // A CR LF proves nothing: a picture or an archive holds one as easily as a database does.
    const bool crLf = bytes.find(format::kCrLf) != std::string_view::npos;
    if (!hasHeaderOrEndLine(bytes, crLf ? format::kCrLf : std::string_view("\n")))
        return TextCheck::NotADatabase;
    return crLf || bytes.find('\n') == std::string_view::npos ? TextCheck::Ok : TextCheck::LfLineEnds;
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
