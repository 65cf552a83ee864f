// The code box's reading. It is made again from the box's text at every change: one cheat has a
// handful of lines, so nothing is kept between changes.
#include "panels/CodeMeaningPanel.h"

#include "codes/CodeFixes.h"
#include "codes/CodeWarnings.h"
#include "codes/CodeWords.h"
#include "store/Format.h"
#include "validate/ValidateEntry.h"
#include "widgets/Controls.h"
#include "widgets/Text1252.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

namespace zam::ui {

namespace {

    QString ruleWords(std::string_view name)
    {
        for (const zam::CodeRule& rule : zam::codeRules())
            if (rule.name == name)
                return fromBytes(rule.description);
        return {};
    }

    QString kindWords(zam::RecordKind kind)
    {
        switch (kind) {
        case zam::RecordKind::ExtensionList:
            return QStringLiteral("A list of code extensions: value and range lines only, no code lines.");
        case zam::RecordKind::JokerNormal:
            return QStringLiteral("A joker command (normal); its \"?\" digits take no code extensions.");
        case zam::RecordKind::JokerReversed:
            return QStringLiteral("A joker command (reversed); its \"?\" digits take no code extensions.");
        case zam::RecordKind::Plain:
            break;
        }
        return {};
    }

    // The lines of the code box as the entry checks cut them: at each CR LF.
    std::vector<std::string_view> codeBoxLines(std::string_view codes)
    {
        std::vector<std::string_view> lines;
        std::size_t start = 0;
        for (std::size_t end = codes.find(zam::format::kCrLf); end != std::string_view::npos;
             end = codes.find(zam::format::kCrLf, start)) {
            lines.push_back(codes.substr(start, end - start));
            start = end + zam::format::kCrLf.size();
        }
        lines.push_back(codes.substr(start));
        return lines;
    }

} // namespace

CodeMeaningPanel::CodeMeaningPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlCodeMeaning"));
    txtCodeMeaning = new QPlainTextEdit;
    txtCodeMeaning->setObjectName(QStringLiteral("txtCodeMeaning"));
    txtCodeMeaning->setReadOnly(true);
    txtCodeMeaning->setTabChangesFocus(true);
    txtCodeMeaning->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtCodeMeaning->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // A few lines; the window gives it more room when it has room to give.
    const QFontMetrics metrics(txtCodeMeaning->font());
    const int frame = 2 * txtCodeMeaning->frameWidth() + 2 * qCeil(txtCodeMeaning->document()->documentMargin());
    txtCodeMeaning->setMinimumHeight(metrics.lineSpacing() * 6 + frame);
    lblCodeMeaning = makeFieldLabel(
        "lblCodeMeaning", QStringLiteral("What the Codes Do"), txtCodeMeaning, QStringLiteral("What the codes do"));
    btnFixCode = new QPushButton(QStringLiteral("Split into &Bytes"));
    btnFixCode->setObjectName(QStringLiteral("btnFixCode"));
    btnFixCode->setAutoDefault(false);
    btnFixCode->setToolTip(QStringLiteral(
        "Rewrite each 16-bit write at an odd address as two byte writes, which a console runs without an error"));
    btnFixCode->setEnabled(false);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lblCodeMeaning, 0, 0, Qt::AlignLeft | Qt::AlignBottom);
    layout->addWidget(btnFixCode, 0, 1, Qt::AlignRight);
    layout->addWidget(txtCodeMeaning, 1, 0, 1, 2);
    layout->setRowStretch(1, 1);
    connect(btnFixCode, &QPushButton::clicked, this, &CodeMeaningPanel::fixRequested);
}

void CodeMeaningPanel::clear()
{
    txtCodeMeaning->clear();
    btnFixCode->setEnabled(false);
}

// A warning is marked with its sign where the font can draw it; a note, which is usually meant,
// only says that it is one.
QString CodeMeaningPanel::markerOf(std::string_view rule) const
{
    const zam::CodeRule* found = zam::findCodeRule(rule);
    if (found && found->level == zam::RuleLevel::Note)
        return QStringLiteral("note:");
    constexpr char32_t kWarningSign = 0x26A0;
    return QFontMetrics(txtCodeMeaning->font()).inFontUcs4(kWarningSign) ? QString(QChar(kWarningSign))
                                                                         : QStringLiteral("warning:");
}

void CodeMeaningPanel::showCodes(zam::RecordKind kind, const std::string& codes, const std::string& id, bool editable)
{
    QStringList lines;
    if (const QString words = kindWords(kind); !words.isEmpty())
        lines << words;
    const std::vector<zam::CodeLineWords> readings = zam::describeCodes(codes, zam::CheatPlace { id, {} });
    if (readings.empty() && kind != zam::RecordKind::ExtensionList)
        lines << QStringLiteral("No code lines.");
    // Numbers of one width, so that the words of every line start in one column.
    const int width = int(QString::number(readings.size()).size());
    const QString indent(width + 2, QLatin1Char(' '));
    const std::vector<std::string_view> boxLines = codeBoxLines(codes);
    for (const zam::CodeLineWords& reading : readings) {
        lines << QStringLiteral("%1: %2").arg(reading.line + 1, width).arg(fromBytes(reading.words));
        // Update runs the same check, so a line marked here is one it stops at. The first line of
        // its message says what is wrong; the rest (the list of valid opcodes) is for the box.
        zam::CheatLines counted;
        if (reading.line < boxLines.size())
            if (const zam::RuleVerdict refused = zam::checkCodeLine(boxLines[reading.line], counted))
                lines << indent + QStringLiteral("error: ")
                        + fromBytes(std::string_view(refused->message).substr(0, refused->message.find('\r')));
        for (std::string_view rule : reading.rules)
            lines << indent + markerOf(rule) + QLatin1Char(' ') + fromBytes(rule) + QStringLiteral(" - ")
                    + ruleWords(rule);
    }
    // A joker's wild cards are said in its first line already.
    if (kind == zam::RecordKind::Plain && codes.find(zam::format::kRangeLine) != std::string::npos)
        lines << QStringLiteral("The \"?\" digits take their values from the code extensions.");
    const QString text = lines.join(QLatin1Char('\n'));
    if (text != txtCodeMeaning->toPlainText())
        txtCodeMeaning->setPlainText(text);
    btnFixCode->setEnabled(editable && !zam::codeFixes(zam::readCheatCodes(codes)).empty());
}

} // namespace zam::ui
