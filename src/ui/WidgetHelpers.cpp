// Small helpers for the window's widgets.
#include "WidgetHelpers.h"

#include "Text1252.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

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

namespace {

    // The relative luminance of a colour on an sRGB screen.
    double luminance(const QColor& colour)
    {
        const auto linear = [](float channel) {
            return channel <= 0.04045f ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        const QColor rgb = colour.toRgb();
        return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
    }

} // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor readableAgainst(const QColor& colour, const QColor& other)
{
    if (contrastRatio(colour, other) >= kReadableContrast)
        return colour;
    // Away from the other colour's brightness, towards black or white, whichever leaves the most
    // room (one of them is readable on any colour). Along the lightness of one hue the contrast
    // grows steadily, so halving finds the readable colour nearest to the one asked for.
    const bool darker = contrastRatio(Qt::black, other) >= contrastRatio(Qt::white, other);
    const QColor hsl = colour.toHsl();
    const float hue = hsl.hslHueF();
    const float saturation = hsl.hslSaturationF();
    float near = hsl.lightnessF();
    float far = darker ? 0.0f : 1.0f;
    for (int step = 0; step < 16; ++step) {
        const float middle = (near + far) / 2;
        if (contrastRatio(QColor::fromHslF(hue, saturation, middle), other) >= kReadableContrast)
            far = middle;
        else
            near = middle;
    }
    return QColor::fromHslF(hue, saturation, far).toRgb();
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
