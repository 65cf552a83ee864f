// Every web address that the editor opens, in one table, and the one way of opening them.
#pragma once

#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringView>
#include <QUrl>

namespace zam::links {

// The project's own page. The [zam] home page and the author's page point here until they have
// pages of their own.
inline constexpr QLatin1String kProjectPage("https://github.com/zam-editor/zam-editor");

// One control that opens an address. Its click handler is objectName + "_Click"; the caption is
// the menu item's (empty for the status label, which shows the address as its tooltip).
struct WebLink {
    QString objectName;
    QString caption;
    QString address;
};

// In the order of the Edit and Help menus, then the status label. For mnuGameInfo the address is
// the search service's query address, to which gameInfoUrl appends a title.
const QList<WebLink>& webLinks();

// The entry of a control, or nullptr when the control opens no address.
const WebLink* webLink(QStringView objectName);

// The fixed address of a control; an empty QUrl when it has none.
QUrl webLinkUrl(QStringView objectName);

// The web search for a game title. The title is percent-encoded, so that blanks, "&", "+", "%" or
// "#" in it stay part of the searched text and cannot change the address.
QUrl gameInfoUrl(const QString& title);

// Opens the address in the user's browser. A failure (no browser, no handler) is silent.
void openWebLink(const QUrl& url);

} // namespace zam::links
