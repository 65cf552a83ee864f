// The finished main window: the menu tree item by item, every item and the status label reaching
// its command (links caught before they reach a browser), and the window's look: nothing cut at
// the smallest size, boxes that grow, the tab order, the title and the remembered place.
#include "UiTestSupport.h"
#include "files/Links.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>

#include <cmath>
#include <map>

using namespace zamtest;

namespace {

// One expected entry of a menu, matched to the window's action by object name; caption and
// shortcut are compared as plain text, ampersands included.
struct MenuItem {
    const char* name;
    // Separator rows keep a name, so the order check finds them like any other item.
    const char* caption; // "-" for a separator
    // An empty string becomes an empty QKeySequence, which the test compares as "no shortcut".
    const char* shortcut;
};

// One expected top-level menu, at the same position on the menu bar as in the tree; items are
// listed in the order they must appear, with added commands allowed between them.
struct Menu {
    const char* name;
    const char* caption;
    std::vector<MenuItem> items;
};

// The expected tree, shared by the order test and by the data function that makes one row per item
// that is not a separator; the static is built on the first call and reused.
const std::vector<Menu>& menuTree()
{
    static const std::vector<Menu> tree = {
        { "mnuFile", "&File",
            {
                { "mnuFileOpen", "&Open", "Ctrl+O" },
                { "mnuFileSave", "&Save", "Ctrl+S" },
                { "mnuFileSaveAs", "Save &As...", "" },
                { "mnuFileSep1", "-", "" },
                { "mnuFileImport", "&Import from HTML...", "Ctrl+G" },
                { "mnuFileSep2", "-", "" },
                { "mnuFileExit", "E&xit", "" },
            } },
        { "mnuEdit", "&Edit",
            {
                { "mnuGameInfo", "Game &Info...", "Ctrl+I" },
                { "mnuEditReviews", "&Games Reviews...", "Ctrl+R" },
                { "mnuEditSep0", "-", "" },
                { "mnuEditFind", "&Find Cheat...", "Ctrl+F" },
                { "mnuEditFindNext", "Find &Next", "F3" },
                { "mnuEditSep1", "-", "" },
                { "mnuEditDelete", "&Delete Game", "Shift+Del" },
                { "mnuEditSep2", "-", "" },
                { "mnuEditFavorite", "&Add to Favorites", "Ctrl+A" },
                { "mnuEditSwitch", "&Switch to Favorites", "Ctrl+L" },
            } },
        { "mnuHelp", "&Help",
            {
                { "mnuHelpZAM", "[zam] Home Page", "" },
                { "btnHelpGSCC", "Game Shark Code Creator Club Home Page", "" },
                { "mnuGameBuster", "GameBuster's Paradise", "" },
                { "mnuHelpSep0", "-", "" },
                { "mnuHelpVGS", "Virtual Game Station Home Page", "" },
                { "mnuHelpBleem", "Bleem! Home Page", "" },
                { "mnuHelpSep1", "-", "" },
                { "mnuHelpAbout", "&About", "" },
            } },
    };
    return tree;
}

// Catches the addresses the editor hands to the desktop, instead of a browser.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    // Registers this object for both web schemes, so that QDesktopServices::openUrl calls the slot
    // named "open" instead of starting a browser; the slot is found by that name string, so
    // renaming it would silently break the catch.
    UrlCatcher()
    {
        for (const QString& scheme : { QStringLiteral("http"), QStringLiteral("https") })
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    // Unsets both schemes outright rather than restoring an earlier handler, so two catchers must
    // never be alive at once: the inner one's end would leave none registered.
    ~UrlCatcher() override
    {
        for (const QString& scheme : { QStringLiteral("http"), QStringLiteral("https") })
            QDesktopServices::unsetUrlHandler(scheme);
    }

    // Addresses in the order they arrived; the tests compare it with a one-element list, so a
    // second open, or none, fails them.
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened << url; }
};

// A second database of one game, "Other Game", with CRLF line ends; it is written to disk before
// Open and Switch, and Switch compares the saved file with it byte for byte.
const QByteArray kOtherDatabase = QByteArrayLiteral("#Other Game#SLUS-00009\r\n"
                                                    "\"Delta\r\n"
                                                    "80000004 0004\r\n"
                                                    ".end\r\n");

// Lets the event loop run until it would wait, as it does after every user action.
void settle()
{
    // A zero-time timer queued now quits the loop once the events already waiting have been
    // handled, so title and state updates posted by the last action have run before the test
    // looks.
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

// Formats each modal seen as "class 'title' text", joined by "; ", for failure messages; an empty
// list gives an empty string.
QString describe(const std::vector<ModalWatch::Seen>& seen)
{
    QStringList out;
    for (const auto& one : seen)
        out << one.className + QStringLiteral(" '") + one.title + QStringLiteral("' ") + one.text;
    return out.join(QStringLiteral("; "));
}

// Activates the window with the game list focused and the first game selected, so that menu
// shortcuts reach the window as they would from the user's keyboard.
bool prepare(const Editor& e)
{
    // Shown before activation, since a hidden window cannot become active.
    e.window->show();
    e.window->activateWindow();
    // A timeout returns false here, and the caller's QVERIFY fails the test instead of sending
    // keys to an inactive window.
    if (!QTest::qWaitForWindowActive(e.window.get()))
        return false;
    const List games = e.list("lstGames");
    games->setFocus(Qt::OtherFocusReason);
    // With the sample database the first row is "Turbo Kart Mayhem", which the Game Info, Delete
    // and Favorite probes rely on.
    games.setCurrentRow(0);
    // True only when both the selection and the focus took hold.
    return games.currentRow() == 0 && games->hasFocus();
}

// Chooses an item the way a user does: by its shortcut when it has one, else from the menu.
void choose(const Editor& e, QAction* action)
{
    // Items with no shortcut (Save As, Exit and the Help links) are triggered directly.
    if (action->shortcut().isEmpty()) {
        action->trigger();
        return;
    }
    // A box closed a moment ago may have left the window inactive, and shortcuts then go nowhere.
    e.window->activateWindow();
    // A failure here only returns from this helper; the test function still reports it as failed.
    QVERIFY(QTest::qWaitForWindowActive(e.window.get()));
    QWidget* focus = QApplication::focusWidget();
    // Keys go to the focused widget so the shortcut is resolved from there, as from the keyboard;
    // with no focus widget they go to the window.
    QTest::keySequence(focus ? focus : e.window.get(), action->shortcut());
}

// What choosing an item must do; each probe prepares what it needs, chooses the item and checks.
using Probe = std::function<void(const Editor&, QAction*)>;

// Expects exactly the address the links table gives for this item's object name, no modal of any
// kind, and an unmodified document; both watchers end when the probe returns.
void probeLink(const Editor& e, QAction* action)
{
    UrlCatcher urls;
    ModalWatch watch;
    choose(e, action);
    QCOMPARE(urls.opened, QList<QUrl>({ zam::links::webLinkUrl(action->objectName()) }));
    QVERIFY2(watch.seen().empty(), qPrintable(describe(watch.seen())));
    QVERIFY(!e.window->isModified());
}

// The item opens a modal dialog of this class and title; it is cancelled.
Probe probeDialog(const char* className, const char* title)
{
    // The two captured pointers are string literals at every call site, so the lambda may outlive
    // this call.
    return [=](const Editor& e, QAction* action) {
        ModalWatch watch;
        choose(e, action);
        // Exactly one modal: a second box, or none, fails the probe.
        QCOMPARE(watch.seen().size(), std::size_t(1));
        QCOMPARE(watch.seen()[0].className, QLatin1String(className));
        QCOMPARE(watch.seen()[0].title, QLatin1String(title));
    };
}

// Keyed by object name; the test looks names up with at(), which throws for a name missing here,
// so every non-separator item of the menu tree needs an entry.
const std::map<QString, Probe>& probes()
{
    static const std::map<QString, Probe> table = {
        { QStringLiteral("mnuFileOpen"),
            [](const Editor& e, QAction* action) {
                // Written into the test's own folder, so the file dialog is answered with a path
                // that exists.
                const QString other = e.dir.filePath(QStringLiteral("other.inf"));
                QVERIFY(writeFile(other, kOtherDatabase));
                ModalWatch watch({ ModalWatch::file(other) });
                choose(e, action);
                // Only the file dialog appears: opening over an unmodified document asks nothing.
                QCOMPARE(watch.seen().size(), std::size_t(1));
                QCOMPARE(watch.seen()[0].title, QStringLiteral("Open Cheat Database"));
                QCOMPARE(e.window->currentPath(), other);
                QCOMPARE(e.list("lstGames").texts(), QStringList { QStringLiteral("Other Game") });
            } },
        { QStringLiteral("mnuFileSave"),
            [](const Editor& e, QAction* action) {
                // The Yes answers the delete question, the only box expected; Save itself must
                // show none, which the count below checks.
                ModalWatch watch({ ModalWatch::button(QMessageBox::Yes) });
                triggerAction(e.window.get(), "mnuEditDelete");
                QVERIFY(e.window->isModified());
                // The delete may move the focus, and choose sends the shortcut from the focused
                // widget, so focus goes back to the list first.
                e.list("lstGames")->setFocus();
                choose(e, action);
                QVERIFY2(watch.seen().size() == 1, qPrintable(describe(watch.seen())));
                QVERIFY(!e.window->isModified());
                // The deleted game is gone from the file on disk while another game of the sample
                // stays, so the save wrote the edited document rather than skipping.
                QVERIFY(!readFile(e.path()).contains("#Turbo Kart Mayhem#"));
                QVERIFY(readFile(e.path()).contains("#Dungeon Crawler Saga#"));
            } },
        { QStringLiteral("mnuFileSaveAs"),
            [](const Editor& e, QAction* action) {
                const QString copy = e.dir.filePath(QStringLiteral("copy.inf"));
                // Captured by reference, so the box seen inside the dialog can still be checked
                // after it closes.
                std::shared_ptr<BoxSeen> create;
                ModalWatch watch({ [&](QWidget* modal) {
                    // The dialog asks before it creates a new file; the question comes from within.
                    create = answerBox(QMessageBox::Yes);
                    ModalWatch::file(copy)(modal);
                } });
                choose(e, action);
                QVERIFY2(watch.seen().size() == 1, qPrintable(describe(watch.seen())));
                QCOMPARE(watch.seen()[0].title, QStringLiteral("Save Cheat Database"));
                QVERIFY(create && create->shown);
                // The new file holds exactly the document's flat text, and the window now works on
                // the copy.
                QCOMPARE(readFile(copy), QByteArray::fromStdString(e.window->document().flatText()));
                QCOMPARE(e.window->currentPath(), copy);
            } },
        { QStringLiteral("mnuFileImport"), probeDialog("QFileDialog", "Import Codes from Web Page") },
        { QStringLiteral("mnuFileExit"),
            [](const Editor& e, QAction* action) {
                choose(e, action);
                // Only visibility is checked; nothing in the document was changed beforehand.
                QVERIFY(!e.window->isVisible());
            } },
        { QStringLiteral("mnuGameInfo"),
            [](const Editor& e, QAction* action) {
                // The title in the address comes from the selected game, so the selection is
                // checked first.
                QCOMPARE(e.list("lstGames").currentText(), QStringLiteral("Turbo Kart Mayhem"));
                UrlCatcher urls;
                choose(e, action);
                // Built by the same gameInfoUrl that the link tests cover, so titles with blanks
                // are compared in their encoded form.
                QCOMPARE(urls.opened, QList<QUrl>({ zam::links::gameInfoUrl(QStringLiteral("Turbo Kart Mayhem")) }));
            } },
        { QStringLiteral("mnuEditReviews"), probeLink },
        { QStringLiteral("mnuEditFind"), probeDialog("QInputDialog", "Find Cheat") },
        // With no search text yet, Find Next asks for one.
        { QStringLiteral("mnuEditFindNext"), probeDialog("QInputDialog", "Find Cheat") },
        { QStringLiteral("mnuEditDelete"),
            [](const Editor& e, QAction* action) {
                ModalWatch watch({ ModalWatch::button(QMessageBox::Yes) });
                choose(e, action);
                QVERIFY2(watch.seen().size() == 1, qPrintable(describe(watch.seen())));
                // The question names the game as title and id joined by '#'.
                QCOMPARE(watch.seen()[0].text, QStringLiteral("Do you want to delete 'Turbo Kart Mayhem#SLUS-01234'?"));
                // Gone from the list (find gives -1) and the document marked as changed, but
                // nothing saved.
                QCOMPARE(e.list("lstGames").find(QStringLiteral("Turbo Kart Mayhem")), -1);
                QVERIFY(e.window->isModified());
            } },
        { QStringLiteral("mnuEditFavorite"),
            [](const Editor& e, QAction* action) {
                choose(e, action);
                const QByteArray favorites = readFile(e.dir.filePath(QStringLiteral("favorites.inf")));
                // The favorites file in the database's folder starts with the selected game's
                // header line and ends with the closing ".end" line.
                QVERIFY(favorites.startsWith("#Turbo Kart Mayhem#SLUS-01234\r\n"));
                QVERIFY(favorites.endsWith("\r\n.end\r\n"));
            } },
        { QStringLiteral("mnuEditSwitch"),
            [](const Editor& e, QAction* action) {
                // The favorites file is replaced beforehand, so the switch has a known content to
                // load.
                QVERIFY(writeFile(e.dir.filePath(QStringLiteral("favorites.inf")), kOtherDatabase));
                choose(e, action);
                // After the switch the working file on disk holds exactly the favorites bytes, and
                // the list shows their single game.
                QCOMPARE(readFile(e.path()), kOtherDatabase);
                QCOMPARE(e.list("lstGames").texts(), QStringList { QStringLiteral("Other Game") });
            } },
        { QStringLiteral("mnuHelpZAM"), probeLink },
        { QStringLiteral("btnHelpGSCC"), probeLink },
        { QStringLiteral("mnuGameBuster"), probeLink },
        { QStringLiteral("mnuHelpVGS"), probeLink },
        { QStringLiteral("mnuHelpBleem"), probeLink },
        { QStringLiteral("mnuHelpAbout"), probeLink },
    };
    return table;
}

// The contrast of two colours as the web's accessibility rules measure it, from 1 to 21.
double contrast(const QColor& a, const QColor& b)
{
    // Relative luminance: each channel (0 to 1) is linearised, then weighted toward green.
    const auto luminance = [](const QColor& colour) {
        const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter; white against
    // black gives (1 + 0.05) / (0 + 0.05) = 21, equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The width a line box gives its text.
int textRoom(const QLineEdit* box)
{
    // The frame is counted on both sides.
    const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
    const QMargins margins = box->textMargins();
    // A fixed 2 pixels per side is also subtracted, besides the text margins; a box 100 wide with
    // a 1-pixel frame and no margins leaves 100 - 2 - 4 = 94.
    return box->width() - 2 * frame - 2 * 2 - margins.left() - margins.right();
}

} // namespace

// Each test builds its own Editor from the sample database, so no state carries over between tests
// except what the editor itself keeps when it closes.
class MenuWindowTest : public QObject {
    Q_OBJECT

private slots:
    void menuTreeIsInOrderWithCaptionsAndShortcuts()
    {
        Editor e(sampleDatabase());
        const QList<QAction*> bar = e.window->menuBar()->actions();
        // Extra menus after the three expected ones are allowed; only the first three positions
        // are checked.
        QVERIFY(bar.size() >= int(menuTree().size()));
        for (std::size_t m = 0; m < menuTree().size(); ++m) {
            const Menu& expected = menuTree()[m];
            QMenu* menu = bar[qsizetype(m)]->menu();
            QVERIFY(menu);
            QCOMPARE(menu->objectName(), QLatin1String(expected.name));
            QCOMPARE(menu->title(), QLatin1String(expected.caption));
            // The fixed items keep their order; the commands the editor adds come in groups of
            // their own, each opened by its separator and closed by the next one or the menu's end.
            const QList<QAction*> items = menu->actions();
            // Index of the next expected item; an action whose name matches it consumes it, and
            // any other action counts as one the editor added.
            std::size_t next = 0;
            bool inAddedGroup = false;
            for (qsizetype i = 0; i < items.size(); ++i) {
                QAction* action = items[i];
                // A fixed item found out of order is treated as added and leaves next behind, so
                // the final check names the item that was never found.
                if (next < expected.items.size() && action->objectName() == QLatin1String(expected.items[next].name)) {
                    const MenuItem& item = expected.items[next++];
                    const bool separator = qstrcmp(item.caption, "-") == 0;
                    QCOMPARE(action->isSeparator(), separator);
                    // A fixed item right after an added group must be a separator closing it:
                    // fixed Find Next, added separator, added command, then the fixed separator
                    // passes, while a fixed Delete Game there would fail with its own name.
                    QVERIFY2(!inAddedGroup || separator, item.name);
                    inAddedGroup = false;
                    if (separator)
                        continue;
                    QCOMPARE(action->text(), QLatin1String(item.caption));
                    QCOMPARE(action->shortcut(), QKeySequence(QLatin1String(item.shortcut)));
                    QVERIFY2(action->isVisible(), item.name);
                    continue;
                }
                // An added action must open its group with a separator, unless a group is already
                // open.
                QVERIFY2(inAddedGroup || action->isSeparator(), qPrintable(action->objectName()));
                inAddedGroup = true;
            }
            // On failure the message names the first expected item not found; when all were found
            // the message is empty.
            QVERIFY2(next == expected.items.size(), next < expected.items.size() ? expected.items[next].name : "");
        }
        // Exit closes the File menu, whatever the editor adds to it.
        QCOMPARE(e.get<QMenu>("mnuFile")->actions().constLast()->objectName(), QStringLiteral("mnuFileExit"));
    }

    void everyItemReachesItsCommand_data()
    {
        QTest::addColumn<QString>("name");
        for (const Menu& menu : menuTree()) {
            for (const MenuItem& item : menu.items) {
                // The row's name is the item's object name, which the test function also uses to
                // find the action and its probe.
                if (qstrcmp(item.caption, "-") != 0)
                    QTest::newRow(item.name) << QString::fromLatin1(item.name);
            }
        }
    }

    void everyItemReachesItsCommand()
    {
        QFETCH(QString, name);
        // A fresh editor for each row, so every probe starts from the sample database, unmodified,
        // with the first game selected.
        Editor e(sampleDatabase());
        QVERIFY(prepare(e));
        auto* action = e.window->findChild<QAction*>(name);
        QVERIFY(action);
        // A disabled item would ignore both the shortcut and trigger, so this is checked before
        // the probe runs.
        QVERIFY2(action->isEnabled(), qPrintable(name));
        probes().at(name)(e, action);
    }

    void creditsLabelOpensTheAuthorsPage()
    {
        Editor e(sampleDatabase());
        auto* credits = e.get<QLabel>("lblCredits");
        // The tooltip shows the bare address from the links table, without the added slash.
        QCOMPARE(credits->toolTip(), zam::links::webLink(u"lblCredits")->address);
        UrlCatcher urls;
        QTest::mouseClick(credits, Qt::LeftButton);
        QCOMPARE(urls.opened, QList<QUrl>({ zam::links::webLinkUrl(u"lblCredits") }));
        // The opened address carries the trailing slash that the links table adds to the About
        // address.
        QVERIFY(urls.opened[0].toString().endsWith(QLatin1Char('/')));
        QVERIFY(!e.window->isModified());
    }

    void gameInfoWithoutGameAsksForOne()
    {
        // No prepare here, so no game is selected when the item is triggered.
        Editor e(sampleDatabase());
        UrlCatcher urls;
        ModalWatch watch;
        triggerAction(e.window.get(), "mnuGameInfo");
        QCOMPARE(watch.seen().size(), std::size_t(1));
        // An information box, titled with the editor's caption, asks for a game, and no address is
        // opened.
        QCOMPARE(watch.seen()[0].text, QStringLiteral("Select a game."));
        QCOMPARE(watch.seen()[0].icon, QMessageBox::Information);
        QCOMPARE(watch.seen()[0].title, formZAMEditor::caption());
        QVERIFY(urls.opened.isEmpty());
    }

    void captionsAndTooltipsOfTheFields()
    {
        Editor e(sampleDatabase());
        const std::pair<const char*, const char*> captions[] = {
            { "frmGames", "Game" },
            { "frmCheats", "Cheats" },
            { "frmCheat", "Cheat" },
            { "lblGameName", "Game:" },
            { "lblID", "ID:" },
            { "lblDescription", "Description:" },
            { "lblCodes", "Game Shark Codes" },
            { "lblExtensions", "Code Extensions" },
            { "lblComments", "Comments:" },
            { "chkExtensions", "Only" },
            { "chkJoker", "Joker Command" },
            { "optJoker0", "Normal" },
            { "optJoker1", "Reversed" },
            { "opGameList0", "NTSC" },
            { "opGameList1", "PAL" },
            { "opGameList2", "JAP" },
            { "opGameList3", "All" },
            { "btnFind", "Fi&nd" },
            { "btnAdd", "&Add" },
            { "btnUpdate", "&Update" },
            { "btnRemove", "&Remove" },
        };
        for (const auto& [name, caption] : captions) {
            QWidget* widget = e.get<QWidget>(name);
            QString text;
            // The text is taken by widget kind; a widget of none of the three kinds leaves it
            // empty, which fails the comparison.
            if (auto* box = qobject_cast<QGroupBox*>(widget))
                text = box->title();
            else if (auto* label = qobject_cast<QLabel*>(widget))
                text = label->text();
            else if (auto* button = qobject_cast<QAbstractButton*>(widget))
                text = button->text();
            // Compared raw, so mnemonic ampersands such as "Fi&nd" are part of the expected
            // caption.
            QCOMPARE(text, QLatin1String(caption));
        }
        QCOMPARE(e.get<QWidget>("txtID")->toolTip(),
            QStringLiteral("Format: Szxx-00000 where z=L or C and xx=ES for PAL, US for NTSC and PS for JAP"));
        QCOMPARE(e.get<QWidget>("txtDescription")->toolTip(),
            QStringLiteral("Use \\ to separate levels on cheat description"));
        QCOMPARE(
            e.get<QWidget>("txtExtensions")->toolTip(), QStringLiteral("Use: ?000-000 for Range or $000 description"));
        // The picture comes from the resources, so an empty pixmap means they were not linked in.
        QVERIFY(!e.get<QLabel>("Image1")->pixmap().isNull());
    }

    void nothingIsCutAtTheSmallestSize()
    {
        Editor e(sampleDatabase());
        e.window->show();
        // The resize is clamped to the minimum size, which the wait below expects to equal
        // minimumSizeHint.
        e.window->resize(1, 1);
        QVERIFY(QTest::qWaitFor([&] { return e.window->size() == e.window->minimumSizeHint(); }));
        // At 200% a screen 1600 pixels wide holds the window.
        QVERIFY2(e.window->width() <= 800, qPrintable(QString::number(e.window->width())));
        QVERIFY(e.window->height() < 700);

        auto* central = e.window->centralWidget();
        for (QLabel* label : central->findChildren<QLabel*>()) {
            // Hidden labels are skipped, but every button and group box is checked, visible or
            // not.
            if (label->isVisibleTo(e.window.get()))
                QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->objectName()));
        }
        for (QAbstractButton* button : central->findChildren<QAbstractButton*>())
            QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->objectName()));
        for (QGroupBox* frame : central->findChildren<QGroupBox*>())
            QVERIFY2(frame->width() >= frame->minimumSizeHint().width(), qPrintable(frame->objectName()));

        auto* id = e.get<QLineEdit>("txtID");
        // A typical id such as "SLUS-00000" must fit inside the ID box's text area as computed by
        // textRoom.
        QVERIFY(textRoom(id) >= id->fontMetrics().horizontalAdvance(QStringLiteral("SLUS-00000")));
        // A whole code line stays in view next to the vertical scroll bar.
        for (const char* name : { "txtCodes", "txtExtensions" }) {
            auto* box = e.get<QPlainTextEdit>(name);
            // What the user sees, not the font's own flag, which some font sets leave unset.
            const QFontMetrics metrics(box->font());
            // Equal advances of 'i' and 'W' show the font is monospaced in practice, so columns of
            // codes line up.
            QVERIFY2(metrics.horizontalAdvance(QLatin1Char('i')) == metrics.horizontalAdvance(QLatin1Char('W')), name);
            // The text width left once both document margins and a vertical scroll bar are taken
            // off the viewport.
            const int room = box->viewport()->width() - 2 * int(box->document()->documentMargin())
                - box->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, box);
            // A whole code line of eight digits, a blank and four digits must fit in that room.
            QVERIFY2(room >= QFontMetrics(box->font()).horizontalAdvance(QStringLiteral("80012345 03E7")), name);
        }
    }

    void coloursKeepTheirMeaningAndStayReadable_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light palette") << false;
        QTest::newRow("dark palette") << true;
    }

    void coloursKeepTheirMeaningAndStayReadable()
    {
        QFETCH(bool, dark);
        // The palette is application-wide, so the one in force before is kept for restoring.
        const QPalette before = QApplication::palette();
        if (dark) {
            QPalette palette;
            const QColor window(53, 53, 53);
            const QColor base(35, 35, 35);
            for (auto [role, colour] :
                { std::pair { QPalette::Window, window }, { QPalette::Base, base }, { QPalette::AlternateBase, window },
                    { QPalette::Button, window }, { QPalette::WindowText, QColor(Qt::white) },
                    { QPalette::Text, QColor(Qt::white) }, { QPalette::ButtonText, QColor(Qt::white) } })
                palette.setColor(role, colour);
            QApplication::setPalette(palette);
        }
        // Restores the palette on every exit, including the early return of a failed QVERIFY, so
        // the dark palette never leaks into later tests.
        struct Restore {
            QPalette palette;
            ~Restore() { QApplication::setPalette(palette); }
        } restore { before };

        Editor e(sampleDatabase());
        QVERIFY(prepare(e));
        // The hue says what it means; the contrast to the background behind it lets it be read.
        const auto check = [](const QColor& colour, const QColor& behind, int hue, const char* what) {
            // Hue within 10 degrees of the expected one; hslHue gives -1 for greys, so an
            // uncoloured text fails, and a red must lie between 0 and 10, since 350 is 350 away
            // from 0.
            QVERIFY2(qAbs(colour.hslHue() - hue) <= 10, qPrintable(QString::fromLatin1(what) + colour.name()));
            // 4.5 is the least contrast accepted for normal text.
            QVERIFY2(contrast(colour, behind) >= 4.5, qPrintable(QString::fromLatin1(what) + colour.name()));
        };
        auto* find = e.get<QLineEdit>("txtFind");
        // Typing in the find box selects the first matching game; the text must then be blue (hue
        // 240) against the box's background.
        QTest::keyClicks(find, QStringLiteral("Turbo"));
        QCOMPARE(e.list("lstGames").currentText(), QStringLiteral("Turbo Kart Mayhem"));
        check(find->palette().color(QPalette::Text), find->palette().color(QPalette::Base), 240, "found ");
        // The box now holds "Turbozzz", which matches no game: no row is selected and the text
        // turns red (hue 0).
        QTest::keyClicks(find, QStringLiteral("zzz"));
        QCOMPARE(e.list("lstGames").currentRow(), -1);
        check(find->palette().color(QPalette::Text), find->palette().color(QPalette::Base), 0, "not found ");

        auto* add = e.get<QPushButton>("btnAdd");
        // Clicking Add turns the button into Save; its green face (hue 120) is checked against its
        // own text colour.
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(add->text(), QStringLiteral("&Save"));
        check(add->palette().color(QPalette::Button), add->palette().color(QPalette::ButtonText), 120, "save ");
    }

    void listsAndCodeBoxesGrowWithTheWindow()
    {
        Editor e(sampleDatabase());
        e.window->show();
        e.window->resize(1, 1);
        // Starting from the minimum size makes sure every growing widget has room left to grow.
        QVERIFY(QTest::qWaitFor([&] { return e.window->size() == e.window->minimumSizeHint(); }));
        const char* growing[] = { "lstGames", "lstCheats", "txtCodes", "txtExtensions" };
        std::map<std::string, QSize> small;
        for (const char* name : growing)
            small[name] = e.get<QWidget>(name)->size();
        // Grown by 300 by 200; the layout runs later, so the wait below holds until the game list
        // has grown.
        e.window->resize(e.window->size() + QSize(300, 200));
        QVERIFY(QTest::qWaitFor([&] { return e.get<QWidget>("lstGames")->height() > small["lstGames"].height(); }));
        for (const char* name : growing) {
            const QSize now = e.get<QWidget>(name)->size();
            // Each of the four must have grown both wider and taller.
            QVERIFY2(now.width() > small[name].width() && now.height() > small[name].height(), name);
        }
    }

    void tabWalksTheWindowInReadingOrder()
    {
        Editor e(sampleDatabase());
        QVERIFY(prepare(e));
        // Row 1 is chosen so both code boxes and the options that depend on its codes are shown.
        e.list("lstCheats").setCurrentRow(1); // "Select Kart": codes with a wild card
        // The walk starts at the find box and must come back to it after 15 tabs, so the 14 stops
        // between form the whole cycle.
        e.get<QWidget>("txtFind")->setFocus(Qt::TabFocusReason);
        QStringList walked;
        for (int i = 0; i < 15; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << QApplication::focusWidget()->objectName();
        }
        // The locked title and id boxes, the joker options and the fix button (no line of this cheat
        // can be fixed) are skipped; of the region options only the checked one is a stop.
        const QStringList expected
            = { QStringLiteral("btnFind"), QStringLiteral("lstGames"), QStringLiteral("lstCheats"),
                  QStringLiteral("btnAdd"), QStringLiteral("btnUpdate"), QStringLiteral("btnRemove"),
                  QStringLiteral("txtDescription"), QStringLiteral("txtCodes"), QStringLiteral("chkExtensions"),
                  QStringLiteral("txtExtensions"), QStringLiteral("txtCodeMeaning"), QStringLiteral("chkJoker"),
                  QStringLiteral("txtComments"), QStringLiteral("opGameList3"), QStringLiteral("txtFind") };
        QCOMPARE(walked, expected);
    }

    // A screen reader names every box and list, each caption leads the Alt key to its field, and
    // no two Alt letters of the window's menu bar and controls are the same.
    void fieldsAreNamedForScreenReadersAndMnemonics()
    {
        Editor e(sampleDatabase());
        const std::pair<const char*, const char*> buddies[] = {
            { "lblGameName", "txtGameName" },
            { "lblID", "txtID" },
            { "lblDescription", "txtDescription" },
            { "lblCodes", "txtCodes" },
            { "lblExtensions", "txtExtensions" },
            { "lblCodeMeaning", "txtCodeMeaning" },
            { "lblComments", "txtComments" },
        };
        // Each caption's buddy is the field it names, so its Alt letter moves the focus there.
        for (const auto& [label, field] : buddies)
            QCOMPARE(e.get<QLabel>(label)->buddy(), e.get<QWidget>(field));

        // The boxes, the lists and the option buttons: every control that shows no caption of its
        // own or one that says little alone ("Only", "Normal").
        QList<QWidget*> named;
        // findChildren includes hidden widgets, so controls of pages not on screen are checked as
        // well.
        for (QWidget* widget : e.window->findChildren<QWidget*>()) {
            if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget)
                || qobject_cast<QAbstractItemView*>(widget) || qobject_cast<QRadioButton*>(widget))
                named << widget;
        }
        // Makes sure the filter reached controls of each kind, some of them not visible at first.
        for (const char* name : { "txtFind", "lstIDs", "optJoker1", "txtSearchAll", "lstCheckResults" })
            QVERIFY(named.contains(e.get<QWidget>(name)));
        for (QWidget* widget : named)
            QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(widget->objectName()));

        QStringList captions;
        for (QAction* menu : e.window->menuBar()->actions())
            captions << menu->text();
        // Menu bar titles, labels and buttons; items inside the menus are not collected.
        for (QLabel* label : e.window->findChildren<QLabel*>())
            captions << label->text();
        for (QAbstractButton* button : e.window->findChildren<QAbstractButton*>())
            captions << button->text();
        QMap<QChar, QString> letters;
        for (const QString& caption : captions) {
            // The letter after the first ampersand that is followed by another ampersand-free
            // character; captions without one are skipped.
            const qsizetype amp = caption.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
            if (amp < 0)
                continue;
            // Lowercased, so "&F" and "&f" clash.
            const QChar letter = caption.at(amp + 1).toLower();
            // The message names both captions that share the letter.
            QVERIFY2(!letters.contains(letter), qPrintable(letters.value(letter) + QStringLiteral(" / ") + caption));
            letters.insert(letter, caption);
        }
        // File, Edit, Help, Find, Add, Update, Remove, Split into Bytes, Check Again
        QCOMPARE(letters.size(), 9);
    }

    // A list without a current row shows no item frame, and a code box only a thin cursor, when
    // they take the focus: their frame must change.
    void focusIsVisibleOnListsAndCodeBoxes()
    {
        Editor e(sampleDatabase());
        QVERIFY(prepare(e));
        // Only the edge is compared: the inside of a focused code box holds a cursor.
        const auto edge = [](QWidget* widget) {
            const QImage image = widget->grab().toImage();
            // The top row and left column of the widget's own picture.
            return QList<QImage>({ image.copy(0, 0, image.width(), 1), image.copy(0, 0, 1, image.height()) });
        };
        const auto changesWithFocus = [&](const char* name) {
            auto* widget = e.get<QWidget>(name);
            // Focus goes elsewhere first, so the first picture shows the widget without focus.
            e.get<QWidget>("txtFind")->setFocus(Qt::TabFocusReason);
            const QList<QImage> before = edge(widget);
            widget->setFocus(Qt::TabFocusReason);
            return widget->hasFocus() && edge(widget) != before;
        };
        // No current row, so no item frame can stand in for a focus frame.
        e.list("lstGames").setCurrentRow(-1);
        QVERIFY(changesWithFocus("lstGames"));
        e.list("lstGames").setCurrentRow(0);
        e.list("lstCheats").setCurrentRow(1); // codes with a wild card: both code boxes open
        for (const char* name : { "lstCheats", "txtCodes", "txtExtensions" })
            QVERIFY2(changesWithFocus(name), name);
    }

    void titleNamesTheFileAndMarksUnsavedChanges()
    {
        Editor e(sampleDatabase());
        settle();
        // "[*]" is Qt's placeholder, shown as an asterisk only while the window is marked
        // modified.
        const QString title = formZAMEditor::caption() + QStringLiteral(" - codelist.inf[*]");
        QCOMPARE(e.window->windowTitle(), title);
        QVERIFY(!e.window->isWindowModified());

        e.list("lstGames").setCurrentRow(0);
        {
            ModalWatch watch({ ModalWatch::button(QMessageBox::Yes) });
            triggerAction(e.window.get(), "mnuEditDelete");
        }
        // The modified mark is updated from the event loop, so settle runs before each look.
        settle();
        QVERIFY(e.window->isWindowModified());

        triggerAction(e.window.get(), "mnuFileSave");
        settle();
        QVERIFY(!e.window->isWindowModified());

        const QString other = e.dir.filePath(QStringLiteral("other.inf"));
        QVERIFY(writeFile(other, kOtherDatabase));
        // Answers the file dialog with the new database; the title then names the new file.
        ModalWatch open({ ModalWatch::file(other) });
        triggerAction(e.window.get(), "mnuFileOpen");
        settle();
        QCOMPARE(e.window->windowTitle(), formZAMEditor::caption() + QStringLiteral(" - other.inf[*]"));
    }

    void windowRemembersItsPlace()
    {
        // A place well inside a usual screen, so the window manager should keep it unchanged.
        const QRect place(QPoint(40, 30), QSize(1020, 680));
        {
            Editor e(sampleDatabase());
            e.window->setGeometry(place);
            QVERIFY(QTest::qWaitFor([&] { return e.window->geometry() == place; }));
            // The place is expected to be kept when the window closes.
            QVERIFY(e.window->close());
        }
        Editor again(sampleDatabase());
        // A new editor made after the first is gone opens at the same geometry.
        QCOMPARE(again.window->geometry(), place);
    }
};

ZAM_UI_TEST_MAIN(MenuWindowTest)
#include "MenuWindowTest.moc"
