// The question asked when the database file was changed by another program since the editor last
// read or wrote it.
#pragma once

#include <QString>

#include <memory>

class QMessageBox;
class QWidget;

namespace zam {

enum class OutsideChangeAnswer { Reload, Overwrite, Cancel };

// "<file> was changed outside the editor." with the buttons "Reload", "Overwrite" and "Cancel",
// titled with the caption. Cancel is the default and the Escape answer, so that a stray key press
// neither overwrites the other program's work nor throws away the user's.
std::unique_ptr<QMessageBox> makeOutsideChangeBox(QWidget* parent, const QString& caption, const QString& file);

// Shows that box modally and answers the button chosen (Cancel when the box was closed).
OutsideChangeAnswer askOutsideChange(QWidget* parent, const QString& caption, const QString& file);

} // namespace zam
