// The import dialog: its controls as loaded, the two choices, the checks of Accept with their
// messages and the box that gets the focus, and the ways out (Accept, Enter, Cancel, Esc, close).
#include "UiTestSupport.h"

#include "formImportHTML.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace zamtest;

namespace {

// Reads the Active-group Base colour of one box, so choicesLockTheOtherBoxes can tell an editable
// box (application Base) from a locked one (application Button) by paint as well as by isEnabled.
QColor baseOf(const QLineEdit* box)
{
    return box->palette().color(QPalette::Active, QPalette::Base);
}
QColor editableBase()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Base);
}
QColor lockedBase()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Button);
}

// A dialog as the import shows it: loaded, then preset.
struct Dialog {
    // Loads the form and then presets it as the import would. acceptNamedGameWithCategory and
    // waysOut show what these values become: an untouched txtID gives GameID "SLUS-00000", and an
    // untouched page title gives GameTitle "Example Racer".
    Dialog()
    {
        form.presetFields(QStringLiteral("Example Racer"), QStringLiteral("Selected Game"),
            QStringLiteral("Example Racer"), QStringLiteral("SLUS-00000"));
    }
    // Looks a control up by object name through child<T> from the support header; every test uses
    // it to reach widgets by name.
    template <typename T> T* get(const char* name) { return child<T>(&form, name); }
    QLineEdit* box(const char* name) { return get<QLineEdit>(name); }
    void fill(const char* name, const QString& text) { box(name)->setText(text); }

    // Shows the dialog modally, runs `act` on it once it is up and answers the dialog's result. A box
    // that the dialog opens unexpectedly is closed and counted instead of blocking the test.
    int exec(std::function<void(formImportHTML&)> act)
    {
        // The single handler runs act on the form once the modal dialog is up, with the dialog
        // itself as the first window the watch sees.
        ModalWatch watch({ [this, act](QWidget*) { act(form); } });
        const int result = form.exec();
        // The dialog is always seen first, so the count minus one is every other box that popped
        // up during this exec. It is 0 when only the dialog appeared.
        unexpectedBoxes = int(watch.seen().size()) - 1;
        return result;
    }

    // Updated only by exec, so it describes the most recent run and stays 0 before any run.
    int unexpectedBoxes = 0;
    formImportHTML form;
};

} // namespace

// QtTest runs these private slots as test functions, and each *_data slot feeds rows to the slot
// of the same name.
class ImportDialogTest : public QObject {
    Q_OBJECT

private slots:
    void loadedControls();
    void choicesLockTheOtherBoxes();
    void tabOrder();
    void focusSelectsTheWholeText();
    void acceptPageTitle();
    void acceptNamedGameWithCategory();
    void refusedEntries_data();
    void refusedEntries();
    void waysOut_data();
    void waysOut();
};

void ImportDialogTest::loadedControls()
{
    Dialog d;
    QCOMPARE(d.form.windowTitle(), QStringLiteral("Import Game Shark Codes from HTML"));
    QVERIFY(d.form.isModal());
    QCOMPARE(d.get<QRadioButton>("optGameTitle0")->text(), QStringLiteral("Game Title:"));
    QCOMPARE(d.get<QRadioButton>("optGameTitle1")->text(), QStringLiteral("Game Title:"));
    QVERIFY(d.get<QRadioButton>("optGameTitle0")->isChecked());
    QCOMPARE(d.get<QLabel>("Label1")->text(), QStringLiteral("Category:"));
    QCOMPARE(d.get<QLabel>("Label3")->text(), QStringLiteral("ID:"));
    QVERIFY(d.get<QGroupBox>("Frame1")->title().isEmpty());
    QVERIFY(d.get<QGroupBox>("Frame1")->isAncestorOf(d.box("txtCategory")));
    QVERIFY(d.get<QGroupBox>("Frame1")->isAncestorOf(d.box("txtGameTitle1")));
    // Ten characters fits an id such as "SLUS-00000" exactly.
    QCOMPARE(d.box("txtID")->maxLength(), 10);
    QCOMPARE(d.get<QPushButton>("btnOK")->text(), QStringLiteral("Accept"));
    QVERIFY(d.get<QPushButton>("btnOK")->isDefault());
    QCOMPARE(d.get<QPushButton>("btnCancel")->text(), QStringLiteral("Cancel"));

    // Loading empties the title and the category, not the id.
    d.form.GameTitle = QStringLiteral("Old");
    // The trailing backslash matches how Accept stores a category (see "Codes\\" in
    // acceptNamedGameWithCategory).
    d.form.Category = QStringLiteral("Old\\");
    d.form.GameID = QStringLiteral("SLUS-00001");
    // Switches to the named-game choice so Form_Load has a non-default choice to reset.
    d.get<QRadioButton>("optGameTitle1")->click();
    // Called a second time by hand on an already loaded form, so the checks below show what
    // loading itself resets.
    d.form.Form_Load();
    QVERIFY(d.form.GameTitle.isEmpty());
    QVERIFY(d.form.Category.isEmpty());
    QCOMPARE(d.form.GameID, QStringLiteral("SLUS-00001"));
    QVERIFY(d.get<QRadioButton>("optGameTitle0")->isChecked());
    QVERIFY(d.box("txtGameTitle0")->isEnabled());
}

void ImportDialogTest::choicesLockTheOtherBoxes()
{
    Dialog d;
    // The two choices are expected to lock each other's boxes. txtID stays enabled under both.
    auto expectState = [&](bool pageTitle) {
        const std::pair<const char*, bool> boxes[] = { { "txtGameTitle0", pageTitle }, { "txtGameTitle1", !pageTitle },
            { "txtCategory", !pageTitle }, { "txtID", true } };
        for (const auto& [name, enabled] : boxes) {
            QVERIFY2(d.box(name)->isEnabled() == enabled, name);
            // Checks the colour as well as the enabled state. A box that was disabled but still
            // painted editable would fail here.
            QVERIFY2(baseOf(d.box(name)) == (enabled ? editableBase() : lockedBase()), name);
        }
    };
    expectState(true);
    d.get<QRadioButton>("optGameTitle1")->click();
    expectState(false);
    d.get<QRadioButton>("optGameTitle0")->click();
    expectState(true);
}

void ImportDialogTest::tabOrder()
{
    Dialog d;
    QStringList order;
    // Walks the focus chain from the page-title box and keeps only widgets that accept Tab focus,
    // so labels and the group box drop out.
    QWidget* w = d.box("txtGameTitle0");
    do {
        if (w->focusPolicy() & Qt::TabFocus)
            order << w->objectName();
        w = w->nextInFocusChain();
    } while (w != d.box("txtGameTitle0") && order.size() < 20);
    const QStringList expected = { QStringLiteral("txtGameTitle0"), QStringLiteral("txtID"),
        QStringLiteral("optGameTitle1"), QStringLiteral("txtGameTitle1"), QStringLiteral("txtCategory"),
        QStringLiteral("btnOK"), QStringLiteral("btnCancel"), QStringLiteral("optGameTitle0") };
    QCOMPARE(order, expected);
}

void ImportDialogTest::focusSelectsTheWholeText()
{
    Dialog d;
    // Choosing the named game disables txtGameTitle0, and the loop below re-enables each box so
    // that it can take focus.
    d.get<QRadioButton>("optGameTitle1")->click();
    d.form.show();
    QApplication::setActiveWindow(&d.form);
    // Focus only counts once the window is active, so the hasFocus check relies on this wait.
    QVERIFY(QTest::qWaitForWindowActive(&d.form));
    for (const char* name : { "txtGameTitle0", "txtGameTitle1", "txtCategory", "txtID" }) {
        QLineEdit* box = d.box(name);
        box->setEnabled(true);
        // Clearing any selection first proves that taking the focus is what selects the whole
        // text.
        box->deselect();
        box->setFocus(Qt::MouseFocusReason);
        QVERIFY2(box->hasFocus(), name);
        QCOMPARE(box->selectedText(), box->text());
    }
}

void ImportDialogTest::acceptPageTitle()
{
    Dialog d;
    // Worked example: "  Example Racer \t " loses its two leading spaces and its final space. The
    // tab stops the trimming, leaving "Example Racer \t".
    d.fill("txtGameTitle0", QStringLiteral("  Example Racer \t "));
    d.fill("txtID", QStringLiteral("SCES-12345"));
    const int result = d.exec([](formImportHTML& form) { child<QPushButton>(&form, "btnOK")->click(); });
    QCOMPARE(d.unexpectedBoxes, 0);
    QCOMPARE(result, int(QDialog::Accepted));
    // Only blanks are trimmed.
    QCOMPARE(d.form.GameTitle, QStringLiteral("Example Racer \t"));
    // With the page-title choice no category is stored, whatever the box holds.
    QCOMPARE(d.form.Category, QString());
    QCOMPARE(d.form.GameID, QStringLiteral("SCES-12345"));
}

void ImportDialogTest::acceptNamedGameWithCategory()
{
    Dialog d;
    d.get<QRadioButton>("optGameTitle1")->click();
    d.fill("txtGameTitle1", QStringLiteral(" Selected Game "));
    d.fill("txtCategory", QStringLiteral(" Codes "));
    // Enter takes the default button.
    const int result
        = d.exec([](formImportHTML& form) { QTest::keyClick(child<QLineEdit>(&form, "txtCategory"), Qt::Key_Return); });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(d.form.GameTitle, QStringLiteral("Selected Game"));
    // " Codes " is trimmed to "Codes" and stored with a backslash appended.
    QCOMPARE(d.form.Category, QStringLiteral("Codes\\"));
    // txtID was never filled, so the id comes from the preset.
    QCOMPARE(d.form.GameID, QStringLiteral("SLUS-00000"));
    QCOMPARE(d.box("txtGameTitle1")->text(), QStringLiteral("Selected Game"));
    QCOMPARE(d.box("txtCategory")->text(), QStringLiteral("Codes"));
}

void ImportDialogTest::refusedEntries_data()
{
    // Each row gives the radio to pick (0 page title, 1 named game), the box to fill and its text,
    // the expected message, and the box that should end up with the focus.
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    const QString noTitle = QStringLiteral("Please enter a game title.");
    const QString noRegion = QStringLiteral("The game id is invalid. It should include US, ES or PS code.");
    // The lines of this message are separated by CRLF, so the comparison must match those line
    // breaks exactly.
    const QString badFormat = QStringLiteral("The game id is invalid. It should have the format Szxx-0000.\r\n"
                                             "Where z is L or C, and xx is: \r\n"
                                             "US for NTSC (US and Canada)\r\n"
                                             "ES for PAL (Europe)\r\n"
                                             "PS for JAP (Japan)");
    QTest::newRow("page title of blanks") << 0 << "txtGameTitle0"
                                          << "   " << noTitle << "txtGameTitle0";
    QTest::newRow("named game of blanks") << 1 << "txtGameTitle1"
                                          << "  " << noTitle << "txtGameTitle1";
    QTest::newRow("no category") << 1 << "txtCategory"
                                 << " "
                                 << "Please enter a category name."
                                 << "txtCategory";
    QTest::newRow("no id") << 0 << "txtID"
                           << "   "
                           << "You should provide the id of the game."
                           << "txtID";
    QTest::newRow("no region") << 0 << "txtID"
                               << "SLXX-12345" << noRegion << "txtID";
    // Covers a fourth letter other than the region ones: the test expects the region message, not
    // the format message.
    QTest::newRow("fourth letter M") << 0 << "txtID"
                                     << "SLUM-12345" << noRegion << "txtID";
    // Lower case gets the format message, not the region one.
    QTest::newRow("lower case") << 1 << "txtID"
                                << "slus-01234" << badFormat << "txtID";
    QTest::newRow("region in the wrong place") << 0 << "txtID"
                                               << "XUS-SLUS12" << badFormat << "txtID";
}

void ImportDialogTest::refusedEntries()
{
    QFETCH(int, choice);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    Dialog d;
    d.get<QRadioButton>(choice == 0 ? "optGameTitle0" : "optGameTitle1")->click();
    // Object names are turned into Latin-1 bytes because child<T> takes a C string.
    d.fill(box.toLatin1().constData(), text);
    d.form.show();
    QApplication::setActiveWindow(&d.form);
    QVERIFY(QTest::qWaitForWindowActive(&d.form));
    {
        // Answers the expected message box with Ok so the click below returns instead of blocking.
        ModalWatch watch({ ModalWatch::button(QMessageBox::Ok) });
        d.get<QPushButton>("btnOK")->click();
        // Exactly one box must appear, and only a QMessageBox with the dialog's title, the row's
        // text and the Information icon passes.
        QCOMPARE(watch.seen().size(), std::size_t(1));
        QCOMPARE(watch.seen()[0].className, QStringLiteral("QMessageBox"));
        QCOMPARE(watch.seen()[0].title, QStringLiteral("Import Game Shark Codes from HTML"));
        QCOMPARE(watch.seen()[0].text, message);
        QCOMPARE(watch.seen()[0].icon, QMessageBox::Information);
    }
    QVERIFY(d.form.isVisible());
    // A result of 0 with the dialog still visible means the refused Accept neither accepted nor
    // closed it.
    QCOMPARE(d.form.result(), 0);
    QCOMPARE(d.form.focusWidget(), d.box(focus.toLatin1().constData()));
    // Checked boxes get their trimmed text back.
    if (box != QLatin1String("txtGameTitle0"))
        QCOMPARE(d.box(box.toLatin1().constData())->text(), text.trimmed());
    // The preset id sits in txtID, yet GameID stays empty: a refused Accept stores no id.
    QVERIFY(d.form.GameID.isEmpty());
}

void ImportDialogTest::waysOut_data()
{
    // Way 0 clicks Cancel, 1 presses Esc on the form, and 2 calls close().
    QTest::addColumn<int>("way");
    QTest::newRow("Cancel") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("close button") << 2;
}

// Every way out but Accept hands back empty fields, whatever an earlier Accept left in them.
void ImportDialogTest::waysOut()
{
    QFETCH(int, way);
    Dialog d;
    // A first accepted run leaves non-empty fields behind, so the emptiness checked below must
    // come from the second run.
    QCOMPARE(d.exec([](formImportHTML& form) { child<QPushButton>(&form, "btnOK")->click(); }), int(QDialog::Accepted));
    QCOMPARE(d.form.GameTitle, QStringLiteral("Example Racer"));

    // The same dialog object is shown a second time, leaving by the row's way.
    const int result = d.exec([way](formImportHTML& form) {
        if (way == 0)
            child<QPushButton>(&form, "btnCancel")->click();
        else if (way == 1)
            QTest::keyClick(&form, Qt::Key_Escape);
        else
            form.close();
    });
    QCOMPARE(d.unexpectedBoxes, 0);
    QCOMPARE(result, int(QDialog::Rejected));
    // Every way out must also hide the dialog, not just set the result.
    QVERIFY(!d.form.isVisible());
    QVERIFY(d.form.GameTitle.isEmpty());
    QVERIFY(d.form.Category.isEmpty());
    QVERIFY(d.form.GameID.isEmpty());
}

ZAM_UI_TEST_MAIN(ImportDialogTest)

#include "ImportDialogTest.moc"
