// The save dialog's name for a database: ".inf" added where the database filter would hide it.
#include "files/SaveFileName.h"
#include "UiTestSupport.h"

#include <QtTest>

class SaveFileNameTest : public QObject {
    Q_OBJECT

private slots:
    void addsInfOnlyToNamesWithoutExtension_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("firstFilter");
        QTest::addColumn<QString>("saved");
        // Each call adds one named data row. The values are streamed in the order of the columns
        // added above: chosen path, whether the database filter was picked, then the expected
        // saved path.
        const auto row = [](const char* name, const char* chosen, bool first, const char* saved) {
            QTest::newRow(name) << QString::fromUtf8(chosen) << first << QString::fromUtf8(saved);
        };
        row("no extension", "/games/codelist", true, "/games/codelist.inf");
        // With the second filter, meaning any filter other than the first, the rows expect the
        // name unchanged even without an extension.
        row("no extension, all files", "/games/codelist", false, "/games/codelist");
        row("database extension", "/games/codelist.inf", true, "/games/codelist.inf");
        row("other extension", "/games/codelist.txt", true, "/games/codelist.txt");
        row("upper-case extension", "/games/CODELIST.INF", true, "/games/CODELIST.INF");
        // Only the last path part counts. The dot in "v1.2" belongs to a folder, so ".inf" is
        // still expected after "codelist".
        row("dot in a folder only", "/games/v1.2/codelist", true, "/games/v1.2/codelist.inf");
        row("blanks in the name", "/my games/my list", true, "/my games/my list.inf");
        // A name whose only dot is its first character is treated as having no extension, so
        // ".inf" is expected. A trailing dot, in the next row, counts as an extension and leaves
        // the name as chosen.
        row("leading dot only", "/games/.codelist", true, "/games/.codelist.inf");
        row("trailing dot", "/games/codelist.", true, "/games/codelist.");
        row("bare name", "codelist", true, "codelist.inf");
        // A path ending in a separator, like an empty path, is expected back unchanged.
        row("folder", "/games/", true, "/games/");
        row("empty", "", true, "");
    }
    void addsInfOnlyToNamesWithoutExtension()
    {
        QFETCH(QString, chosen);
        QFETCH(bool, firstFilter);
        QFETCH(QString, saved);
        QCOMPARE(zam::withDatabaseExtension(chosen, firstFilter), saved);
    }
};

ZAM_UI_TEST_MAIN(SaveFileNameTest)
#include "SaveFileNameTest.moc"
