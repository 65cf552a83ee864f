// The window's message boxes, each under the window's caption. A function given at the start
// runs before any box opens, so that the work in hand is kept first.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace zam::ui {

class MessageBoxes {
public:
    MessageBoxes(QWidget* parent, QString caption, std::function<void()> beforeDialog);

    void showInfo(const QString& text);
    void showCritical(const QString& text);
    // Without the function above: it tells that the function's own work failed.
    void showWarning(const QString& text);
    // Yes, No or Cancel, Cancel the default.
    int askQuestion(const QString& text);
    // Yes or No, Yes the default.
    int askYesNo(const QString& text);
    // To be called before any other modal dialog opens over the window.
    void beforeDialog() const;
    QWidget* parent() const { return m_parent; }
    const QString& caption() const { return m_caption; }

private:
    QWidget* m_parent;
    QString m_caption;
    std::function<void()> m_beforeDialog;
};

} // namespace zam::ui
