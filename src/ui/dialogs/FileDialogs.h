// The open and save dialogs of the editor and their filters, in one place. Both are Qt's own
// dialogs (the same on every platform), modal, and answer an empty path when cancelled.
#pragma once

#include <QString>

class QWidget;

namespace zam::ui {

// Filters are written as description|pattern pairs.
inline const QString kDatabaseFilter = QStringLiteral("[zam] Database File (*.inf)|*.inf|All files (*.*)|*.*");

// An existing file; the first filter pair is preselected.
QString openFileDialog(QWidget* owner, const QString& filter, const QString& title, const QString& initialDir);

// A file to write, prefilled with defaultFileName; asks before overwriting a file and before
// creating one.
QString saveFileDialog(QWidget* owner, const QString& filter, const QString& title, const QString& initialDir,
    const QString& defaultFileName);

} // namespace zam::ui
