// The file dialogs as a user drives them: the folder they start in, the name typed into the focused
// name box and Enter, and the files that a filter lets the dialog list.
#include "UiTestSupport.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>

using namespace zamtest;

namespace {

// The names of the files that the dialog's list shows now.
QStringList listedFiles(QFileDialog* dialog)
{
    auto* view = child<QListView>(dialog, "listView");
    const QAbstractItemModel* model = view->model();
    QStringList names;
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
        names << model->index(row, 0, view->rootIndex()).data().toString();
    names.sort();
    return names;
}

QString canonical(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

// What a file dialog showed when it opened.
struct DialogSeen {
    QString title;
    QString folder;
    QString name; // the text of the name box
    bool shown = false;
};

// Notes what the next file dialog shows, then cancels it.
std::shared_ptr<DialogSeen> noteAndCancel()
{
    auto seen = std::make_shared<DialogSeen>();
    whenModal([seen](QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            seen->shown = true;
            seen->title = dialog->windowTitle();
            seen->folder = canonical(dialog->directory().absolutePath());
            if (auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                seen->name = box->text();
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
    return seen;
}

// The dialog's name box with the keyboard focus, where the user types.
QLineEdit* focusNameBox(QFileDialog* dialog)
{
    auto* box = child<QLineEdit>(dialog, "fileNameEdit");
    QApplication::setActiveWindow(dialog);
    box->setFocus(Qt::OtherFocusReason);
    (void)QTest::qWaitFor([box] { return box->hasFocus(); });
    return box;
}

// What typing a name and Enter led to: whether the name box had the focus when Enter was pressed,
// and the question asked from inside the dialog (answered Yes).
struct Typed {
    bool focused = false;
    std::shared_ptr<BoxSeen> question;
};

// Selects the name box's text, types `name` over it (an empty one keeps the proposed name) and
// presses Enter, as a user does.
std::shared_ptr<Typed> typeNameAndEnter(const QString& name)
{
    auto typed = std::make_shared<Typed>();
    whenModal([typed, name](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        auto* box = focusNameBox(dialog);
        if (!name.isEmpty()) {
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, name);
        }
        typed->focused = box->hasFocus();
        typed->question = answerBox(QMessageBox::Yes);
        QTest::keyClick(box, Qt::Key_Return);
        // A dialog still open after Enter is a fault of its own; it must not block the test.
        if (dialog->isVisible())
            dialog->reject();
    });
    return typed;
}

const QByteArray kOther = QByteArrayLiteral("#Other Game#SLUS-00009\r\n\"Delta\r\n80000004 0004\r\n.end\r\n");

// An editor on other.inf in a folder of its own, away from the application directory.
struct Elsewhere {
    Elsewhere()
        : editor(QByteArray(), false)
        , path(folder.filePath(QStringLiteral("other.inf")))
    {
        writeFile(path, kOther);
        editor.window->setDatabasePath(path);
        editor.window->Form_Load();
    }

    Editor editor;
    QTemporaryDir folder;
    QString path;
};

} // namespace

class FileDialogWindowTest : public QObject {
    Q_OBJECT

private slots:
    void webPagesFilterListsThePages();
    void mergeFilterListsTheCheatFiles();
    void typedNameWithoutExtensionGetsItBeforeTheQuestion_data();
    void typedNameWithoutExtensionGetsItBeforeTheQuestion();
    void dialogsStartInTheOpenDatabasesFolder_data();
    void dialogsStartInTheOpenDatabasesFolder();
    void saveAsAndEnterRewritesTheOpenFile();
    void withNothingOpenDialogsStartInTheProgramsFolder();
};

namespace {

// What a file dialog offers: its filters, every file of the folder, and the files its first filter
// lists.
struct FilterView {
    QStringList filters, everyFile, first;
};

FilterView viewFilters(const Editor& e, const char* action, int files)
{
    FilterView view;
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        view.filters = dialog->nameFilters();
        // All files first, so that the folder is known to be read when the first filter's are counted.
        dialog->selectNameFilter(view.filters.constLast());
        (void)QTest::qWaitFor([&] { return listedFiles(dialog).size() == files; });
        view.everyFile = listedFiles(dialog);
        dialog->selectNameFilter(view.filters.value(0));
        (void)QTest::qWaitFor([&] { return listedFiles(dialog) != view.everyFile; });
        view.first = listedFiles(dialog);
        dialog->reject();
    });
    triggerAction(e.window.get(), action);
    return view;
}

} // namespace

void FileDialogWindowTest::webPagesFilterListsThePages()
{
    Editor e(kTwoGamesThreeCheats);
    for (const char* name : { "page.htm", "page.html", "page.shtml", "shop.asp", "notes.txt", "codes.cht" })
        QVERIFY(writeFile(e.dir.filePath(QLatin1String(name)), "<html></html>"));

    const FilterView view = viewFilters(e, "mnuFileImport", 7);
    QCOMPARE(view.filters,
        (QStringList { QStringLiteral("Web Pages (*.htm* *.?htm* *.asp)"), QStringLiteral("All files (*.*)") }));
    QCOMPARE(view.everyFile.size(), 7);
    QCOMPARE(view.first,
        (QStringList { QStringLiteral("page.htm"), QStringLiteral("page.html"), QStringLiteral("page.shtml"),
            QStringLiteral("shop.asp") }));
}

// Merge Database lists every kind of file it reads under its first filter, and nothing else.
void FileDialogWindowTest::mergeFilterListsTheCheatFiles()
{
    Editor e(kTwoGamesThreeCheats);
    for (const char* name : { "other.inf", "chtdb.txt", "SLUS-01193.cht", "page.htm" })
        QVERIFY(writeFile(e.dir.filePath(QLatin1String(name)), "x"));

    const FilterView view = viewFilters(e, "mnuFileMerge", 5);
    QCOMPARE(view.filters,
        (QStringList { QStringLiteral("Cheat Files (*.inf *.txt *.cht)"), QStringLiteral("Cheat Databases (*.inf)"),
            QStringLiteral("DuckStation Cheat Lists (*.txt)"),
            QStringLiteral("libretro and DuckStation Game Files (*.cht)"), QStringLiteral("All files (*.*)") }));
    QCOMPARE(view.everyFile.size(), 5);
    QVERIFY2(view.first.contains(QStringLiteral("other.inf")) && view.first.contains(QStringLiteral("chtdb.txt"))
            && view.first.contains(QStringLiteral("SLUS-01193.cht"))
            && !view.first.contains(QStringLiteral("page.htm")),
        qPrintable(view.first.join(u' ')));
}

void FileDialogWindowTest::typedNameWithoutExtensionGetsItBeforeTheQuestion_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("exists");
    const auto row = [](const char* name, const char* typed, const char* written, bool exists) {
        QTest::newRow(name) << QString::fromLatin1(typed) << QString::fromLatin1(written) << exists;
    };
    row("new file", "mycopy", "mycopy.inf", false);
    row("file there", "mycopy", "mycopy.inf", true);
    row("own extension", "mycopy.txt", "mycopy.txt", false);
}

void FileDialogWindowTest::typedNameWithoutExtensionGetsItBeforeTheQuestion()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(bool, exists);

    Editor e(kTwoGamesThreeCheats);
    const QString target = e.dir.filePath(written);
    if (exists)
        QVERIFY(writeFile(target, kOther));

    auto typing = typeNameAndEnter(typed);
    triggerAction(e.window.get(), "mnuFileSaveAs");

    QVERIFY(typing->focused);
    QVERIFY(typing->question && typing->question->shown);
    // The question names the file that is written, whether it asks to create or to replace it.
    QVERIFY2(typing->question->text.contains(exists ? written : QDir::toNativeSeparators(target)),
        qPrintable(typing->question->text));
    QCOMPARE(readFile(target), kTwoGamesThreeCheats);
    QVERIFY(!QFileInfo::exists(e.dir.filePath(typed)) || typed == written);
    QCOMPARE(canonical(e.window->currentPath()), canonical(target));
}

void FileDialogWindowTest::dialogsStartInTheOpenDatabasesFolder_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");
    const auto row = [](const char* item, const char* title, const char* name) {
        QTest::newRow(item) << QString::fromLatin1(item) << QString::fromLatin1(title) << QString::fromLatin1(name);
    };
    row("mnuFileOpen", "Open Cheat Database", "");
    row("mnuFileSaveAs", "Save Cheat Database", "other.inf");
    row("mnuFileImport", "Import Codes from Web Page", "");
    row("mnuFileImportCheats", "Import Cheats", "");
    row("mnuFileImportFolder", "Import Cheat Folder", "");
    row("mnuFileExport", "Export Game", "");
    row("mnuFileMerge", "Merge Database", "");
}

void FileDialogWindowTest::dialogsStartInTheOpenDatabasesFolder()
{
    QFETCH(QString, item);
    QFETCH(QString, title);
    QFETCH(QString, name);

    const Elsewhere at;
    const Editor& e = at.editor;
    QCOMPARE(e.window->currentPath(), at.path);

    auto seen = noteAndCancel();
    triggerAction(e.window.get(), item.toLatin1().constData());

    QVERIFY(seen->shown);
    QCOMPARE(seen->title, title);
    QCOMPARE(seen->folder, canonical(at.folder.path()));
    if (!name.isEmpty())
        QCOMPARE(seen->name, name);
}

// Enter in Save As, with the proposed name untouched, writes the open file again, not a copy in
// the program's folder.
void FileDialogWindowTest::saveAsAndEnterRewritesTheOpenFile()
{
    const Elsewhere at;
    const Editor& e = at.editor;
    const QString& other = at.path;
    e.list("lstGames").setCurrentRow(0);
    {
        ModalWatch watch({ ModalWatch::button(QMessageBox::Yes) });
        triggerAction(e.window.get(), "mnuEditDelete");
    }
    QVERIFY(e.window->isModified());

    auto typing = typeNameAndEnter(QString());
    triggerAction(e.window.get(), "mnuFileSaveAs");

    QVERIFY(typing->focused);
    QVERIFY(typing->question && typing->question->shown);
    QVERIFY2(typing->question->text.contains(QStringLiteral("other.inf")), qPrintable(typing->question->text));
    QVERIFY(!e.window->isModified());
    QCOMPARE(readFile(other), flatText(e));
    QVERIFY(!readFile(other).contains("#Other Game#"));
    QCOMPARE(QDir(e.dir.path()).entryList(QDir::Files), QStringList());
}

void FileDialogWindowTest::withNothingOpenDialogsStartInTheProgramsFolder()
{
    Editor e(QByteArray(), false);
    auto atStart = noteAndCancel();
    e.window->Form_Load();
    QVERIFY(atStart->shown);
    QCOMPARE(atStart->title, QStringLiteral("Open Cheat Database"));
    QCOMPARE(atStart->folder, canonical(e.dir.path()));
    QVERIFY(e.window->currentPath().isEmpty());

    auto saveAs = noteAndCancel();
    triggerAction(e.window.get(), "mnuFileSaveAs");
    QVERIFY(saveAs->shown);
    QCOMPARE(saveAs->folder, canonical(e.dir.path()));
    QCOMPARE(saveAs->name, QStringLiteral("codelist.inf"));
}

ZAM_UI_TEST_MAIN(FileDialogWindowTest)
#include "FileDialogWindowTest.moc"
