// Window tests of files that cannot be read as files: a pipe, a folder, a file without read
// permission. Each is refused with a message that names it and says why, and a pipe is never
// opened (opening one waits for a writer for good).
#include "UiTestSupport.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zamtest;

namespace {

// A named pipe, and a watcher that sees whether anyone opens it for reading: a writer can open
// a pipe without waiting only while it has a reader. The watcher closes at once, so that an
// editor that did open the pipe reads an empty file instead of hanging the test.
class Pipe {
public:
    explicit Pipe(const QString& path)
        : m_path(path)
    {
        m_made = ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
        m_watcher = std::thread([this] {
            const QByteArray name = QFile::encodeName(m_path);
            while (!m_stop) {
                const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    m_opened = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~Pipe()
    {
        m_stop = true;
        m_watcher.join();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    bool made() const { return m_made; }
    bool openedForReading() const { return m_opened; }

private:
    QString m_path;
    bool m_made = false;
    std::atomic<bool> m_stop { false };
    std::atomic<bool> m_opened { false };
    std::thread m_watcher;
};

// Types the file's name into the file dialog's focused name box and presses Enter, as a user
// does in the folder where the dialog opens (the file's own folder here).
ModalWatch::Answer typeName(const QString& path)
{
    return [path](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        auto* nameBox = dialog ? qobject_cast<QLineEdit*>(dialog->focusWidget()) : nullptr;
        if (!nameBox || dialog->directory() != QFileInfo(path).absoluteDir()) {
            modal->close();
            return;
        }
        QTest::keyClicks(nameBox, QFileInfo(path).fileName());
        QTest::keyClick(nameBox, Qt::Key_Return);
    };
}

QString refusal(const QString& path, const QString& reason)
{
    return QDir::toNativeSeparators(path) + QStringLiteral("\r\ncouldn't be read.\r\n") + reason;
}

const QString kNotAFile = QStringLiteral("Not a regular file (a pipe, a device or a socket).");

bool runningAsRoot()
{
    return ::geteuid() == 0;
}

} // namespace

class UnreadableFileWindowTest : public QObject {
    Q_OBJECT

private slots:
    void refusedWhereAFileIsChosen_data();
    void refusedWhereAFileIsChosen();
    void refusedAtStart_data();
    void refusedAtStart();
};

// Open, Import Cheats and the web page import each read the file chosen in their dialog.
void UnreadableFileWindowTest::refusedWhereAFileIsChosen_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("pipe"); // else a file without read permission
    QTest::newRow("Open, a pipe") << "mnuFileOpen"
                                  << "pipe.inf" << true;
    QTest::newRow("Import Cheats, a pipe") << "mnuFileImportCheats"
                                           << "chtdb.txt" << true;
    QTest::newRow("web page, a pipe") << "mnuFileImport"
                                      << "codes.htm" << true;
    QTest::newRow("Open, no read permission") << "mnuFileOpen"
                                              << "locked.inf" << false;
    QTest::newRow("Import Cheats, no read permission") << "mnuFileImportCheats"
                                                       << "locked.txt" << false;
    QTest::newRow("web page, no read permission") << "mnuFileImport"
                                                  << "locked.htm" << false;
}

void UnreadableFileWindowTest::refusedWhereAFileIsChosen()
{
    QFETCH(QString, action);
    QFETCH(QString, name);
    QFETCH(bool, pipe);
    if (!pipe && runningAsRoot())
        QSKIP("root reads a file without read permission");

    Editor e(kTwoGamesThreeCheats);
    e.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(e.window.get()));
    const QString path = e.dir.filePath(name);
    std::optional<Pipe> fifo;
    if (pipe) {
        fifo.emplace(path);
        QVERIFY(fifo->made());
    } else {
        QVERIFY(writeFile(path, kTwoGamesThreeCheats));
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    }

    ModalWatch watch({ typeName(path), ModalWatch::button(QMessageBox::Ok) });
    triggerAction(e.window.get(), action.toLatin1().constData());
    QCOMPARE(int(watch.seen().size()), 2);
    QCOMPARE(watch.seen()[0].className, QStringLiteral("QFileDialog"));
    const auto& box = watch.seen()[1];
    QCOMPARE(box.text, refusal(path, pipe ? kNotAFile : QStringLiteral("Permission denied.")));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.title, formZAMEditor::caption());
    if (fifo)
        QVERIFY(!fifo->openedForReading());
    // Nothing changed: the same file, the same text, the window still works.
    QCOMPARE(e.window->currentPath(), e.path());
    QCOMPARE(flatText(e), kTwoGamesThreeCheats);
    QVERIFY(!e.window->isModified());
    QCOMPARE(e.list("lstGames").count(), 2);
}

// The database named on the command line (or codelist.inf itself) is no file that can be read:
// the user is told why instead of finding an empty window, or an open dialog that does not say
// what was wrong with the file.
void UnreadableFileWindowTest::refusedAtStart_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a pipe") << "pipe";
    QTest::newRow("no read permission") << "locked";
}

void UnreadableFileWindowTest::refusedAtStart()
{
    QFETCH(QString, kind);
    if (kind == u"locked" && runningAsRoot())
        QSKIP("root reads a file without read permission");

    Editor e(kTwoGamesThreeCheats, false);
    const QString path = e.dir.filePath(QStringLiteral("given.inf"));
    std::optional<Pipe> fifo;
    QString reason;
    if (kind == u"folder") {
        QVERIFY(QDir(e.dir.path()).mkdir(QStringLiteral("given.inf")));
        // A folder with something in it, so that its size is not 0 on any file system.
        QVERIFY(writeFile(path + QStringLiteral("/inside.txt"), "x"));
        reason = QStringLiteral("Is a folder.");
    } else if (kind == u"pipe") {
        fifo.emplace(path);
        QVERIFY(fifo->made());
        reason = kNotAFile;
    } else {
        QVERIFY(writeFile(path, kTwoGamesThreeCheats));
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        reason = QStringLiteral("Permission denied.");
    }
    e.window->setDatabasePath(path);

    ModalWatch watch({ ModalWatch::button(QMessageBox::Ok) });
    e.window->Form_Load();
    QCOMPARE(int(watch.seen().size()), 1);
    QCOMPARE(watch.seen()[0].className, QStringLiteral("QMessageBox"));
    QCOMPARE(watch.seen()[0].text, refusal(path, reason));
    QCOMPARE(watch.seen()[0].icon, QMessageBox::Critical);
    if (fifo)
        QVERIFY(!fifo->openedForReading());
    QVERIFY(e.window->currentPath().isEmpty());
    QCOMPARE(e.list("lstGames").count(), 0);
}

ZAM_UI_TEST_MAIN(UnreadableFileWindowTest)
#include "UnreadableFileWindowTest.moc"
