/*
 * Builds the three-button question about a file changed outside the editor and reads back which
 * button was chosen. Each button carries its OutsideChangeAnswer in a dynamic property, and
 * askOutsideChange reads that property from the clicked button instead of comparing button
 * pointers.
 */
#include "files/OutsideChange.h"

#include <QMessageBox>
#include <QPushButton>

namespace zam {
namespace {

    const char* const kAnswerProperty = "outsideChangeAnswer";

} // namespace

std::unique_ptr<QMessageBox> makeOutsideChangeBox(QWidget* parent, const QString& caption, const QString& file)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Question, caption,
        file + QStringLiteral(" was changed outside the editor."), QMessageBox::NoButton, parent);
    box->setObjectName(QStringLiteral("OutsideChangeBox"));
    // Application-modal: every window of the editor is blocked, not only the parent.
    box->setWindowModality(Qt::ApplicationModal);
    const auto add = [&box](const QString& text, QMessageBox::ButtonRole role, OutsideChangeAnswer answer) {
        QPushButton* button = box->addButton(text, role);
        button->setProperty(kAnswerProperty, int(answer));
        return button;
    };
    add(QStringLiteral("Reload"), QMessageBox::DestructiveRole, OutsideChangeAnswer::Reload);
    add(QStringLiteral("Overwrite"), QMessageBox::AcceptRole, OutsideChangeAnswer::Overwrite);
    QPushButton* cancel = add(QStringLiteral("Cancel"), QMessageBox::RejectRole, OutsideChangeAnswer::Cancel);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    return box;
}

OutsideChangeAnswer askOutsideChange(QWidget* parent, const QString& caption, const QString& file)
{
    const std::unique_ptr<QMessageBox> box = makeOutsideChangeBox(parent, caption, file);
    box->exec();
    const QAbstractButton* clicked = box->clickedButton();
    const QVariant answer = clicked ? clicked->property(kAnswerProperty) : QVariant();
    // No button clicked, or a button without the property, answers Cancel.
    return answer.isValid() ? OutsideChangeAnswer(answer.toInt()) : OutsideChangeAnswer::Cancel;
}

} // namespace zam
