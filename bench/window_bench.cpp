// The editor's window driven offscreen as a user would, on databases of 1,000, 100,000 and
// 1,000,000 games grown from the real cheat list (a size that the free memory cannot hold is left
// out): each operation's time beside a raw read-and-scan and a raw write of the same file measured
// in the same run, the longest time the window does not answer in the second after an edit, and
// the peak memory above the empty window.
//
// Run without arguments, or with the sizes to measure (`window_bench 1000 1000000`). Every
// measured run is a child process of its own, so that the peak memory of one window is not mixed
// with another's. For a profiler, `--grow GAMES FILE` writes a grown database and `--start-up
// FILE` measures the start-up alone.
#include "formZAMEditor.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRunsPerSize = 3;
constexpr int kRepeats = 5; // of each click within one run
// A save right after edits is measured once per process: whatever an edit leaves to be written
// later happens once per quiet spell, so a second save in the same process would not meet it.
constexpr int kSaveRuns = 5;
constexpr auto kAfterEdit = std::chrono::seconds(1); // how long the window is watched after an edit
constexpr auto kUserPace = std::chrono::milliseconds(100); // between one click and the next

// --- The databases --------------------------------------------------------------------------

std::string readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

struct Source {
    std::string leading; // the lines before the first game
    std::vector<std::string> blocks; // each game's header line and the lines after it
};

Source splitIntoGames(const std::string& text)
{
    Source source;
    std::string* current = &source.leading;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find("\r\n", pos);
        end = end == std::string::npos ? text.size() : end + 2;
        const std::string_view line(text.data() + pos, end - pos);
        if (line.starts_with("#")) {
            source.blocks.emplace_back();
            current = &source.blocks.back();
        } else if (line.starts_with(".end") || line.starts_with(".END")) {
            break;
        }
        current->append(line);
        pos = end;
    }
    return source;
}

// The real games repeated with a numbered title once they run out. The list ends with the real
// list's last game, so that the games clicked near the end are the same ones at every size.
std::string growDatabase(const Source& source, int games)
{
    const std::size_t count = source.blocks.size();
    const std::size_t offset = (count - std::size_t(games) % count) % count;
    std::string out = source.leading;
    for (int i = 0; i < games; ++i) {
        const std::string& block = source.blocks[(std::size_t(i) + offset) % count];
        const int round = i / int(count);
        if (round == 0) {
            out += block;
            continue;
        }
        const std::size_t secondHash = block.find('#', 1);
        out += block.substr(0, secondHash) + " (" + std::to_string(round + 1) + ")" + block.substr(secondHash);
    }
    return out + ".end\r\n";
}

// Three games, the middle one with a 10 MB title and a cheat of a 10 MB description next to a
// short one: the window shows such lines cut, so that no click on them waits longer than a frame.
std::string longLineDatabase()
{
    const std::string tenMb(std::size_t(10) << 20, 'x');
    return "#Before#SLUS-00001\r\n\"Cheat\r\n80000001 0001\r\n"
           "#Long "
        + tenMb + "#SLUS-00002\r\n\"Long " + tenMb
        + "\r\n80000002 0002\r\n\"Short\r\n80000003 0003\r\n"
          "#After#SLUS-00003\r\n\"Cheat\r\n80000004 0004\r\n.end\r\n";
}

// --- Measuring ------------------------------------------------------------------------------

// Wall time, what the user waits, and the processor time the process spent, which a machine
// busy with other work does not inflate.
struct Time {
    double wall = 0;
    double cpu = 0;
};

double cpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

class Stopwatch {
public:
    Stopwatch()
        : m_cpu(cpuMs())
    {
        m_wall.start();
    }
    Time elapsed() const { return { double(m_wall.nsecsElapsed()) / 1e6, cpuMs() - m_cpu }; }

private:
    QElapsedTimer m_wall;
    double m_cpu;
};

// Lets the window finish what a click started: delayed layouts and repaints.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

template <typename Action> Time timed(Action action)
{
    const Stopwatch watch;
    action();
    settle();
    return watch.elapsed();
}

// Runs the window's event loop for a while, as it runs between a user's clicks.
void runEventLoopFor(std::chrono::milliseconds duration)
{
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

// Posts an event to the window's thread every millisecond from a thread of its own and keeps the
// longest time one of them waited to be delivered: how long a key or a click would have waited
// for the window to answer.
class ResponseProbe : public QObject {
public:
    ResponseProbe()
    {
        m_poster = std::thread([this] {
            while (m_running) {
                QCoreApplication::postEvent(this, new Posted(Clock::now()));
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ResponseProbe(const ResponseProbe&) = delete;
    ResponseProbe& operator=(const ResponseProbe&) = delete;
    ~ResponseProbe() override { stop(); }

    // Stops posting and answers the longest wait in ms, counting the events still queued.
    double stop()
    {
        if (m_poster.joinable()) {
            m_running = false;
            m_poster.join();
            QCoreApplication::sendPostedEvents(this, kType);
        }
        return m_longestMs;
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != kType)
            return QObject::event(event);
        const std::chrono::duration<double, std::milli> waited = Clock::now() - static_cast<Posted*>(event)->at;
        m_longestMs = std::max(m_longestMs, waited.count());
        return true;
    }

private:
    using Clock = std::chrono::steady_clock;
    static inline const auto kType = QEvent::Type(QEvent::registerEventType());
    struct Posted : QEvent {
        explicit Posted(Clock::time_point posted)
            : QEvent(kType)
            , at(posted)
        {
        }
        Clock::time_point at;
    };

    std::thread m_poster;
    std::atomic<bool> m_running { true };
    double m_longestMs = 0;
};

// An Update click, timed as any click, then the window watched for the rest of the second that
// the click started: answers the click's time and the longest the window left an event waiting.
std::pair<Time, double> updateAndWatch(QPushButton* update)
{
    const auto clicked = std::chrono::steady_clock::now();
    const Stopwatch watch;
    update->click();
    ResponseProbe probe;
    settle();
    const Time click = watch.elapsed();
    const auto rest = kAfterEdit - (std::chrono::steady_clock::now() - clicked);
    runEventLoopFor(
        std::max(std::chrono::milliseconds(0), std::chrono::duration_cast<std::chrono::milliseconds>(rest)));
    return { click, probe.stop() };
}

long statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray wanted(field);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(wanted))
            return line.mid(wanted.size()).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

// Starts the peak-memory count afresh at the present size.
void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// What any program must do to show the games of a file: read it whole and find its header lines.
Time rawReadAndScan(const QString& path)
{
    const Stopwatch watch;
    std::string bytes;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return {};
    bytes.resize(std::size_t(::lseek(fd, 0, SEEK_END)));
    ::lseek(fd, 0, SEEK_SET);
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got <= 0)
            break;
        filled += std::size_t(got);
    }
    ::close(fd);
    std::size_t headers = 0;
    for (std::size_t pos = 0;;) {
        const std::size_t end = bytes.find("\r\n", pos);
        if (end == std::string::npos)
            break;
        if (bytes[pos] == '#')
            ++headers;
        pos = end + 2;
    }
    const Time time = watch.elapsed();
    if (headers == 0)
        std::fprintf(stderr, "no games in %s\n", qPrintable(path));
    return time;
}

// What any program must do to save the bytes safely: write a new file, flush it to the disk and
// rename it over the old one.
Time rawWrite(const std::string& bytes, const QString& dir)
{
    const QByteArray temp = QFile::encodeName(dir + QStringLiteral("/raw.tmp"));
    const QByteArray target = QFile::encodeName(dir + QStringLiteral("/raw.inf"));
    const Stopwatch watch;
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return {};
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (put <= 0)
            break;
        written += std::size_t(put);
    }
    ::fsync(fd);
    ::close(fd);
    ::rename(temp.constData(), target.constData());
    return watch.elapsed();
}

void press(QWidget* widget, Qt::Key key, const QString& text = {})
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &up);
}

// Controls are found by their objectName only, which stays whatever class of the window holds them.
template <typename T> T* control(QWidget* window, const char* name)
{
    T* found = window->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no control named %s", name);
    return found;
}

void selectRow(QAbstractItemView* list, int row)
{
    list->setCurrentIndex(list->model()->index(row, 0));
}

// A row near `from` whose game has at least one cheat.
int rowWithCheats(QAbstractItemView* games, QAbstractItemView* cheats, int from)
{
    for (int row = from; row < games->model()->rowCount(); ++row) {
        selectRow(games, row);
        settle();
        if (cheats->model()->rowCount() > 0)
            return row;
    }
    qFatal("no game with cheats after row %d", from);
}

// --- One run: a window on one file ------------------------------------------------------------

using Samples = std::map<std::string, std::vector<double>>;

const std::string kStall = "longest wait for the window in the second after an update";
const std::string kSaveAfterEdits = "save right after edits";
const std::string kRawWrite = "raw write + fsync + rename";
const std::string kRawWriteBeforeEdits = "raw write + fsync + rename, before those edits";

void record(Samples& samples, const std::string& name, Time time)
{
    samples[name].push_back(time.wall);
    samples[name + " cpu"].push_back(time.cpu);
}

void printSamples(const Samples& samples)
{
    QTextStream out(stdout);
    for (const auto& [name, values] : samples) {
        for (const double value : values)
            out << QString::fromStdString(name) << '\t' << value << '\n';
    }
}

// The user's settings and the recovery copies of a child run, in folders of its own.
struct RunFolders {
    RunFolders()
    {
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        QSettings(QSettings::UserScope, QCoreApplication::organizationName(), QCoreApplication::applicationName())
            .setValue(QStringLiteral("Settings/Disclaimer"), false);
    }
    QTemporaryDir config;
    QTemporaryDir data;
};

// A window loaded with the database at `path`, and the controls that an edit and a save go through.
struct LoadedWindow {
    explicit LoadedWindow(const QString& path)
        : dir(QFileInfo(path).absolutePath())
        , window(dir)
    {
        window.setDatabasePath(path);
        window.show();
        settle();
        window.Form_Load();
        settle();
    }

    QString dir;
    formZAMEditor window;
    QAbstractItemView* games = control<QAbstractItemView>(&window, "lstGames");
    QAbstractItemView* cheats = control<QAbstractItemView>(&window, "lstCheats");
    QLineEdit* comments = control<QLineEdit>(&window, "txtComments");
    QPushButton* update = control<QPushButton>(&window, "btnUpdate");
    QAction* save = control<QAction>(&window, "mnuFileSave");
};

int runLongLines(const QString& path)
{
    const RunFolders folders;
    Samples samples;
    LoadedWindow loaded(path);
    const QString& dir = loaded.dir;
    auto* games = loaded.games;
    auto* cheats = loaded.cheats;
    auto* comments = loaded.comments;
    auto* update = loaded.update;
    auto* save = loaded.save;
    for (int i = 0; i < kRepeats; ++i) {
        selectRow(games, 0);
        settle();
        record(samples, "select the game of a 10 MB title", timed([&] { selectRow(games, 1); }));
        record(samples, "select its cheat of a 10 MB description", timed([&] { selectRow(cheats, 0); }));
        comments->setText(QStringLiteral("edited %1").arg(i));
        record(samples, "update that cheat's comment", timed([&] { update->click(); }));
        record(samples, "save", timed([&] { save->trigger(); }));
        record(samples, kRawWrite, rawWrite(readAll(path), dir));
    }
    printSamples(samples);
    return 0;
}

// A few Updates at a user's pace, then Save at once: the save meets whatever the edits left to be
// written, as it does when a user saves a moment after editing.
int runSaveAfterEdits(const QString& path)
{
    const RunFolders folders;
    Samples samples;
    LoadedWindow loaded(path);
    const QString& dir = loaded.dir;
    auto* games = loaded.games;
    auto* cheats = loaded.cheats;
    auto* comments = loaded.comments;
    auto* update = loaded.update;
    auto* save = loaded.save;
    rowWithCheats(games, cheats, std::max(0, games->model()->rowCount() - 20));
    // The raw write goes first, on a disk that nothing of the editor's has just written to: what
    // the edits leave to be written before the save is the editor's cost, not the disk's. The
    // first large write of a process costs several times the next one (the kernel's part), so a
    // write that is not measured comes before it.
    const std::string bytes = readAll(path);
    rawWrite(bytes, dir);
    runEventLoopFor(kUserPace);
    record(samples, kRawWriteBeforeEdits, rawWrite(bytes, dir));
    runEventLoopFor(kUserPace);
    for (int i = 0; i < 3; ++i) {
        selectRow(cheats, 0);
        settle();
        comments->setText(QStringLiteral("edited %1").arg(i));
        update->click();
        runEventLoopFor(kUserPace);
    }
    record(samples, kSaveAfterEdits, timed([&] { save->trigger(); }));
    printSamples(samples);
    return 0;
}

int runWindow(const QString& path)
{
    const RunFolders folders;
    Samples samples;
    const QString dir = QFileInfo(path).absolutePath();
    for (int i = 0; i < kRepeats; ++i)
        record(samples, "raw read-and-scan", rawReadAndScan(path));

    formZAMEditor window(dir);
    window.setDatabasePath(path);
    window.show();
    settle();
    resetPeakMemory();
    const long emptyKb = statusKb("VmHWM:");

    record(samples, "start-up: load and list all games", timed([&] { window.Form_Load(); }));

    auto* games = control<QAbstractItemView>(&window, "lstGames");
    auto* cheats = control<QAbstractItemView>(&window, "lstCheats");
    auto* find = control<QLineEdit>(&window, "txtFind");
    auto* comments = control<QLineEdit>(&window, "txtComments");
    auto* update = control<QPushButton>(&window, "btnUpdate");
    const int count = games->model()->rowCount();

    // The first selection of a late game meets whatever the load left for later; the repeats after
    // it show what a click on any game costs.
    record(samples, "select the last game, first time", timed([&] { selectRow(games, count - 1); }));
    for (int i = 0; i < kRepeats; ++i) {
        selectRow(games, 0);
        settle();
        record(samples, "select the last game", timed([&] { selectRow(games, count - 1); }));
    }

    const int first = rowWithCheats(games, cheats, std::max(0, count - 20));
    const int second = rowWithCheats(games, cheats, first + 1);
    // What an edit leaves to be done later may come after the first edit only: the worst second
    // of the run counts.
    double longestStall = 0;
    for (int i = 0; i < kRepeats; ++i) {
        selectRow(games, first);
        settle();
        record(samples, "select a cheat", timed([&] { selectRow(cheats, 0); }));
        comments->setText(QStringLiteral("edited %1").arg(i));
        const auto [click, stall] = updateAndWatch(update);
        record(samples, "update a cheat", click);
        longestStall = std::max(longestStall, stall);
        record(samples, "switch to another game after an edit", timed([&] { selectRow(games, second); }));
    }
    samples[kStall].push_back(longestStall);

    // The last step is an Update of the first game: undone and redone, each showing that game.
    auto* undo = control<QAction>(&window, "mnuEditUndo");
    auto* redo = control<QAction>(&window, "mnuEditRedo");
    for (int i = 0; i < kRepeats; ++i) {
        record(samples, "undo an update", timed([&] { undo->trigger(); }));
        record(samples, "redo an update", timed([&] { redo->trigger(); }));
    }

    auto* ntsc = control<QRadioButton>(&window, "opGameList0");
    auto* all = control<QRadioButton>(&window, "opGameList3");
    for (int i = 0; i < kRepeats; ++i) {
        record(samples, "region filter NTSC", timed([&] { ntsc->click(); }));
        record(samples, "region filter All", timed([&] { all->click(); }));
    }

    // A text of its own each time: a listing already made for a text is kept, and a new text is
    // what a user types.
    for (int i = 0; i < kRepeats; ++i) {
        find->setText(QStringLiteral("slus-0%1").arg(i));
        settle();
        record(samples, "Enter in the search box", timed([&] { press(find, Qt::Key_Return); }));
        all->click();
        settle();
    }

    // One more letter typed onto a title's beginning; and a first letter that no title begins
    // with, which runs down the whole list.
    const QString lastTitle = games->model()->index(count - 1, 0).data().toString();
    for (int i = 0; i < kRepeats; ++i) {
        find->setText(lastTitle.chopped(1));
        settle();
        record(samples, "incremental search, one more letter", timed([&] { find->insert(lastTitle.right(1)); }));
        find->clear();
        settle();
        record(samples, "incremental search, nothing matches", timed([&] { find->insert(QStringLiteral("~")); }));
    }

    // Search All Games over every game, from the text typed to the last result, with the events
    // that the search's slices leave to the window handled on the way.
    auto* searchAll = control<QAction>(&window, "mnuEditSearchAll");
    auto* searchText = control<QLineEdit>(&window, "txtSearchAll");
    auto* searchDock = control<QWidget>(&window, "dockSearch");
    auto* searchResults = control<QAbstractItemView>(&window, "lstSearchResults");
    searchAll->trigger();
    settle();
    for (int i = 0; i < kRepeats; ++i) {
        searchText->clear();
        settle();
        const Stopwatch watch;
        searchText->setText(QStringLiteral("debug menu"));
        while (searchResults->model()->rowCount() == 0 && !searchDock->windowTitle().endsWith(QStringLiteral("found")))
            QCoreApplication::processEvents();
        record(samples, "search all games, first results", watch.elapsed());
        while (!searchDock->windowTitle().endsWith(QStringLiteral("found")))
            QCoreApplication::processEvents();
        settle();
        record(samples, "search all games", watch.elapsed());
    }

    // Saves with a change to store, as the user would make them, each beside a raw write of the
    // same bytes, so that both meet the same state of the disk.
    auto* save = control<QAction>(&window, "mnuFileSave");
    auto editAndSave = [&](int i) {
        selectRow(games, first);
        settle();
        selectRow(cheats, 0);
        comments->setText(QStringLiteral("before save %1").arg(i));
        update->click();
        settle();
        record(samples, "save", timed([&] { save->trigger(); }));
    };
    editAndSave(0);
    const long peakKb = statusKb("VmHWM:");
    const std::string saved = readAll(path);
    record(samples, kRawWrite, rawWrite(saved, dir));
    for (int i = 1; i < kRepeats; ++i) {
        editAndSave(i);
        record(samples, kRawWrite, rawWrite(saved, dir));
    }

    printSamples(samples);
    QTextStream out(stdout);
    out << "peak memory kB\t" << (peakKb - emptyKb) << '\n';
    out << "file bytes\t" << saved.size() << '\n';
    return 0;
}

// --- The report ---------------------------------------------------------------------------------

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double medianOf(const Samples& samples, const std::string& name)
{
    const auto found = samples.find(name);
    return found == samples.end() ? 0 : median(found->second);
}

Samples runChildren(const QString& program, const QString& mode, const QString& path, int runs = kRunsPerSize)
{
    Samples all;
    for (int run = 0; run < runs; ++run) {
        QProcess child;
        child.start(program, { mode, path });
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            std::fprintf(stderr, "run on %s failed: %s\n", qPrintable(path), child.readAllStandardError().constData());
            continue;
        }
        for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts = line.split('\t');
            if (parts.size() == 2)
                all[parts[0].toStdString()].push_back(parts[1].toDouble());
        }
    }
    return all;
}

struct Size {
    int games;
    Samples samples;
};

bool writeFile(const QString& path, const std::string& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.data(), qint64(text.size())) == qint64(text.size());
}

QString sourcePath()
{
    const QString real = QStringLiteral(ZAM_SHARED_DATA_DIR "/real-codelist.inf");
    return QFileInfo::exists(real) ? real : QStringLiteral(ZAM_EXAMPLES_DIR "/codelist.inf");
}

// For a profiler: a database of that many games, grown as the report grows its own.
int writeGrown(int games, const QString& path)
{
    const Source source = splitIntoGames(readAll(sourcePath()));
    return !source.blocks.empty() && writeFile(path, growDatabase(source, games)) ? 0 : 1;
}

// For a profiler: the start-up alone, beside the raw read-and-scan of the same file.
int runStartUp(const QString& path)
{
    const RunFolders folders;
    Samples samples;
    record(samples, "raw read-and-scan", rawReadAndScan(path));
    formZAMEditor window(QFileInfo(path).absolutePath());
    window.setDatabasePath(path);
    window.show();
    settle();
    record(samples, "start-up: load and list all games", timed([&] { window.Form_Load(); }));
    printSamples(samples);
    return 0;
}

// What the machine can spare now, from /proc/meminfo (0 where that is not known).
double availableBytes()
{
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (!meminfo.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : meminfo.readAll().split('\n'))
        if (line.startsWith("MemAvailable:"))
            return line.mid(13).trimmed().split(' ').value(0).toDouble() * 1024.0;
    return 0;
}

// The bytes of a database grown to `games` games, without growing it.
double grownBytes(const Source& source, int games)
{
    double bytes = 0;
    for (const std::string& block : source.blocks)
        bytes += double(block.size());
    return bytes / double(source.blocks.size()) * games;
}

int report(const QString& program, std::vector<int> sizesWanted)
{
    const Source source = splitIntoGames(readAll(sourcePath()));
    if (source.blocks.empty()) {
        std::fprintf(stderr, "no games in %s\n", qPrintable(sourcePath()));
        return 1;
    }

    QTemporaryDir work;
    std::vector<Size> sizes;
    for (const int games : sizesWanted) {
        // The report holds the grown text while a run holds the file, its raw read and the window's
        // copy: a size is left out where that would not fit.
        const double needed = grownBytes(source, games) * 6;
        const double available = availableBytes();
        if (available > 0 && needed > available) {
            std::fprintf(
                stderr, "%d games left out: %.0f MB free, %.0f MB needed\n", games, available / 1e6, needed / 1e6);
            continue;
        }
        const QString dir = work.filePath(QString::number(games));
        QDir().mkpath(dir);
        const QString path = dir + QStringLiteral("/codelist.inf");
        if (!writeFile(path, growDatabase(source, games)))
            return 1;
        Samples samples = runChildren(program, QStringLiteral("--window"), path);
        samples.merge(runChildren(program, QStringLiteral("--save-after-edits"), path, kSaveRuns));
        sizes.push_back({ games, std::move(samples) });
        QFile::remove(path);
    }
    if (sizes.empty())
        return 1;

    // A Markdown table: each operation's wall time and processor time at every size, beside the raw
    // file work of the same run and the ratio to it, and the growth from the smallest size.
    QTextStream out(stdout);
    out << "Grown from " << QDir::cleanPath(sourcePath()) << "; medians of " << kRunsPerSize << " runs x " << kRepeats
        << " clicks; wall time / processor time in ms\n\n";
    // The wait for the window is wall time only.
    auto both = [](const Samples& samples, const std::string& name) {
        if (!samples.contains(name))
            return QString();
        QString text = QString::number(medianOf(samples, name), 'f', 2);
        if (samples.contains(name + " cpu"))
            text += QStringLiteral(" / ") + QString::number(medianOf(samples, name + " cpu"), 'f', 2);
        return text;
    };
    auto growth = [](const Samples& small, const Samples& large, const std::string& name) {
        const auto of = [&](const std::string& key) {
            return QString::number(medianOf(large, key) / medianOf(small, key), 'f', 2) + QLatin1Char('x');
        };
        return large.contains(name + " cpu") ? of(name) + QStringLiteral(" / ") + of(name + " cpu") : of(name);
    };
    auto ratio = [](const Samples& samples, const std::string& name, const std::string& raw) {
        const auto of = [&](const std::string& suffix) {
            return QString::number(medianOf(samples, name + suffix) / medianOf(samples, raw + suffix), 'f', 2);
        };
        return of("") + QStringLiteral("x / ") + of(" cpu") + QLatin1Char('x');
    };
    const std::vector<std::pair<std::string, std::string>> rows = {
        { "start-up: load and list all games", "raw read-and-scan" },
        { "select the last game, first time", "" },
        { "select the last game", "" },
        { "switch to another game after an edit", "" },
        { "region filter NTSC", "" },
        { "region filter All", "" },
        { "Enter in the search box", "" },
        { "select a cheat", "" },
        { "update a cheat", "" },
        { kStall, "" },
        { "undo an update", "" },
        { "redo an update", "" },
        { "incremental search, one more letter", "" },
        { "incremental search, nothing matches", "" },
        { "search all games, first results", "raw read-and-scan" },
        { "search all games", "raw read-and-scan" },
        { "save", kRawWrite },
        { kSaveAfterEdits, kRawWriteBeforeEdits },
    };
    const Size& small = sizes.front();
    const Size& large = sizes.back();
    out << "| Operation | " << small.games << " games |";
    for (std::size_t i = 1; i < sizes.size(); ++i)
        out << ' ' << sizes[i].games << " games | raw | ratio to raw |";
    out << ' ' << large.games << " / " << small.games << " games |\n|---|---|";
    for (std::size_t i = 1; i < sizes.size(); ++i)
        out << "---|---|---|";
    out << "---|\n";
    for (const auto& [name, raw] : rows) {
        out << "| " << QString::fromStdString(name) << " | " << both(small.samples, name) << " |";
        for (std::size_t i = 1; i < sizes.size(); ++i) {
            const Samples& at = sizes[i].samples;
            out << ' ' << both(at, name) << " | " << (raw.empty() ? QString() : both(at, raw)) << " | "
                << (raw.empty() ? QString() : ratio(at, name, raw)) << " |";
        }
        out << ' ' << growth(small.samples, large.samples, name) << " |\n";
    }
    out << "| peak memory above the empty window |";
    for (const Size& size : sizes) {
        const double bytes = medianOf(size.samples, "file bytes");
        const double peak = medianOf(size.samples, "peak memory kB") * 1024.0;
        const QString share = QString::number(peak / bytes, 'f', 2) + QStringLiteral("x the file");
        // The smallest size has one column, the others the file's size and the ratio beside.
        if (&size == &small)
            out << ' ' << QString::number(peak / 1e6, 'f', 1) << " MB = " << share << " |";
        else
            out << ' ' << QString::number(peak / 1e6, 'f', 1) << " MB | " << QString::number(bytes / 1e6, 'f', 1)
                << " MB file | " << share << " |";
    }
    out << " |\n";

    const QString longPath = work.filePath(QStringLiteral("long-lines.inf"));
    if (!writeFile(longPath, longLineDatabase()))
        return 1;
    const Samples longLines = runChildren(program, QStringLiteral("--long-lines"), longPath);
    out << "\n| Operation, one 10 MB title and description | time | ratio to raw |\n|---|---|---|\n";
    for (const char* name : { "select the game of a 10 MB title", "select its cheat of a 10 MB description",
             "update that cheat's comment" })
        out << "| " << name << " | " << both(longLines, name) << " | |\n";
    out << "| save | " << both(longLines, "save") << " | " << ratio(longLines, "save", kRawWrite) << " |\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("zam-bench"));
    QApplication::setApplicationName(QStringLiteral("zam-window-bench"));
    const QStringList args = QApplication::arguments();
    if (args.size() == 3 && args[1] == QLatin1String("--window"))
        return runWindow(args[2]);
    if (args.size() == 3 && args[1] == QLatin1String("--long-lines"))
        return runLongLines(args[2]);
    if (args.size() == 3 && args[1] == QLatin1String("--save-after-edits"))
        return runSaveAfterEdits(args[2]);
    if (args.size() == 3 && args[1] == QLatin1String("--start-up"))
        return runStartUp(args[2]);
    if (args.size() == 4 && args[1] == QLatin1String("--grow"))
        return writeGrown(args[2].toInt(), args[3]);
    // Sizes may be given, to measure one of them alone: `window_bench 1000 1000000`.
    std::vector<int> sizes;
    for (qsizetype i = 1; i < args.size(); ++i)
        if (const int games = args[i].toInt(); games > 0)
            sizes.push_back(games);
    if (sizes.empty() || sizes.size() != std::size_t(args.size() - 1))
        sizes = { 1000, 100000, 1000000 };
    return report(QApplication::applicationFilePath(), sizes);
}
