// The status line's label: the credits while nothing happens, a passing text while something
// does, and the page of the credits when it is clicked.
#pragma once

#include <QString>

class QLabel;
class QStatusBar;

namespace zam::ui {

class StatusLine {
public:
    explicit StatusLine(QStatusBar* bar);

    void showStatus(const QString& text);
    void showCredits();
    // Set while adding a cheat, in place of a passing text.
    void setText(const QString& text);
    QLabel* label() const { return lblCredits; }

private:
    void lblCredits_Click();

    QLabel* lblCredits = nullptr;
};

} // namespace zam::ui
