// The name a save dialog hands back, made to match the filter it was chosen under.
#pragma once

#include <QString>

namespace zam {

// Adds ".inf" to a chosen path whose file name has no extension, when the first filter (the
// database filter) was selected: the file then shows under that filter when it is looked for
// again. A dot anywhere after the first character of the name counts as an extension, even a
// trailing one; a name that starts with its only dot has none.
QString withDatabaseExtension(const QString& path, bool firstFilterSelected);

} // namespace zam
