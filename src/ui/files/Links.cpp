// The addresses of the help menu, the games-reviews page and the web search. The code sites and
// the emulators are long gone; their addresses are the home pages they had in their day.
#include "files/Links.h"

#include <QDesktopServices>

namespace zam::links {

const QList<WebLink>& webLinks()
{
    static const QList<WebLink> links = {
        { QStringLiteral("mnuGameInfo"), QStringLiteral("Game &Info..."),
            QStringLiteral("http://www.hotbot.com/?MT=") },
        { QStringLiteral("mnuEditReviews"), QStringLiteral("&Games Reviews..."),
            QStringLiteral("http://psx.ign.com/") },
        { QStringLiteral("mnuHelpZAM"), QStringLiteral("[zam] Home Page"), kProjectPage },
        { QStringLiteral("btnHelpGSCC"), QStringLiteral("Game Shark Code Creator Club Home Page"),
            QStringLiteral("http://www.cmgsccc.com/") },
        { QStringLiteral("mnuGameBuster"), QStringLiteral("GameBuster's Paradise"),
            QStringLiteral("http://www.gamebusterparadise.com/") },
        { QStringLiteral("mnuHelpVGS"), QStringLiteral("Virtual Game Station Home Page"),
            QStringLiteral("http://www.connectix.com/products/vgs.html") },
        { QStringLiteral("mnuHelpBleem"), QStringLiteral("Bleem! Home Page"), QStringLiteral("http://www.bleem.com/") },
        { QStringLiteral("mnuHelpAbout"), QStringLiteral("&About"), kProjectPage },
        // The label's address is the author's page written with a trailing slash.
        { QStringLiteral("lblCredits"), QString(), kProjectPage + QLatin1Char('/') },
    };
    return links;
}

const WebLink* webLink(QStringView objectName)
{
    for (const WebLink& link : webLinks()) {
        if (link.objectName == objectName)
            return &link;
    }
    return nullptr;
}

QUrl webLinkUrl(QStringView objectName)
{
    const WebLink* link = webLink(objectName);
    return link ? QUrl(link->address, QUrl::StrictMode) : QUrl();
}

QUrl gameInfoUrl(const QString& title)
{
    const WebLink* search = webLink(u"mnuGameInfo");
    return QUrl::fromEncoded(search->address.toLatin1() + QUrl::toPercentEncoding(title), QUrl::StrictMode);
}

void openWebLink(const QUrl& url)
{
    if (url.isValid())
        QDesktopServices::openUrl(url);
}

} // namespace zam::links
