// Window tests of undo and redo: a random run of edits over the real list undone and redone byte
// for byte, the menu items and their texts, what an undo selects, and the unsaved mark following
// the save point.
#include "UiTestSupport.h"

#include "store/DatabaseText.h"

#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include <random>

using namespace zamtest;

namespace {

QString describe(const std::vector<ModalWatch::Seen>& seen)
{
    QStringList out;
    for (const auto& one : seen)
        out << one.title + QStringLiteral(" / ") + one.text;
    return out.join(QStringLiteral("; "));
}

QAction* action(const Editor& e, const char* name)
{
    return e.get<QAction>(name);
}

bool selectRow(const List& list, int row)
{
    list.setCurrentRow(row);
    return row >= 0 && list.currentRow() == row;
}

bool select(const Editor& e, const QString& game, const QString& cheat = {})
{
    const List games = e.list("lstGames");
    if (!selectRow(games, games.find(game)))
        return false;
    const List cheats = e.list("lstCheats");
    return cheat.isEmpty() || selectRow(cheats, cheats.find(cheat));
}

// The edits a user makes, each through the window's controls; false when a box came up that the
// edit should not have raised, or nothing was written.
struct Edits {
    const Editor& e;

    bool update(const QString& description)
    {
        e.get<QLineEdit>("txtDescription")->setText(description);
        return quiet([this] { e.get<QPushButton>("btnUpdate")->click(); });
    }
    bool add(const QString& title, const QString& id, const QString& description)
    {
        auto* add = e.get<QPushButton>("btnAdd");
        add->click();
        // Null keeps the selected game's title and id, which the first click filled in.
        if (!title.isNull())
            e.get<QLineEdit>("txtGameName")->setText(title);
        if (!id.isNull())
            e.get<QLineEdit>("txtID")->setText(id);
        e.get<QLineEdit>("txtDescription")->setText(description);
        e.get<QPlainTextEdit>("txtCodes")->setPlainText(QStringLiteral("80012345 0001"));
        return quiet([add] { add->click(); });
    }
    bool remove()
    {
        return confirmed([this] { e.get<QPushButton>("btnRemove")->click(); });
    }
    bool deleteGame()
    {
        return confirmed([this] { triggerAction(e.window.get(), "mnuEditDelete"); });
    }

    template <typename Click> bool quiet(Click click)
    {
        const QByteArray before = flatText(e);
        ModalWatch watch;
        click();
        if (!watch.seen().empty())
            qWarning("unexpected box: %s", qPrintable(describe(watch.seen())));
        return watch.seen().empty() && flatText(e) != before;
    }
    template <typename Click> bool confirmed(Click click)
    {
        const QByteArray before = flatText(e);
        ModalWatch watch({ ModalWatch::button(QMessageBox::Yes) });
        click();
        return watch.seen().size() == 1 && flatText(e) != before;
    }
};

int undoAll(const Editor& e)
{
    int undone = 0;
    while (action(e, "mnuEditUndo")->isEnabled()) {
        action(e, "mnuEditUndo")->trigger();
        ++undone;
    }
    return undone;
}

int redoAll(const Editor& e)
{
    int redone = 0;
    while (action(e, "mnuEditRedo")->isEnabled()) {
        action(e, "mnuEditRedo")->trigger();
        ++redone;
    }
    return redone;
}

} // namespace

class UndoWindowTest : public QObject {
    Q_OBJECT

private slots:
    void randomEditsUndoneAndRedoneByteForByte();
    void menuItemsNameTheStep_data();
    void menuItemsNameTheStep();
    void undoSelectsGameAndCheat();
    void unsavedMarkFollowsSavePoint();
    void removingACheatThatIsNotThereStaysClean();
};

// Every kind of edit in a seeded random order over the real list; undoing all gives the loaded
// bytes, redoing all the edited ones.
void UndoWindowTest::randomEditsUndoneAndRedoneByteForByte()
{
    const QByteArray real = readFile(QStringLiteral(ZAM_SHARED_DATA_DIR "/real-codelist-strict.inf"));
    if (real.isEmpty())
        QSKIP("the real cheat list is not there");
    Editor e(real);
    Edits edits { e };
    const List games = e.list("lstGames");
    const List cheats = e.list("lstCheats");
    std::mt19937 rng(20261213u);
    const auto pick = [&rng](int count) { return int(rng() % unsigned(count)); };

    int made = 0;
    for (int step = 0; step < 40; ++step) {
        QVERIFY(selectRow(games, pick(games.count())));
        const QString name = QStringLiteral("Step %1").arg(step);
        switch (rng() % 6) {
        case 0:
        case 1:
            if (cheats.count() == 0)
                continue;
            QVERIFY(selectRow(cheats, pick(cheats.count())));
            QVERIFY2(edits.update(name), qPrintable(name));
            break;
        case 2:
            QVERIFY2(edits.add(QString(), QString(), name), qPrintable(name));
            break;
        case 3:
            QVERIFY2(edits.add(QStringLiteral("Game of %1").arg(name),
                         QStringLiteral("SLUS-9%1").arg(step, 4, 10, QLatin1Char('0')), name),
                qPrintable(name));
            break;
        case 4:
            if (cheats.count() == 0)
                continue;
            QVERIFY(selectRow(cheats, pick(cheats.count())));
            QVERIFY2(edits.remove(), qPrintable(name));
            break;
        case 5:
            QVERIFY2(edits.deleteGame(), qPrintable(name));
            break;
        }
        ++made;
    }
    const QByteArray edited = flatText(e);
    QVERIFY(e.window->isModified());

    QCOMPARE(undoAll(e), made);
    QVERIFY(flatText(e) == real);
    QVERIFY(!e.window->isModified());
    QCOMPARE(redoAll(e), made);
    QVERIFY(flatText(e) == edited);
    QVERIFY(e.window->isModified());
}

void UndoWindowTest::menuItemsNameTheStep_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("name");
    QTest::newRow("update") << "update"
                            << "Update 'Renamed'";
    QTest::newRow("add") << "add"
                         << "Add 'Added'";
    QTest::newRow("new game") << "new game"
                              << "New Game 'Third Game'";
    QTest::newRow("remove") << "remove"
                            << "Remove 'Beta'";
    QTest::newRow("delete game") << "delete game"
                                 << "Delete Game 'First Game'";
}

void UndoWindowTest::menuItemsNameTheStep()
{
    QFETCH(QString, edit);
    QFETCH(QString, name);

    Editor e(kTwoGamesThreeCheats);
    Edits edits { e };
    QAction* undo = action(e, "mnuEditUndo");
    QAction* redo = action(e, "mnuEditRedo");
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());

    QVERIFY(select(e, QStringLiteral("First Game"), QStringLiteral("Beta")));
    if (edit == QLatin1String("update"))
        QVERIFY(edits.update(QStringLiteral("Renamed")));
    else if (edit == QLatin1String("add"))
        QVERIFY(edits.add(QStringLiteral("First Game"), QStringLiteral("SLUS-00001"), QStringLiteral("Added")));
    else if (edit == QLatin1String("new game"))
        QVERIFY(edits.add(QStringLiteral("Third Game"), QStringLiteral("SLUS-00003"), QStringLiteral("Added")));
    else if (edit == QLatin1String("remove"))
        QVERIFY(edits.remove());
    else
        QVERIFY(edits.deleteGame());

    QCOMPARE(undo->text(), QStringLiteral("Undo ") + name);
    QVERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    undo->trigger();
    QCOMPARE(flatText(e), kTwoGamesThreeCheats);
    QCOMPARE(redo->text(), QStringLiteral("Redo ") + name);
    QVERIFY(!undo->isEnabled());
    redo->trigger();
    QVERIFY(flatText(e) != kTwoGamesThreeCheats);
    QCOMPARE(undo->text(), QStringLiteral("Undo ") + name);

    // After the fixed items of the Edit menu, behind a separator, with their keys.
    const QList<QAction*> items = e.get<QMenu>("mnuEdit")->actions();
    const qsizetype at = items.indexOf(undo);
    QVERIFY(at > items.indexOf(e.get<QAction>("mnuEditSwitch")));
    QVERIFY(items[at - 1]->isSeparator());
    QCOMPARE(items.value(at + 1), redo);
    QCOMPARE(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(redo->shortcuts(),
        (QList<QKeySequence> { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y) }));
}

// Undo shows the game and the cheat as they were before the step, redo as they are after it,
// whatever is selected meanwhile.
void UndoWindowTest::undoSelectsGameAndCheat()
{
    Editor e(kTwoGamesThreeCheats);
    Edits edits { e };
    const List games = e.list("lstGames");
    const List cheats = e.list("lstCheats");
    auto* description = e.get<QLineEdit>("txtDescription");

    QVERIFY(select(e, QStringLiteral("First Game"), QStringLiteral("Beta")));
    QVERIFY(edits.update(QStringLiteral("Renamed")));
    QVERIFY(select(e, QStringLiteral("Second Game"), QStringLiteral("Gamma")));
    QVERIFY(edits.remove());
    QVERIFY(select(e, QStringLiteral("Second Game")));
    QVERIFY(edits.deleteGame());
    QCOMPARE(games.texts(), QStringList { QStringLiteral("First Game") });

    action(e, "mnuEditUndo")->trigger();
    QCOMPARE(games.texts(), (QStringList { QStringLiteral("First Game"), QStringLiteral("Second Game") }));
    QCOMPARE(games.currentText(), QStringLiteral("Second Game"));
    QCOMPARE(cheats.currentRow(), -1);

    action(e, "mnuEditUndo")->trigger();
    QCOMPARE(games.currentText(), QStringLiteral("Second Game"));
    QCOMPARE(cheats.currentText(), QStringLiteral("Gamma"));
    QCOMPARE(description->text(), QStringLiteral("Gamma"));

    action(e, "mnuEditUndo")->trigger();
    QCOMPARE(games.currentText(), QStringLiteral("First Game"));
    QCOMPARE(cheats.currentText(), QStringLiteral("Beta"));
    QCOMPARE(description->text(), QStringLiteral("Beta"));

    QVERIFY(select(e, QStringLiteral("Second Game")));
    action(e, "mnuEditRedo")->trigger();
    QCOMPARE(games.currentText(), QStringLiteral("First Game"));
    QCOMPARE(cheats.currentText(), QStringLiteral("Renamed"));
    QCOMPARE(description->text(), QStringLiteral("Renamed"));
    // The shown cheat can be edited on at once.
    QVERIFY(edits.update(QStringLiteral("Renamed Again")));
    QCOMPARE(cheats.texts(), (QStringList { QStringLiteral("Alpha"), QStringLiteral("Renamed Again") }));
}

void UndoWindowTest::unsavedMarkFollowsSavePoint()
{
    Editor e(kTwoGamesThreeCheats);
    Edits edits { e };
    QAction* undo = action(e, "mnuEditUndo");
    QAction* redo = action(e, "mnuEditRedo");
    const auto save = [&] {
        ModalWatch watch;
        triggerAction(e.window.get(), "mnuFileSave");
        return watch.seen().empty();
    };

    QVERIFY(select(e, QStringLiteral("First Game"), QStringLiteral("Alpha")));
    QVERIFY(edits.update(QStringLiteral("Saved Name")));
    QVERIFY(save());
    QVERIFY(!e.window->isModified());
    const QByteArray saved = readFile(e.path());
    // Save keeps the steps.
    QVERIFY(undo->isEnabled());

    QVERIFY(select(e, QStringLiteral("Second Game"), QStringLiteral("Gamma")));
    QVERIFY(edits.update(QStringLiteral("Unsaved Name")));
    QVERIFY(e.window->isModified());
    undo->trigger();
    QVERIFY(!e.window->isModified());
    QCOMPARE(flatText(e), saved);
    undo->trigger();
    QVERIFY(e.window->isModified());
    QCOMPARE(flatText(e), kTwoGamesThreeCheats);
    redo->trigger();
    QVERIFY(!e.window->isModified());
    QCOMPARE(flatText(e), saved);

    // A new load starts without steps.
    ModalWatch watch({ ModalWatch::file(e.path()) });
    triggerAction(e.window.get(), "mnuFileOpen");
    QCOMPARE(int(watch.seen().size()), 1);
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    QVERIFY(!e.window->isModified());
}

// Removing a cheat that the game does not hold, as Remove does it through the session, writes
// nothing, so nothing is unsaved: no step, no mark in the title, and Exit asks nothing.
void UndoWindowTest::removingACheatThatIsNotThereStaysClean()
{
    Editor e(kTwoGamesThreeCheats);
    auto* session = e.window->findChild<zam::ui::DatabaseSession*>();
    QVERIFY(session);
    QVERIFY(select(e, QStringLiteral("First Game"), QStringLiteral("Alpha")));
    const std::string key = zam::makeGameKey("First Game", "SLUS-00001");
    {
        const zam::ui::DatabaseSession::EditStep step(*session, QStringLiteral("Remove"), key);
        const zam::Removal removal = session->document().removeCheat(key, "No Such Cheat");
        QVERIFY(removal.gameFound);
        QCOMPARE(removal.position, zam::npos);
    }
    QCOMPARE(flatText(e), kTwoGamesThreeCheats);
    QVERIFY(!e.window->isModified());
    QVERIFY(!e.window->isWindowModified());
    QVERIFY(!action(e, "mnuEditUndo")->isEnabled());
    ModalWatch watch;
    QVERIFY(e.window->close());
    QVERIFY2(watch.seen().empty(), qPrintable(describe(watch.seen())));
}

ZAM_UI_TEST_MAIN(UndoWindowTest)
#include "UndoWindowTest.moc"
