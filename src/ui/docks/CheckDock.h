// The Check Database dock: every problem of the whole database, each leading to its game and cheat;
// the errors first, then the warnings of the code rules, which a check box hides.
#pragma once

#include <QDockWidget>

#include <QString>

#include <string>

class QCheckBox;
class QLabel;
class QPushButton;

namespace zam {
class Document;
}

namespace zam::ui {

class ResultList;

class CheckDock : public QDockWidget {
    Q_OBJECT

public:
    CheckDock(const zam::Document& document, QWidget* parent);

    // Checks the text as it would be saved now and shows the dock with the problems found.
    void checkDatabase();
    // The text changed since the check: its problems are marked as found before the change, with a
    // button that checks again.
    void documentChanged();

signals:
    void targetActivated(const std::string& key, const std::string& description);

private:
    void showErrorsOnly(bool errorsOnly);

    const zam::Document& m_document;
    QCheckBox* chkErrorsOnly = nullptr;
    QLabel* lblCheckStale = nullptr;
    QPushButton* btnCheckAgain = nullptr;
    QWidget* m_stale = nullptr; // the row of the two above, shown while the results are older than the text
    ResultList* lstCheckResults = nullptr;
    QString m_foundTitle; // the title of the last check's results, while they describe the text
};

} // namespace zam::ui
