// The window's message boxes, each under the window's caption.
#pragma once

#include <QString>

class QWidget;

namespace zam::ui {

class MessageBoxes {
public:
    MessageBoxes(QWidget* parent, QString caption);

    void showInfo(const QString& text);
    void showCritical(const QString& text);
    void showWarning(const QString& text);
    // Yes, No or Cancel, Cancel the default.
    int askQuestion(const QString& text);
    // Yes or No, Yes the default.
    int askYesNo(const QString& text);
    QWidget* parent() const { return m_parent; }
    const QString& caption() const { return m_caption; }

private:
    QWidget* m_parent;
    QString m_caption;
};

} // namespace zam::ui
