// The status line's label.
#include "window/StatusLine.h"

#include "files/Links.h"
#include "widgets/Controls.h"
#include "widgets/WidgetHelpers.h"

#include <QLabel>
#include <QMouseEvent>
#include <QStatusBar>

namespace zam::ui {

namespace {

    const QString kCredits = QStringLiteral("Cheat database editor for [zam] - edit with care, save often");

} // namespace

// Stretch 1 lets the label take the bar's whole free width, and the bar becomes its parent.
StatusLine::StatusLine(QStatusBar* bar)
{
    lblCredits = new QLabel;
    lblCredits->setObjectName(QStringLiteral("lblCredits"));
    lblCredits->setToolTip(zam::links::webLink(u"lblCredits")->address);
    lblCredits->setCursor(Qt::PointingHandCursor);
    lblCredits->setContentsMargins(4, 0, 4, 0);
    // A label has no click signal of its own.
    new EventWatch(lblCredits, [this](QEvent* event) {
        // Other events return false, so the label still gets them.
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A click counts only when the left button is released inside the label, so pressing and
        // then dragging off it opens nothing.
        if (mouse->button() != Qt::LeftButton || !lblCredits->rect().contains(mouse->position().toPoint()))
            return false;
        lblCredits_Click();
        return true;
    });
    bar->setObjectName(QStringLiteral("statusBar"));
    bar->addWidget(lblCredits, 1);
}

// Unlike setText, this repaints the label at once.
void StatusLine::showStatus(const QString& text)
{
    zam::ui::showStatus(lblCredits, text);
}

void StatusLine::showCredits()
{
    lblCredits->setText(kCredits);
}

void StatusLine::setText(const QString& text)
{
    lblCredits->setText(text);
}

void StatusLine::lblCredits_Click()
{
    // Looks up the link by the label's objectName, as the tooltip does.
    zam::links::openWebLink(zam::links::webLinkUrl(u"lblCredits"));
}

} // namespace zam::ui
