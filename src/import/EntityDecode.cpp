/*
 * Turns HTML character entities and a few tags into single bytes, blanks or nothing by running
 * kEntityTable over the text row by row. It also offers the same case-insensitive
 * search-and-replace as replaceText. Each row is one full pass of replaceAll, so the text is
 * rebuilt at most once per row that occurs in it.
 */
#include "import/EntityDecode.h"

#include "store/TextSearch.h"

#include <array>

namespace zam {

namespace {

    // Exact rows search with std::string_view::find, and Any rows with findNoCase.
    enum class LetterCase { Exact, Any };

    struct EntityRow {
        std::string_view find;
        std::string_view replacement;
        LetterCase match = LetterCase::Exact;
    };

    // Applied strictly in this order: the first row can complete an entity for a later one.
    constexpr std::array<EntityRow, 62> kEntityTable { {
        { "&amp;", "&" },
        { "&nbsp;", " " }, // an ordinary blank, not a no-break space
        { "&reg;", "\xAE" },
        { "&copy;", "\xA9" },
        { "&auml;", "\xE4" },
        { "&euml;", "\xEB" },
        { "&iuml;", "\xEF" },
        { "&ouml;", "\xF6" },
        { "&uuml;", "\xFC" },
        { "&yuml;", "\xFF" },
        { "&Auml;", "\xC4" },
        { "&Euml;", "\xCB" },
        { "&Iuml;", "\xCF" },
        { "&Ouml;", "\xD6" },
        { "&Uuml;", "\xDC" },
        { "&frac14;", "\xBC" },
        { "&frac12;", "\xBD" },
        { "&frac34;", "\xBE" },
        { "&Aacute;", "\xC1" },
        { "&Eacute;", "\xC9" },
        { "&Iacute;", "\xCD" },
        { "&Oacute;", "\xD3" },
        { "&Uacute;", "\xDA" },
        { "&aacute;", "\xE1" },
        { "&eacute;", "\xE9" },
        { "&iacute;", "\xED" },
        { "&oacute;", "\xF3" },
        { "&uacute;", "\xFA" },
        { "&Agrave;", "\xC0" },
        { "&Egrave;", "\xC8" },
        { "&Igrave;", "\xCC" },
        { "&Ograve;", "\xD2" },
        { "&Ugrave;", "\xD9" },
        { "&agrave;", "\xE0" },
        { "&egrave;", "\xE8" },
        { "&igrave;", "\xEC" },
        { "&ograve;", "\xF2" },
        { "&ugrave;", "\xF9" },
        { "&ccedil;", "\xE7" },
        { "&Ccedil;", "\xC7" },
        { "&iexcl;", "\xA1" },
        { "&atilde;", "\xE3" },
        { "&otilde;", "\xF5" },
        { "&ntilde;", "\xF1" },
        { "&Atilde;", "\xC3" },
        { "&Otilde;", "\xD5" },
        { "&Ntilde;", "\xD1" },
        { "&sup2;", "\xB2" },
        { "&sup3;", "\xB3" },
        { "&iquest;", "\xBF" },
        { "&aelig;", "\xE6" },
        { "&Aelig;", "\xC6" }, // only this spelling, not "&AElig;"
        { "&ecirc;", "\xEA" },
        { "&Ecirc;", "\xCA" },
        { "&szlig;", "\xDF" },
        { "<br>", " ", LetterCase::Any },
        { "<b>", "", LetterCase::Any },
        { "</b>", "", LetterCase::Any },
        { "<i>", "", LetterCase::Any },
        { "</i>", "", LetterCase::Any },
        { "<td>", "", LetterCase::Any },
        { "</td>", "", LetterCase::Any },
    } };

    // One left-to-right pass. Searching on in the original text after each match gives the same
    // result as searching the rebuilt text from just after the inserted replacement: everything
    // from there on is still original text.
    std::string replaceAll(std::string_view text, std::string_view find, std::string_view replacement, LetterCase match)
    {
        auto next = [&](std::size_t from) {
            return match == LetterCase::Any ? findNoCase(text, find, from) : text.find(find, from);
        };
        std::size_t at = next(0);
        // An empty find would match at every position and never advance, so it returns the text
        // unchanged, just as a text without a match does.
        if (at == std::string_view::npos || find.empty())
            return std::string(text);
        std::string result;
        result.reserve(text.size());
        std::size_t done = 0;
        // Matches never overlap, and a replacement is never searched again: "&amp;amp;" becomes
        // "&amp;" in one pass.
        for (; at != std::string_view::npos; at = next(done)) {
            // Every row's replacement is shorter than its find, so reserving the original size
            // covers the result.
            result.append(text, done, at - done).append(replacement);
            done = at + find.size();
        }
        result.append(text, done);
        return result;
    }

} // namespace

std::string replaceText(std::string_view text, std::string_view find, std::string_view replacement)
{
    return replaceAll(text, find, replacement, LetterCase::Any);
}

void decodeEntities(std::string& text)
{
    for (const EntityRow& row : kEntityTable)
        if (text.find(row.find.front()) != std::string::npos)
            text = replaceAll(text, row.find, row.replacement, row.match);
}

} // namespace zam
