// Small helpers for the window's widgets.
#include "widgets/WidgetHelpers.h"

#include "store/Bytes.h"
#include "widgets/Text1252.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextDocument>
#include <QVariant>

#include <optional>
#include <utility>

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

    // Cut lines are shown as their start, this mark and their end.
    constexpr QChar kCutMark(0x2026);
    constexpr std::size_t kShownTail = zam::ui::kShownLineLength / 5;
    constexpr std::size_t kShownHead = zam::ui::kShownLineLength - kShownTail - 1;

    // A box showing a cut text holds the whole bytes in this property, and its own tooltip in the
    // other one meanwhile.
    constexpr char kWholeBytes[] = "zamWholeBytes";
    constexpr char kOwnToolTip[] = "zamOwnToolTip";

    bool hasLongLine(std::string_view bytes)
    {
        std::size_t start = 0;
        while (bytes.size() - start > zam::ui::kShownLineLength) {
            const std::size_t end = bytes.find('\n', start);
            if (end == std::string_view::npos || end - start > zam::ui::kShownLineLength)
                return true;
            start = end + 1;
        }
        return false;
    }

    template <typename Box> void keepWholeBytes(Box* box, std::string_view bytes, bool cut)
    {
        const bool wasCut = box->property(kWholeBytes).isValid();
        if (cut) {
            if (!wasCut)
                box->setProperty(kOwnToolTip, box->toolTip());
            box->setProperty(kWholeBytes, QByteArray(bytes.data(), qsizetype(bytes.size())));
            box->setReadOnly(true);
            box->setToolTip(
                QStringLiteral("Too long to edit here (%1 characters): shown cut, kept whole.").arg(bytes.size()));
        } else if (wasCut) {
            box->setProperty(kWholeBytes, QVariant());
            box->setReadOnly(false);
            box->setToolTip(box->property(kOwnToolTip).toString());
        }
    }

    std::optional<std::string> wholeBytes(const QWidget* box)
    {
        const QVariant whole = box->property(kWholeBytes);
        if (!whole.isValid())
            return std::nullopt;
        const QByteArray bytes = whole.toByteArray();
        return std::string(bytes.constData(), std::size_t(bytes.size()));
    }

} // namespace

QString shownText(std::string_view bytes)
{
    if (!hasLongLine(bytes))
        return fromBytes(bytes);
    QString text;
    std::size_t start = 0;
    while (start <= bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        const std::string_view line = bytes.substr(start, end - start);
        if (line.size() > kShownLineLength)
            text += fromBytes(line.substr(0, kShownHead)) + kCutMark + fromBytes(line.substr(line.size() - kShownTail));
        else
            text += fromBytes(line);
        if (end < bytes.size())
            text += QLatin1Char('\n');
        start = end + 1;
    }
    return text;
}

void clearBox(QLineEdit* box)
{
    keepWholeBytes(box, {}, false);
    box->clear();
}

void clearBox(QPlainTextEdit* box)
{
    keepWholeBytes(box, {}, false);
    box->clear();
}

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
    if (std::optional<std::string> whole = wholeBytes(box))
        return std::move(*whole);
    QString text = rawText(box).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return toBytes(text.replace(kCrPicture, QLatin1Char('\r')).replace(kLfPicture, QLatin1Char('\n')));
}

void setCodeBoxBytes(QPlainTextEdit* box, std::string_view bytes)
{
    keepWholeBytes(box, bytes, hasLongLine(bytes));
    QStringList lines = shownText(bytes).split(QStringLiteral("\r\n"));
    for (QString& line : lines)
        line.replace(QLatin1Char('\r'), kCrPicture).replace(QLatin1Char('\n'), kLfPicture);
    const QString text = lines.join(QLatin1Char('\n'));
    if (rawText(box) != text)
        box->setPlainText(text);
}

std::string lineBoxBytes(const QLineEdit* box)
{
    if (std::optional<std::string> whole = wholeBytes(box))
        return std::move(*whole);
    return toBytes(box->text());
}

void resetLineBoxBytes(QLineEdit* box, std::string_view bytes)
{
    if (box->property(kWholeBytes).isValid()) {
        setLineBoxBytes(box, bytes);
        return;
    }
    const QString text = fromBytes(bytes);
    if (box->text() != text)
        box->setText(text);
}

void setLineBoxBytes(QLineEdit* box, std::string_view bytes)
{
    keepWholeBytes(box, bytes, hasLongLine(bytes));
    const QString text = shownText(bytes);
    if (box->text() != text)
        box->setText(text);
}

} // namespace zam::ui
