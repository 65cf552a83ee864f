// Small helpers for the window's widgets: colours, locked boxes, the busy pointer, progress texts
// in the status label, and the text of the boxes as database bytes.
#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QPalette>
#include <QString>

#include <string>
#include <string_view>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace zam::ui {

void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour);

// How far apart two colours are for the eye: 1 for equal brightness, 21 for black on white.
double contrastRatio(const QColor& a, const QColor& b);

// The colour of the same hue, lighter or darker as needed, that stands out from `other` by at
// least the ratio that text needs to stay readable: a red or a green means the same on a light
// palette and on a dark one.
QColor readableAgainst(const QColor& colour, const QColor& other);
inline constexpr double kReadableContrast = 4.5;

// The system colours of an editable box and of a locked one.
QColor editableColour();
QColor lockedColour();

// Enables or locks a box, with the background that says which.
void setEditable(QWidget* box, bool enabled);

// Shows the busy pointer for the life of the object.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// A count and its noun for a message: "1 cheat", "2 cheats".
QString counted(std::size_t count, std::string_view noun);

// Writes a text into the status label and repaints it at once.
void showStatus(QLabel* label, const QString& text);

// Progress texts of a long scan, written at most every few milliseconds: often enough to show
// progress, rarely enough that listing 100,000 games is not slowed down by painting. The clock
// itself is read only every few hundred steps.
class Progress {
public:
    explicit Progress(QLabel* label)
        : m_label(label)
    {
    }

    template <typename MakeText> void step(MakeText makeText)
    {
        if (m_steps++ % kStepsPerClockRead != 0)
            return;
        if (m_timer.isValid() && m_timer.elapsed() < kIntervalMs)
            return;
        m_timer.start();
        showStatus(m_label, makeText());
    }

private:
    static constexpr qint64 kIntervalMs = 50;
    static constexpr unsigned kStepsPerClockRead = 256;
    QLabel* m_label;
    QElapsedTimer m_timer;
    unsigned m_steps = 0;
};

// The most characters of one line that the window shows. Qt lays out a line whole, which takes
// longer than a frame from some ten thousand characters on; no line of a real list comes near this.
inline constexpr std::size_t kShownLineLength = 1000;

// Bytes as the window shows them in a list, a label or a message: a line longer than
// kShownLineLength keeps its start and its end around "\u2026". Only what is shown is converted.
QString shownText(std::string_view bytes);

// A box given a line longer than kShownLineLength shows it cut and becomes read-only, keeping the
// whole bytes, which reading the box answers until other bytes are set or it is cleared: an
// update of the other fields then writes the long text back unchanged.
void clearBox(QLineEdit* box);
void clearBox(QPlainTextEdit* box);

// The lines of a code box as bytes joined by CR LF. No-break spaces survive: the raw text is read,
// since toPlainText() folds them into blanks.
std::string codeBoxBytes(const QPlainTextEdit* box);
// Shows bytes with CR LF line ends in a code box; an unchanged text is not set again, so that no
// change handler runs for nothing.
void setCodeBoxBytes(QPlainTextEdit* box, std::string_view bytes);

std::string lineBoxBytes(const QLineEdit* box);
void setLineBoxBytes(QLineEdit* box, std::string_view bytes);
// Puts back bytes read from the box itself (trimmed, say): a box showing a cut text stays so, any
// other shows them whole, as they were typed, and stays editable.
void resetLineBoxBytes(QLineEdit* box, std::string_view bytes);

} // namespace zam::ui
