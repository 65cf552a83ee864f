// The Check Database dock: every problem of the whole database, each leading to its game and cheat.
#pragma once

#include <QDockWidget>

#include <string>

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

signals:
    void targetActivated(const std::string& key, const std::string& description);

private:
    const zam::Document& m_document;
    ResultList* lstCheckResults = nullptr;
};

} // namespace zam::ui
