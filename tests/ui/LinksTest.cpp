// The table of web addresses, the game-info search address, and the pictures in the resources.
#include "files/Links.h"
#include "UiTestSupport.h"

#include <QPixmap>
#include <QUrlQuery>
#include <QtTest>

class LinksTest : public QObject {
    Q_OBJECT

private slots:
    void everyAddressIsAnAbsoluteWebAddress()
    {
        for (const zam::links::WebLink& link : zam::links::webLinks()) {
            const QUrl url = zam::links::webLinkUrl(link.objectName);
            QVERIFY2(url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty(),
                qPrintable(link.objectName));
        }
        QVERIFY(zam::links::webLinkUrl(u"mnuFileOpen").isEmpty());
    }

    void authorPageIsTheSameForAboutAndTheLabel()
    {
        const QString about = zam::links::webLink(u"mnuHelpAbout")->address;
        QCOMPARE(zam::links::webLink(u"lblCredits")->address, about + QLatin1Char('/'));
        QVERIFY(zam::links::webLink(u"mnuGameInfo")->address.endsWith(QLatin1String("MT=")));
    }

    void gameInfoKeepsTheWholeTitleInTheQuery_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QByteArray>("encoded");
        QTest::newRow("plain") << QStringLiteral("Tekken3") << QByteArray("Tekken3");
        QTest::newRow("blanks") << QStringLiteral("Final Fantasy VII") << QByteArray("Final%20Fantasy%20VII");
        QTest::newRow("ampersand") << QStringLiteral("Tom & Jerry") << QByteArray("Tom%20%26%20Jerry");
        QTest::newRow("plus") << QStringLiteral("Rayman+") << QByteArray("Rayman%2B");
        QTest::newRow("percent") << QStringLiteral("100% Pure") << QByteArray("100%25%20Pure");
        QTest::newRow("hash and equals") << QStringLiteral("C#=X?") << QByteArray("C%23%3DX%3F");
        QTest::newRow("accent") << QStringLiteral("Pok\u00e9mon") << QByteArray("Pok%C3%A9mon");
    }

    void gameInfoKeepsTheWholeTitleInTheQuery()
    {
        QFETCH(QString, title);
        QFETCH(QByteArray, encoded);
        const QByteArray prefix = zam::links::webLink(u"mnuGameInfo")->address.toLatin1();
        const QUrl url = zam::links::gameInfoUrl(title);
        QVERIFY(url.isValid());
        QCOMPARE(url.toEncoded(), prefix + encoded);
        // A web server reading the address finds one key whose value is the title.
        const QUrlQuery query(url);
        QCOMPARE(query.queryItems().size(), 1);
        QCOMPARE(query.queryItemValue(QStringLiteral("MT"), QUrl::FullyDecoded), title);
        QVERIFY(url.fragment().isEmpty());
    }

    // The pictures sit in an object library of their own; a link that lost them would show an
    // empty corner and no window icon without any other sign.
    void picturesAreLinkedIn()
    {
        QCOMPARE(QPixmap(QStringLiteral(":/zam/image1.png")).size(), QSize(128, 128));
        for (int size : { 16, 32, 48, 64, 128, 256 })
            QCOMPARE(QPixmap(QStringLiteral(":/zam/icons/%1.png").arg(size)).size(), QSize(size, size));
    }
};

ZAM_UI_TEST_MAIN(LinksTest)
#include "LinksTest.moc"
