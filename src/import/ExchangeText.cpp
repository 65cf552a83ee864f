/*
 * Converts text between UTF-8 and Windows-1252 through one table of the bytes 0x80..0x9F.
 * utf8ToWindows1252 decodes code points with nextCodePoint, maps each with to1252, and gives up on
 * the first one that fails. entryText1252 builds on it, adding the replacements a title or
 * description needs. windows1252ToUtf8 goes the other way, through the same table and appendUtf8.
 */
#include "import/ExchangeText.h"

namespace zam {

namespace {

    // The characters of 0x80..0x9F; the five undefined bytes stand for themselves.
    constexpr char32_t kHigh1252[32] = { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
        0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178 };

    // Below 0x80 one byte, below 0x800 two, otherwise three; 0xE9 gives 0xC3 0xA9.
    void appendUtf8(std::string& out, char32_t c)
    {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }

    // The next code point, or nothing for a malformed sequence; `at` moves past it.
    std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& at)
    {
        // The caller keeps at below the size; at already points past the lead byte when the
        // sequence is checked.
        const auto lead = static_cast<unsigned char>(text[at++]);
        if (lead < 0x80)
            return lead;
        std::size_t more = 0;
        char32_t c = 0;
        // The lead byte's high bits give the number of continuation bytes: 110xxxxx one, 1110xxxx
        // two, 11110xxx three; a stray continuation byte or a higher lead fails.
        if ((lead & 0xE0) == 0xC0) {
            more = 1;
            c = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            more = 2;
            c = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            more = 3;
            c = lead & 0x07;
        } else {
            return std::nullopt;
        }
        for (; more > 0; --more) {
            // A missing continuation byte at the end of the text, or one not of the form 10xxxxxx,
            // makes the whole sequence malformed.
            if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80)
                return std::nullopt;
            c = (c << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
        }
        return c;
    }

    std::optional<char> to1252(char32_t c)
    {
        // ASCII and 0xA0..0xFF have the same value in both encodings.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
            return char(c);
        for (std::size_t i = 0; i < 32; ++i) {
            // The undefined bytes are no characters of a UTF-8 text: C1 controls are refused.
            if (kHigh1252[i] == c && c > 0xFF)
                return char(0x80 + i);
        }
        return std::nullopt;
    }

} // namespace

std::optional<std::string> utf8ToWindows1252(std::string_view utf8)
{
    std::string out;
    // Each code point yields one byte, so the output is never longer than the input.
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const std::optional<char32_t> c = nextCodePoint(utf8, at);
        const std::optional<char> byte = c ? to1252(*c) : std::nullopt;
        if (!byte)
            return std::nullopt;
        out += *byte;
    }
    return out;
}

std::optional<std::string> entryText1252(std::string_view utf8, EntryText field)
{
    std::optional<std::string> text = utf8ToWindows1252(utf8);
    if (!text)
        return text;
    constexpr char kNoBreakSpace = '\xA0';
    constexpr char kAcute = '\xB4';
    std::string out;
    out.reserve(text->size());
    for (const char c : *text) {
        if (c == '\t')
            out += ' ';
        else if (field == EntryText::Description && (c == '`' || c == kAcute))
            out += '\'';
        else if (field != EntryText::Title || c != '#')
            out += c;
    }
    // Blanks and no-break spaces are trimmed from the end of every field; the start is trimmed
    // only for a title.
    while (!out.empty() && (out.back() == ' ' || out.back() == kNoBreakSpace))
        out.pop_back();
    // A title's dropped "#" may leave a blank in front, which would make another game of it.
    if (field == EntryText::Title)
        out.erase(0, std::min(out.find_first_not_of(' '), out.size()));
    return out;
}

std::string windows1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        // Only 0x80..0x9F go through the table; every other byte becomes the code point of the
        // same value, so 0xE9 becomes U+00E9.
        appendUtf8(out, u >= 0x80 && u < 0xA0 ? kHigh1252[u - 0x80] : char32_t(u));
    }
    return out;
}

} // namespace zam
