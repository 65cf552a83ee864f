// Noticing that another program changed the database file, and the question that follows.
#include "files/OutsideChange.h"
#include "UiTestSupport.h"
#include "files/FileStamp.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using zam::FileStamp;
using State = zam::FileStamp::State;
// Registering the answer type lets the data table carry it in a column and QFETCH read it back.
Q_DECLARE_METATYPE(zam::OutsideChangeAnswer)

namespace {

// The bytes the editor is taken to have loaded. The first line is 19 bytes, so index 20 is the 'F'
// of "Fast", and left(19) is exactly the first line.
const QByteArray kLoaded("#Racer#SLUS-00001\r\n\"Fast\r\n80000000 0001\r\n.end\r\n");

// setFileTime needs an open handle, so the file is opened first. Either step failing gives false.
bool setModified(const QString& path, const QDateTime& when)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(when, QFileDevice::FileModificationTime);
}

QDateTime modified(const QString& path)
{
    return QFileInfo(path).lastModified();
}

// Writes new content and moves the time on, as another program saving the file would.
void writeLater(const QString& path, const QByteArray& bytes)
{
    // Basing the new time on the old one, not on the clock, keeps it 5 seconds from what was
    // stamped, however quickly the write follows.
    const QDateTime before = modified(path);
    QVERIFY(zamtest::writeFile(path, bytes));
    QVERIFY(setModified(path, before.addSecs(5)));
}

} // namespace

class OutsideChangeTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(zamtest::writeFile(path(), kLoaded));
        // A minute in the past, so a later write's own time or the time writeLater sets never
        // matches what the stamp holds.
        QVERIFY(setModified(path(), QDateTime::currentDateTime().addSecs(-60)));
        // The stamp is made from the bytes the editor holds, not from what is re-read. This is
        // what aChangeDuringTheLoadIsChanged relies on.
        m_stamp = FileStamp::ofContent(path(), zamtest::bytes(kLoaded));
    }

    void untouchedOrOnlyTouchedIsUnchanged()
    {
        QCOMPARE(m_stamp.check(path()), State::Unchanged);
        // A program that rewrote the same bytes (or only set the time) changed nothing.
        writeLater(path(), kLoaded);
        // The time moved but the bytes match, so the check compares content and still answers
        // Unchanged.
        QCOMPARE(m_stamp.check(path()), State::Unchanged);
        QVERIFY(!m_stamp.changedOnDisk(path()));
    }

    void newContentIsChanged_data()
    {
        QTest::addColumn<QByteArray>("content");
        QByteArray sameSize = kLoaded;
        // Replacing 'F' with 'S' keeps the size equal, so only the content can tell this row
        // apart.
        sameSize[20] = 'S';
        QTest::newRow("same size") << sameSize;
        QTest::newRow("longer") << kLoaded + "#Knight#SCES-00002\r\n";
        QTest::newRow("shorter") << kLoaded.left(19);
        // Only the line ends differ, so the comparison is byte for byte and not by text.
        QTest::newRow("LF line ends") << QByteArray(kLoaded).replace("\r\n", "\n");
    }
    void newContentIsChanged()
    {
        QFETCH(QByteArray, content);
        writeLater(path(), content);
        QCOMPARE(m_stamp.check(path()), State::Changed);
        QVERIFY(m_stamp.changedOnDisk(path()));
        // Until the editor takes the file in again.
        m_stamp = FileStamp::take(path());
        QCOMPARE(m_stamp.check(path()), State::Unchanged);
    }

    // Size and time are trusted: a file is not read again on every check.
    void sameSizeAndTimeIsNotReadAgain()
    {
        const QDateTime time = modified(path());
        QByteArray sameSize = kLoaded;
        sameSize[20] = 'S';
        QVERIFY(zamtest::writeFile(path(), sameSize));
        // Restoring the old time leaves size and time both as stamped. The check then answers
        // Unchanged without looking at the changed byte.
        QVERIFY(setModified(path(), time));
        QCOMPARE(m_stamp.check(path()), State::Unchanged);
    }

    // After a check found the same bytes under a new time, that time is the stamp's: the next
    // check trusts it as it would the loaded one.
    void aConfirmedTimeIsKept()
    {
        writeLater(path(), kLoaded);
        // This check finds the same bytes under a new time and adopts that time, so check can
        // update the stamp it is called on.
        QCOMPARE(m_stamp.check(path()), State::Unchanged);
        const QDateTime confirmed = modified(path());
        QByteArray sameSize = kLoaded;
        sameSize[20] = 'S';
        QVERIFY(zamtest::writeFile(path(), sameSize));
        QVERIFY(setModified(path(), confirmed));
        // With the adopted time and an equal size, the changed byte again goes unread.
        QCOMPARE(m_stamp.check(path()), State::Unchanged);
    }

    void goneOrEmptyIsMissing()
    {
        // An empty file counts as Missing rather than Changed, and changedOnDisk is false for it.
        QVERIFY(zamtest::writeFile(path(), QByteArray()));
        QCOMPARE(m_stamp.check(path()), State::Missing);
        QVERIFY(!m_stamp.changedOnDisk(path()));
        QVERIFY(QFile::remove(path()));
        QCOMPARE(m_stamp.check(path()), State::Missing);
        // Taking a stamp of an absent file gives the same value as a default-constructed stamp.
        QCOMPARE(FileStamp::take(path()), FileStamp());
    }

    // The bytes the editor holds are what counts: a file that changed between reading it and
    // stamping it is reported.
    void aChangeDuringTheLoadIsChanged()
    {
        FileStamp stamp = FileStamp::ofContent(path(), "#Racer#SLUS-00001\r\n");
        // The stamp holds only the first line while the file holds all of kLoaded, so the
        // difference is caught.
        QCOMPARE(stamp.check(path()), State::Changed);
        stamp = FileStamp::ofContent(path(), zamtest::bytes(kLoaded));
        // Stamping the same file and bytes twice gives equal stamps.
        QCOMPARE(stamp, m_stamp);
    }

    void aStampOfNoFileFindsAnyFileChanged()
    {
        FileStamp none;
        // A default stamp treats any existing file as Changed and an absent one as Missing.
        QCOMPARE(none.check(path()), State::Changed);
        QCOMPARE(none.check(m_dir->filePath(QStringLiteral("absent.inf"))), State::Missing);
        QCOMPARE(FileStamp::ofContent(path(), {}), none);
    }

    // The editor's own save replaces the file (a new one under the old name); stamped again,
    // nothing is reported.
    void theEditorsOwnSaveIsUnchanged()
    {
        // QSaveFile writes elsewhere and puts the result under the name on commit, so the stamped
        // file is replaced, not rewritten.
        QSaveFile save(path());
        QVERIFY(save.open(QIODevice::WriteOnly));
        save.write(kLoaded + "#Knight#SCES-00002\r\n");
        QVERIFY(save.commit());
        QCOMPARE(m_stamp.check(path()), State::Changed);
        m_stamp = FileStamp::take(path());
        QCOMPARE(m_stamp.check(path()), State::Unchanged);
    }

    void questionBoxShowsFileAndButtons()
    {
        QWidget parent;
        const auto box
            = zam::makeOutsideChangeBox(&parent, QStringLiteral("Caption"), QStringLiteral("/d/codelist.inf"));
        QCOMPARE(box->text(), QStringLiteral("/d/codelist.inf was changed outside the editor."));
        QCOMPARE(box->windowTitle(), QStringLiteral("Caption"));
        QCOMPARE(box->icon(), QMessageBox::Question);
        QCOMPARE(box->windowModality(), Qt::ApplicationModal);
        QCOMPARE(box->parentWidget(), &parent);
        QStringList texts;
        for (QAbstractButton* button : box->buttons())
            texts << button->text();
        // Sorting makes the comparison independent of the order the style lays the buttons out in.
        texts.sort();
        QCOMPARE(
            texts, (QStringList { QStringLiteral("Cancel"), QStringLiteral("Overwrite"), QStringLiteral("Reload") }));
        // Cancel is both default and escape button, so Enter or Escape neither reloads nor
        // overwrites.
        QCOMPARE(box->defaultButton()->text(), QStringLiteral("Cancel"));
        QCOMPARE(box->escapeButton()->text(), QStringLiteral("Cancel"));
    }

    void questionAnswersTheButtonChosen_data()
    {
        QTest::addColumn<QString>("button"); // empty: the Escape key
        QTest::addColumn<zam::OutsideChangeAnswer>("answer");
        QTest::newRow("Reload") << QStringLiteral("Reload") << zam::OutsideChangeAnswer::Reload;
        QTest::newRow("Overwrite") << QStringLiteral("Overwrite") << zam::OutsideChangeAnswer::Overwrite;
        QTest::newRow("Cancel") << QStringLiteral("Cancel") << zam::OutsideChangeAnswer::Cancel;
        // Escape must give the same answer as the Cancel button.
        QTest::newRow("Escape") << QString() << zam::OutsideChangeAnswer::Cancel;
    }
    void questionAnswersTheButtonChosen()
    {
        QFETCH(QString, button);
        QFETCH(zam::OutsideChangeAnswer, answer);
        QWidget parent;
        QString text;
        zamtest::whenModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            // Any other modal widget is closed so the dialog loop cannot wait forever.
            if (!box) {
                modal->close();
                return;
            }
            // The text is read before answering, while the box still exists.
            text = box->text();
            if (button.isEmpty()) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            for (QAbstractButton* candidate : box->buttons())
                if (candidate->text() == button)
                    candidate->click();
        });
        // askOutsideChange runs the box modally and returns once the callback has pressed a button
        // or Escape.
        QCOMPARE(zam::askOutsideChange(&parent, QStringLiteral("Caption"), QStringLiteral("x.inf")), answer);
        QCOMPARE(text, QStringLiteral("x.inf was changed outside the editor."));
    }

private:
    QString path() const { return m_dir->filePath(QStringLiteral("codelist.inf")); }

    // Held by pointer so each init replaces the folder, deleting the previous test's files.
    std::unique_ptr<QTemporaryDir> m_dir;
    FileStamp m_stamp;
};

ZAM_UI_TEST_MAIN(OutsideChangeTest)
#include "OutsideChangeTest.moc"
