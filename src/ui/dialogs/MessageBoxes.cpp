// The window's message boxes.
#include "dialogs/MessageBoxes.h"

#include <QMessageBox>

#include <utility>

namespace zam::ui {

MessageBoxes::MessageBoxes(QWidget* parent, QString caption, std::function<void()> beforeDialog)
    : m_parent(parent)
    , m_caption(std::move(caption))
    , m_beforeDialog(std::move(beforeDialog))
{
}

void MessageBoxes::beforeDialog() const
{
    if (m_beforeDialog)
        m_beforeDialog();
}

void MessageBoxes::showInfo(const QString& text)
{
    beforeDialog();
    QMessageBox box(QMessageBox::Information, m_caption, text, QMessageBox::Ok, m_parent);
    box.exec();
}

void MessageBoxes::showCritical(const QString& text)
{
    beforeDialog();
    QMessageBox box(QMessageBox::Critical, m_caption, text, QMessageBox::Ok, m_parent);
    box.exec();
}

void MessageBoxes::showWarning(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, m_caption, text, QMessageBox::Ok, m_parent);
    box.exec();
}

int MessageBoxes::askQuestion(const QString& text)
{
    beforeDialog();
    QMessageBox box(
        QMessageBox::Question, m_caption, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, m_parent);
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec();
}

int MessageBoxes::askYesNo(const QString& text)
{
    beforeDialog();
    QMessageBox box(QMessageBox::Question, m_caption, text, QMessageBox::Yes | QMessageBox::No, m_parent);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec();
}

} // namespace zam::ui
