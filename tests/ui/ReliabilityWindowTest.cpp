// Window tests that guard the user's data: Update with unchanged fields writes back exactly the
// bytes a record held (nasty records, the sample, a spread of the real list), no comment can turn
// into the end line, no box cuts a long field, and a save killed at any moment leaves the database
// either as it was or as saved.
#include "RecordRewrite.h"
#include "UiTestSupport.h"
#include "widgets/Text1252.h"
#include "widgets/WidgetHelpers.h"

#include "browse/CheatList.h"
#include "store/DatabaseText.h"

#include <QAbstractItemView>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>

#include <csignal>
#include <map>
#include <random>
#include <thread>

using namespace zamtest;

namespace {

// Makes a row current, as a click would; a row that is already current is left first, so that
// the click handler runs in any case.
bool selectRow(QAbstractItemView* view, int row)
{
    const QModelIndex index = view->model()->index(row, 0);
    if (!index.isValid())
        return false;
    if (view->currentIndex() == index)
        view->setCurrentIndex(QModelIndex());
    view->setCurrentIndex(index);
    return view->currentIndex() == index;
}

// The first row whose text is `text`.
bool selectByText(QAbstractItemView* view, const QString& text)
{
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->data(model->index(row, 0), Qt::DisplayRole).toString() == text)
            return selectRow(view, row);
    }
    return false;
}

QString text1252(std::string_view bytes)
{
    return zam::fromBytes(bytes);
}

// Shows a cheat of the game already selected and clicks Update without touching a field. The
// list shows a very long description cut.
bool updateShownGame(Editor& editor, std::string_view description)
{
    if (!selectByText(editor.get<QAbstractItemView>("lstCheats"), zam::ui::shownText(description)))
        return false;
    editor.get<QPushButton>("btnUpdate")->click();
    return true;
}

// Shows a cheat of the game titled `title` (the first such game) and clicks Update without
// touching a field.
bool updateUnchanged(Editor& editor, std::string_view title, std::string_view description)
{
    if (!selectByText(editor.get<QAbstractItemView>("lstGames"), text1252(title)))
        return false;
    return updateShownGame(editor, description);
}

QByteArray saved(Editor& editor)
{
    triggerAction(editor.window.get(), "mnuFileSave");
    return readFile(editor.path());
}

// Where two byte strings first differ, with a little of each, for a readable failure.
QByteArray firstDifference(const QByteArray& a, const QByteArray& b)
{
    qsizetype at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    const qsizetype from = std::max<qsizetype>(0, at - 40);
    return "at byte " + QByteArray::number(at) + ": expected ..." + a.mid(from, 80).toPercentEncoding(" ")
        + "... got ..." + b.mid(from, 80).toPercentEncoding(" ") + "...";
}

const char kGame[] = "Nasty Game";
const QByteArray kHeader = QByteArrayLiteral("#Nasty Game#SLUS-00001\r\n");
const QByteArray kBefore = QByteArrayLiteral("\"Before\r\n80000000 0001\r\n");
const QByteArray kAfter = QByteArrayLiteral("#Other Game#SLES-00002\r\n\"After\r\n80000000 0002\r\n.end\r\n");

QByteArray withRecord(const QByteArray& record)
{
    return kHeader + kBefore + record + kAfter;
}

const QString kEndComment = QStringLiteral("A comment cannot be just 'end': the line '.end' ends the database.");

} // namespace

class ReliabilityWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Each record in a database of its own: Update with its fields as shown, then Save. Either the
    // record passes the checks and the file comes back byte for byte, or the checks refuse it with
    // a message and the file is unchanged all the same.
    void unchangedUpdateOfNastyRecords_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("refusal"); // empty: passes the checks
        const QByteArray longText(40000, 'x');
        QTest::newRow("comment '. end'") << QByteArray("\"Lives\r\n. end\r\n80012345 0001\r\n") << kEndComment;
        QTest::newRow("comment '.  END  '") << QByteArray("\"Lives\r\n.  END  \r\n80012345 0001\r\n") << kEndComment;
        // Lines are trimmed when a cheat is shown, so this one reads as the end line and the codes
        // after it are not shown: refused as well, for want of a code.
        QTest::newRow("comment '.End '") << QByteArray("\"Lives\r\n.End \r\n80012345 0001\r\n")
                                         << QStringLiteral("You should provide a game shark code.");
        QTest::newRow("40,000-byte description") << "\"" + longText + "\r\n80012345 0001\r\n" << QString();
        QTest::newRow("40,000-byte comment") << "\"Lives\r\n." + longText + "\r\n80012345 0001\r\n" << QString();
        QTest::newRow("0xA0 in a code line") << QByteArray("\"Lives\r\n80012345\xA0"
                                                           "0001\r\n")
                                             << QStringLiteral("The game shark code contains invalid characters.");
        QTest::newRow("0xA0 in value lines")
            << QByteArray("\"Lives\r\n800A1234 00??\r\n$05 Five\xA0lives\r\n$06 Six\xA0\r\n") << QString();
        QTest::newRow("0xA0 in a list's value line") << QByteArray("&Names\r\n$1 Red\xA0"
                                                                   "Comet\r\n")
                                                     << QString();
        QTest::newRow("undefined bytes in every field") << QByteArray(
            "\"Lives \x81\x8D\x8F\x90\x9D\r\n.\x81\x8D\x8F\x90\x9D\r\n800A1234 00??\r\n"
            "$05 \x81\x8D\x8F\x90\x9D\r\n") << QString();
        QTest::newRow("lone CR in a value line")
            << QByteArray("\"Lives\r\n800A1234 00??\r\n$05 Five\rlives\r\n$06 Six\r\r\n") << QString();
        QTest::newRow("lone LF in a value line")
            << QByteArray("\"Lives\r\n800A1234 00??\r\n$05 Five\n$1060 lives\r\n") << QString();
        QTest::newRow("control bytes in the comment")
            << QByteArray("\"Lives\r\n.Hold\rSelect\x01\x1F\n\r\n80012345 0001\r\n") << QString();
    }
    void unchangedUpdateOfNastyRecords()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, refusal);
        const QByteArray database = withRecord(record);
        Editor editor(database);
        const std::string description
            = zam::listCheats(std::string_view(database.constData(), std::size_t(database.size()))).at(1).description;
        ModalWatch watch;
        QVERIFY(updateUnchanged(editor, kGame, description));
        if (refusal.isEmpty()) {
            QCOMPARE(watch.seen().size(), std::size_t(0));
        } else {
            QCOMPARE(watch.seen().size(), std::size_t(1));
            QCOMPARE(watch.seen().front().text, refusal);
        }
        const QByteArray after = saved(editor);
        QVERIFY2(after == database, firstDifference(database, after).constData());
    }

    // A comment typed as "end" in any letter case is refused, the focus goes to the comment box and
    // nothing is written; the database keeps every game after the cheat.
    void typedEndCommentIsRefused()
    {
        const QByteArray database = withRecord(QByteArrayLiteral("\"Lives\r\n80012345 0001\r\n"));
        for (const QString& comment : { QStringLiteral("End"), QStringLiteral(" end "), QStringLiteral("END") }) {
            Editor editor(database);
            editor.window->show();
            QApplication::setActiveWindow(editor.window.get());
            QVERIFY(QTest::qWaitForWindowActive(editor.window.get()));
            QVERIFY(selectByText(editor.get<QAbstractItemView>("lstGames"), QString::fromLatin1(kGame)));
            QVERIFY(selectByText(editor.get<QAbstractItemView>("lstCheats"), QStringLiteral("Lives")));
            editor.get<QLineEdit>("txtComments")->setText(comment);
            ModalWatch watch;
            editor.get<QPushButton>("btnUpdate")->click();
            QCOMPARE(watch.seen().size(), std::size_t(1));
            QCOMPARE(watch.seen().front().text, kEndComment);
            // The box has given the activation back, as a window manager would.
            QApplication::setActiveWindow(editor.window.get());
            QVERIFY(QTest::qWaitForWindowActive(editor.window.get()));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor.get<QLineEdit>("txtComments")));
            const QByteArray after = saved(editor);
            QVERIFY2(after == database, firstDifference(database, after).constData());
            QCOMPARE(editor.get<QAbstractItemView>("lstGames")->model()->rowCount(), 2);
        }
    }

    // Adding a cheat to a new game whose title, description and comment are 40,000 bytes long
    // writes all of them.
    void addKeepsLongFields()
    {
        const QByteArray database = withRecord({});
        Editor editor(database);
        const QString longTitle(40000, QLatin1Char('T'));
        const QString longText(40000, QLatin1Char('x'));
        auto* btnAdd = editor.get<QPushButton>("btnAdd");
        btnAdd->click();
        editor.get<QLineEdit>("txtGameName")->setText(longTitle);
        editor.get<QLineEdit>("txtID")->setText(QStringLiteral("SLUS-00009"));
        editor.get<QLineEdit>("txtDescription")->setText(longText);
        editor.get<QLineEdit>("txtComments")->setText(longText);
        editor.get<QPlainTextEdit>("txtCodes")->setPlainText(QStringLiteral("80012345 0001"));
        ModalWatch watch;
        btnAdd->click();
        QCOMPARE(watch.seen().size(), std::size_t(0));
        const QByteArray after = saved(editor);
        const QByteArray record = "#" + longTitle.toLatin1() + "#SLUS-00009\r\n\"" + longText.toLatin1() + "\r\n."
            + longText.toLatin1() + "\r\n80012345 0001\r\n";
        QVERIFY(after.contains(record));
    }

    // Every record of the sample, updated one after the other with unchanged fields: only the record
    // with a remark inside changes (the remark goes, as designed).
    void unchangedUpdateOfTheSample()
    {
        const QByteArray database = sampleDatabase();
        QVERIFY(!database.isEmpty());
        const QByteArray remarkRecord = QByteArrayLiteral("\"Weapons\\Sword of Ages\r\n.Slot one\r\n"
                                                          "; found by trial and error\r\n300B1000 0007\r\n");
        QVERIFY(database.contains(remarkRecord));
        QByteArray expected = database;
        expected.replace(remarkRecord, QByteArrayLiteral("\"Weapons\\Sword of Ages\r\n.Slot one\r\n300B1000 0007\r\n"));
        updateEveryListedRecord(database, expected, 1);
    }

    // A deterministic spread of the real list (every 50th game, its first eight records): the records in
    // written form that pass the checks come back byte for byte, the others are refused and left
    // alone, so the saved file equals the loaded one.
    void unchangedUpdateOfTheRealList()
    {
        const QByteArray database = readFile(QStringLiteral(ZAM_SHARED_DATA_DIR "/real-codelist.inf"));
        if (database.isEmpty())
            QSKIP("real-codelist.inf not found");
        updateEveryListedRecord(database, database, 50, 8);
    }

    // A child editor saves a database of a few MB and is killed at random moments of the save: the
    // file is always byte for byte the old or the new content.
    void killDuringSave();

private:
    // Updates the records (at most `perGame` of them) of every `step`-th game with unique
    // descriptions that the core reading can tell apart, then saves and compares with `expected`. A record that is not
    // in written form but passes the checks would be reformatted: the sample names its one such record in `expected`;
    // elsewhere there must be none.
    void updateEveryListedRecord(
        const QByteArray& database, const QByteArray& expected, std::size_t step, std::size_t perGame = SIZE_MAX)
    {
        const std::string text = bytes(database);
        Editor editor(database);
        ModalWatch watch;
        // Under "All" the game list shows every header line in file order.
        std::size_t games = 0, updated = 0, refused = 0;
        zam::LineScanner lines(text);
        while (lines.next()) {
            if (!zam::isHeaderLine(lines.line()) || games++ % step != 0)
                continue;
            const int row = int(games - 1);
            const std::string key(lines.line().substr(1));
            const std::string_view block
                = std::string_view(text).substr(lines.begin(), zam::gameBlockEnd(text, lines.begin()) - lines.begin());
            const auto entries = zam::listCheats(block);
            std::map<std::string, int> uses;
            for (const auto& entry : entries)
                ++uses[entry.description];
            auto* lstGames = editor.get<QAbstractItemView>("lstGames");
            QVERIFY(selectRow(lstGames, row));
            QCOMPARE(lstGames->model()->data(lstGames->currentIndex()).toString(),
                text1252(zam::splitHeaderLine(lines.line()).title));
            std::size_t taken = 0;
            for (const auto& entry : entries) {
                if (uses[entry.description] != 1 || zam::trimBlanks(entry.description) != entry.description)
                    continue;
                if (taken++ == perGame)
                    break;
                const auto core = zam::test_support::updateUnchanged(std::string(block), key, entry.description);
                QVERIFY2(updateShownGame(editor, entry.description), (key + " / " + entry.description).c_str());
                ++updated;
                if (!core.validation.valid)
                    ++refused;
                QCOMPARE(watch.seen().size(), refused);
            }
        }
        QVERIFY(updated > 0);
        const QByteArray after = saved(editor);
        QVERIFY2(after == expected, firstDifference(expected, after).constData());
        qInfo("%zu records updated, %zu of them refused by the checks", updated, refused);
    }
};

void ReliabilityWindowTest::killDuringSave()
{
#ifdef ZAM_SAVE_CHILD
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("codelist.inf"));

    // About 2 MB in 100 games, so that loading is quick and the save takes a while.
    QByteArray old;
    for (int g = 0; g < 100; ++g) {
        old += "#Game " + QByteArray::number(g) + "#SLUS-" + QByteArray::number(10000 + g) + "\r\n";
        for (int c = 0; c < 400; ++c)
            old += "\"Cheat " + QByteArray::number(c) + "\r\n.Comment for the cheat\r\n8001"
                + QByteArray::number(1000 + c) + " 00FF\r\n";
    }
    old += ".end\r\n";
    QVERIFY(old.size() > 1'500'000);

    // The child's edit: the comment of "Cheat 0" of "Game 0" becomes "Edited".
    QByteArray edited = old;
    const QByteArray before = "#Game 0#SLUS-10000\r\n\"Cheat 0\r\n.Comment for the cheat\r\n";
    QVERIFY(edited.startsWith(before));
    edited.replace(0, before.size(), "#Game 0#SLUS-10000\r\n\"Cheat 0\r\n.Edited\r\n");

    QTemporaryDir config;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), config.path());

    // Runs the child through its save, killing it that many microseconds after it starts to save
    // (never when negative). Answers the microseconds from the start of the save to the child's end,
    // or -1 when it never reached the save.
    const auto runChild = [&](std::int64_t killAfterMicroseconds) -> std::int64_t {
        writeFile(path, old);
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QStringLiteral(ZAM_SAVE_CHILD), { dir.path() });
        if (!child.waitForStarted(10000))
            return -1;
        QByteArray said;
        while (!said.contains("saving\n") && child.waitForReadyRead(20000))
            said += child.readAllStandardOutput();
        if (!said.contains("saving\n"))
            return -1;
        QElapsedTimer timer;
        timer.start();
        if (killAfterMicroseconds >= 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicroseconds));
            if (child.state() == QProcess::Running)
                ::kill(pid_t(child.processId()), SIGKILL);
        }
        child.waitForFinished(20000);
        return timer.nsecsElapsed() / 1000;
    };

    // How long a whole save takes here, so that the kills spread over it.
    std::int64_t saveTime = 0;
    for (int i = 0; i < 2; ++i) {
        const std::int64_t took = runChild(-1);
        QVERIFY2(took >= 0, "the child editor did not save");
        QCOMPARE(readFile(path), edited);
        saveTime = std::max(saveTime, took);
    }

    std::mt19937 random(20261213);
    std::uniform_int_distribution<std::int64_t> delay(0, saveTime + saveTime / 4);
    int asOld = 0, asNew = 0;
    constexpr int kKills = 100;
    for (int run = 0; run < kKills; ++run) {
        const std::int64_t after = delay(random);
        QVERIFY2(runChild(after) >= 0, "the child editor did not reach the save");
        const QByteArray now = readFile(path);
        if (now == old)
            ++asOld;
        else if (now == edited)
            ++asNew;
        else
            QFAIL(qPrintable(QStringLiteral("run %1 (kill after %2 us): the database is neither old nor new, %3 bytes")
                                 .arg(run)
                                 .arg(after)
                                 .arg(now.size())));
    }
    QStringList leftovers = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    leftovers.removeAll(QStringLiteral("codelist.inf"));
    qInfo("%d kills over a %lld us save: %d left the old file, %d the new one; %lld temporary files left: %s", kKills,
        static_cast<long long>(saveTime), asOld, asNew, static_cast<long long>(leftovers.size()),
        qPrintable(leftovers.mid(0, 5).join(QStringLiteral(", "))));
#else
    QSKIP("the save child program is not built");
#endif
}

ZAM_UI_TEST_MAIN(ReliabilityWindowTest)
#include "ReliabilityWindowTest.moc"
