// Turning the HTML character entities and inline tags of a page title or a cheat description into
// plain text. The characters produced are Latin-1 ones, stored as their single Windows-1252 bytes.
#pragma once

#include <string>
#include <string_view>

namespace zam {

// Every occurrence of find (any ASCII letter case) replaced, from left to right; the search goes
// on after each inserted replacement, so a replacement is never searched again.
std::string replaceText(std::string_view text, std::string_view find, std::string_view replacement);

// Applies the entity table row by row over the whole text. Entity names keep their letter case
// ("&auml;" and "&Auml;" are two characters); the tags match in any case. A row can complete an
// entity for a later row ("&amp;eacute;" ends as one byte), numeric references and names the
// table does not hold stay as written.
void decodeEntities(std::string& text);

} // namespace zam
