// The list of a dock whose entries lead to a game and a cheat: Check Database's problems and
// Search All Games' matches.
#pragma once

#include <QListWidget>

#include <string>

namespace zam::ui {

class ResultList : public QListWidget {
    Q_OBJECT

public:
    ResultList(const char* name, const QString& accessibleName);

    // An entry that leads to the game of `key` and its cheat of `description` (none when empty).
    static void setTarget(QListWidgetItem* item, const std::string& key, const std::string& description);

signals:
    // An entry that leads somewhere was opened (a click, Enter or a double click).
    void targetActivated(const std::string& key, const std::string& description);
};

} // namespace zam::ui
