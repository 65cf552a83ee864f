// Shared pieces of the window tests: an isolated editor on a fresh copy of a database, finding
// controls by name, triggering menu items and answering modal boxes.
#pragma once

#include "formZAMEditor.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zamtest {

inline QString examplesDir()
{
    return QStringLiteral(ZAM_EXAMPLES_DIR);
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline std::string bytes(const QByteArray& data)
{
    return std::string(data.constData(), std::size_t(data.size()));
}

// The disclaimer flag of the user running the tests (XDG_CONFIG_HOME points into a temporary
// folder, see ZAM_UI_TEST_MAIN).
inline void setDisclaimerShown(bool shown)
{
    QSettings settings(QSettings::UserScope, QCoreApplication::organizationName(), QCoreApplication::applicationName());
    if (shown)
        settings.setValue(QStringLiteral("Settings/Disclaimer"), false);
    else
        settings.remove(QStringLiteral("Settings/Disclaimer"));
    settings.sync();
}

// Runs `answer` on the next modal widget once it is shown (the box or dialog opened by the call
// that follows). The poll is a timer owned by the application, and the answer lives in the timer's
// connection: both go with the timer once the answer has run, or with the application when no
// modal widget ever showed.
inline void whenModal(std::function<void(QWidget*)> answer)
{
    auto* poll = new QTimer(QCoreApplication::instance());
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer = std::move(answer)]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            poll->setInterval(10);
            return;
        }
        // The answer may open the next modal widget and wait in its event loop: the timer must
        // not fire again meanwhile, and the answer must outlive the timer that holds it.
        poll->stop();
        auto run = std::move(answer);
        poll->deleteLater();
        run(modal);
    });
    poll->start(0);
}

// Answers the next message box with `button`, keeping its text, title and icon.
struct BoxSeen {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool shown = false;
};
inline std::shared_ptr<BoxSeen> answerBox(QMessageBox::StandardButton button)
{
    auto seen = std::make_shared<BoxSeen>();
    whenModal([seen, button](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            modal->close();
            return;
        }
        seen->shown = true;
        seen->text = box->text();
        seen->title = box->windowTitle();
        seen->icon = box->icon();
        box->button(button)->click();
    });
    return seen;
}

// Accepts the next file dialog with `path` (or rejects it when path is empty).
inline std::shared_ptr<QString> answerFileDialog(const QString& path)
{
    auto title = std::make_shared<QString>();
    whenModal([title, path](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        *title = dialog->windowTitle();
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept(); // protected in QFileDialog
    });
    return title;
}

template <typename T> T* child(QWidget* window, const char* name)
{
    T* found = window->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no control named %s", name);
    return found;
}

inline void triggerAction(QWidget* window, const char* name)
{
    auto* action = window->findChild<QAction*>(QLatin1String(name));
    if (!action)
        qFatal("no menu item named %s", name);
    if (!action->isEnabled())
        qFatal("menu item %s is disabled", name);
    action->trigger();
}

// A list control of the window, driven only through QAbstractItemView and its model, as the
// checks from outside do. `->` reaches the view itself (tooltip, viewport, focus).
class List {
public:
    explicit List(QAbstractItemView* view)
        : m_view(view)
    {
    }

    QAbstractItemView* operator->() const { return m_view; }
    operator QAbstractItemView*() const { return m_view; }

    int count() const { return m_view->model()->rowCount(); }
    QString text(int row) const { return m_view->model()->index(row, 0).data().toString(); }
    QString toolTip(int row) const { return m_view->model()->index(row, 0).data(Qt::ToolTipRole).toString(); }
    QStringList texts() const
    {
        QStringList out;
        for (int row = 0; row < count(); ++row)
            out << text(row);
        return out;
    }
    int currentRow() const { return m_view->currentIndex().isValid() ? m_view->currentIndex().row() : -1; }
    QString currentText() const { return m_view->currentIndex().data().toString(); }
    bool hasSelection() const { return m_view->selectionModel()->hasSelection(); }
    // The first row showing exactly this text, or -1.
    int find(const QString& text) const
    {
        for (int row = 0; row < count(); ++row) {
            if (this->text(row) == text)
                return row;
        }
        return -1;
    }
    // Makes the row current and selected, as a click would; -1 clears both.
    void setCurrentRow(int row) const
    {
        if (row < 0)
            m_view->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
        else
            m_view->setCurrentIndex(m_view->model()->index(row, 0));
    }
    QRect itemRect(int row) const { return m_view->visualRect(m_view->model()->index(row, 0)); }

private:
    QAbstractItemView* m_view;
};

// An editor in a temporary application folder holding a copy of `database` as codelist.inf.
class Editor {
public:
    explicit Editor(const QByteArray& database, bool load = true)
    {
        setDisclaimerShown(true);
        if (!database.isNull())
            writeFile(path(), database);
        window = std::make_unique<formZAMEditor>(dir.path());
        if (load)
            window->Form_Load();
    }

    // Whatever a test did, the title's unsaved mark and Close's question agree with the undo stack.
    ~Editor() { checkUnsavedAgrees(); }
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    QString path() const { return dir.filePath(QStringLiteral("codelist.inf")); }

    template <typename T> T* get(const char* name) const { return child<T>(window.get(), name); }
    List list(const char* name) const { return List(get<QAbstractItemView>(name)); }

    QTemporaryDir dir;
    std::unique_ptr<formZAMEditor> window;

private:
    void checkUnsavedAgrees();
};

// The editor's whole text as it stands, unsaved edits included.
inline QByteArray flatText(const Editor& e)
{
    return QByteArray::fromStdString(e.window->document().flatText());
}

// Two games, three plain cheats and the end line: the smallest database that has another game to
// switch to.
inline const QByteArray kTwoGamesThreeCheats = QByteArrayLiteral(";Two games\r\n"
                                                                 "#First Game#SLUS-00001\r\n"
                                                                 "\"Alpha\r\n"
                                                                 "80000001 0001\r\n"
                                                                 "\"Beta\r\n"
                                                                 "80000002 0002\r\n"
                                                                 "#Second Game#SLES-00002\r\n"
                                                                 "\"Gamma\r\n"
                                                                 "80000003 0003\r\n"
                                                                 ".end\r\n");

inline QByteArray sampleDatabase()
{
    return readFile(examplesDir() + QStringLiteral("/codelist.inf"));
}

// Answers every modal box or dialog that opens while it lives, with the queued answers in order;
// once they are used up, message boxes get their escape button and dialogs are rejected, so that
// an unexpected box is recorded instead of blocking the test.
class ModalWatch {
public:
    struct Seen {
        QString className;
        QString title;
        QString text; // a message box's text
        QMessageBox::Icon icon = QMessageBox::NoIcon;
    };
    using Answer = std::function<void(QWidget*)>;

    static Answer button(QMessageBox::StandardButton which)
    {
        return [which](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (box && box->button(which))
                box->button(which)->click();
            else
                closeModal(modal);
        };
    }
    // Chooses `path` in a file dialog; an empty path cancels it.
    static Answer file(const QString& path)
    {
        return [path](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog || path.isEmpty()) {
                closeModal(modal);
                return;
            }
            dialog->selectFile(path);
            static_cast<QDialog*>(dialog)->accept(); // protected in QFileDialog
        };
    }

    explicit ModalWatch(std::vector<Answer> answers = {})
        : m_answers(std::move(answers))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(5);
    }
    ModalWatch(const ModalWatch&) = delete;
    ModalWatch& operator=(const ModalWatch&) = delete;

    const std::vector<Seen>& seen() const { return m_seen; }

private:
    static void closeModal(QWidget* modal)
    {
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->escapeButton())
            box->escapeButton()->click();
        else if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }

    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        Seen seen;
        seen.className = QString::fromLatin1(modal->metaObject()->className());
        seen.title = modal->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen.text = box->text();
            seen.icon = box->icon();
        }
        m_seen.push_back(seen);
        if (m_next < m_answers.size())
            m_answers[m_next++](modal);
        else
            closeModal(modal);
    }

    std::vector<Answer> m_answers;
    std::size_t m_next = 0;
    std::vector<Seen> m_seen;
    QTimer m_timer;
};

// A test that is over (or gave up) with a dialog still open leaves no state to judge.
inline void Editor::checkUnsavedAgrees()
{
    if (!window || QApplication::activeModalWidget())
        return;
    const auto* undo = window->findChild<QUndoStack*>(QStringLiteral("undoStack"));
    QVERIFY(undo);
    const bool unsaved = !undo->isClean();
    QCOMPARE(window->isModified(), unsaved);
    QCOMPARE(window->isWindowModified(), unsaved);
    QVERIFY(window->windowTitle().contains(QStringLiteral("[*]")));
    // A window that the test closed has no Close left to ask. Cancel keeps everything as it is.
    if (!window->isVisible())
        return;
    std::vector<ModalWatch::Seen> seen;
    {
        ModalWatch watch({ ModalWatch::button(QMessageBox::Cancel) });
        window->close();
        seen = watch.seen();
    }
    QCOMPARE(int(seen.size()), unsaved ? 1 : 0);
    if (unsaved)
        QCOMPARE(seen[0].text, QStringLiteral("Do you want to save the changes?"));
}

} // namespace zamtest

// A test main that keeps the user's configuration and data in temporary folders.
#define ZAM_UI_TEST_MAIN(TestClass)                                                                                    \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        QTemporaryDir config;                                                                                          \
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());                                                       \
        QTemporaryDir data; /* recovery copies */                                                                      \
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());                                                           \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                                            \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                                   \
        QApplication app(argc, argv);                                                                                  \
        QApplication::setOrganizationName(QStringLiteral("zam-tests"));                                                \
        QApplication::setApplicationName(QStringLiteral("zam-editor-tests"));                                          \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
