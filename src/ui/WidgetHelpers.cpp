// Small helpers for the window's widgets.
#include "WidgetHelpers.h"

#include "Text1252.h"
#include "store/Bytes.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextDocument>

namespace zam::ui {

namespace {

    // The box's text with its lines joined by LF.
    QString rawText(const QPlainTextEdit* box)
    {
        return box->document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    }

    // A lone CR or LF inside a line is shown as its control picture: the box would start a new line
    // at it, and Update would then write a line end that the record never held.
    constexpr QChar kCrPicture(0x240D);
    constexpr QChar kLfPicture(0x240A);

} // namespace

void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

QColor editableColour()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Base);
}

QColor lockedColour()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Button);
}

void setEditable(QWidget* box, bool enabled)
{
    box->setEnabled(enabled);
    setColour(box, QPalette::Base, enabled ? editableColour() : lockedColour());
}

BusyCursor::BusyCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    QApplication::restoreOverrideCursor();
}

QString counted(std::size_t count, std::string_view noun)
{
    return QString::fromStdString(zam::counted(count, noun));
}

void showStatus(QLabel* label, const QString& text)
{
    label->setText(text);
    label->repaint();
}

std::string codeBoxBytes(const QPlainTextEdit* box)
{
    QString text = rawText(box).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return toBytes(text.replace(kCrPicture, QLatin1Char('\r')).replace(kLfPicture, QLatin1Char('\n')));
}

void setCodeBoxBytes(QPlainTextEdit* box, std::string_view bytes)
{
    QStringList lines = fromBytes(bytes).split(QStringLiteral("\r\n"));
    for (QString& line : lines)
        line.replace(QLatin1Char('\r'), kCrPicture).replace(QLatin1Char('\n'), kLfPicture);
    const QString text = lines.join(QLatin1Char('\n'));
    if (rawText(box) != text)
        box->setPlainText(text);
}

std::string lineBoxBytes(const QLineEdit* box)
{
    return toBytes(box->text());
}

void setLineBoxBytes(QLineEdit* box, std::string_view bytes)
{
    const QString text = fromBytes(bytes);
    if (box->text() != text)
        box->setText(text);
}

} // namespace zam::ui
