// The window's message boxes.
#include "dialogs/MessageBoxes.h"

#include <QMessageBox>

#include <utility>

namespace zam::ui {

// Every box uses this parent and caption. The parent pointer is only stored, and nothing here
// deletes it.
MessageBoxes::MessageBoxes(QWidget* parent, QString caption)
    : m_parent(parent)
    , m_caption(std::move(caption))
{
}

void MessageBoxes::showInfo(const QString& text)
{
    QMessageBox box(QMessageBox::Information, m_caption, text, QMessageBox::Ok, m_parent);
    box.exec();
}

void MessageBoxes::showCritical(const QString& text)
{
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
    // exec returns the button pressed as an int. With Cancel as the default, pressing Enter takes
    // neither Yes nor No.
    QMessageBox box(
        QMessageBox::Question, m_caption, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, m_parent);
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec();
}

int MessageBoxes::askYesNo(const QString& text)
{
    QMessageBox box(QMessageBox::Question, m_caption, text, QMessageBox::Yes | QMessageBox::No, m_parent);
    // Yes is the default, so pressing Enter answers Yes.
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec();
}

} // namespace zam::ui
