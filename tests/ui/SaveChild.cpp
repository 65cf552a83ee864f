// The child editor of the kill-during-save test: opens the database of the folder given as its
// argument in the real window, changes one comment, says "saving", saves through the menu item and
// says "saved". The parent kills it somewhere in between.
#include "UiTestSupport.h"

#include <QAbstractItemView>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>

namespace {

bool select(QAbstractItemView* view, const QString& text)
{
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (model->data(index, Qt::DisplayRole).toString() == text) {
            view->setCurrentIndex(index);
            return true;
        }
    }
    return false;
}

void say(const char* word)
{
    std::fputs(word, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("zam-tests"));
    QApplication::setApplicationName(QStringLiteral("zam-editor-save-child"));
    if (argc < 2)
        return 2;
    zamtest::setDisclaimerShown(true);
    // A run killed after its edit leaves a journal, which would be offered over the same text:
    // this editor is about the save, not about what a killed one left.
    const QString folder = QString::fromLocal8Bit(argv[1]);
    zam::ui::DatabaseSession::removeRecovery(QDir(folder).filePath(QStringLiteral("codelist.inf")));
    formZAMEditor window(folder);
    window.Form_Load();
    if (!select(zamtest::child<QAbstractItemView>(&window, "lstGames"), QStringLiteral("Game 0"))
        || !select(zamtest::child<QAbstractItemView>(&window, "lstCheats"), QStringLiteral("Cheat 0")))
        return 3;
    zamtest::child<QLineEdit>(&window, "txtComments")->setText(QStringLiteral("Edited"));
    zamtest::child<QPushButton>(&window, "btnUpdate")->click();
    say("saving");
    zamtest::triggerAction(&window, "mnuFileSave");
    say("saved");
    // Nothing is left to save; leaving at once skips the window's closing questions.
    std::_Exit(0);
}
