// The reading of the code box under it: what each code line does in plain words, the errors of
// the entry checks and the warnings beside the line they are about, and the button that splits odd
// 16-bit writes into byte writes.
#pragma once

#include "edit/CheatRecord.h"

#include <QWidget>

#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zam::ui {

class CodeMeaningPanel : public QWidget {
    Q_OBJECT

public:
    explicit CodeMeaningPanel(QWidget* parent = nullptr);

    // No cheat is shown or being added.
    void clear();
    // The fields of a cheat of this kind with these code lines (CR LF between lines), of the game
    // with this id (bytes); `editable` when the codes can be changed, which the fix needs.
    void showCodes(zam::RecordKind kind, const std::string& codes, const std::string& id, bool editable);

    QPlainTextEdit* text() const { return txtCodeMeaning; }
    QPushButton* fixButton() const { return btnFixCode; }

signals:
    void fixRequested();

private:
    QString markerOf(std::string_view rule) const;

    QLabel* lblCodeMeaning = nullptr;
    QPlainTextEdit* txtCodeMeaning = nullptr;
    QPushButton* btnFixCode = nullptr;
};

} // namespace zam::ui
