// An import or a merge planned against an open document and written into it: the same look at the
// database and the same writing for the window, the tests and the benchmarks.
#pragma once

#include "import/CheatImportPlan.h"

#include <cstddef>
#include <functional>

namespace zam {

class Document;

// Read-only looks at the document: nothing is selected, so the shown game stays as it is. The first
// game of each id is found in one walk over the games when first asked, not in one walk per game
// asked for, which would make a merge of many new games quadratic. The document must outlive the
// lookup and stay unchanged while it is used.
DatabaseLookup documentLookup(const Document& document);

// Writes the records of known games game by game (told after each, with the count done), then puts
// every new game in at once, in plan order, before the first game.
void writeImport(Document& document, const ImportWrites& writes, const std::function<void(std::size_t)>& done = {});

} // namespace zam
