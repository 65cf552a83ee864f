// Finding a cheat of the listed game by a piece of its description, from the Edit menu or the
// keyboard (Ctrl+F asks for the text, F3 goes on after the selected cheat).
#include "formZAMEditor.h"

#include "RecoveryFile.h"

#include "CheatListModel.h"
#include "Text1252.h"

#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QListView>

#include <functional>
#include <utility>

namespace {

// The shift state of a key press: 1 Shift, 2 Ctrl, 4 Alt, added together.
constexpr int kShiftMask = 1;
constexpr int kCtrlMask = 2;
constexpr int kAltMask = 4;

int shiftState(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? kShiftMask : 0) | (modifiers & Qt::ControlModifier ? kCtrlMask : 0)
        | (modifiers & Qt::AltModifier ? kAltMask : 0);
}

enum class SearchKey { None, Find, FindNext };

SearchKey searchKey(int keyCode, int shift)
{
    if (keyCode == Qt::Key_F3)
        return SearchKey::FindNext;
    // Ctrl+Shift+F and the like are left to the focused control.
    if (keyCode == Qt::Key_F && shift == kCtrlMask)
        return SearchKey::Find;
    return SearchKey::None;
}

// An event filter that hands every event to a function of its owner.
class EventHook : public QObject {
public:
    EventHook(QObject* owner, std::function<bool(QObject*, QEvent*)> hook)
        : QObject(owner)
        , m_hook(std::move(hook))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override { return m_hook(watched, event); }

private:
    std::function<bool(QObject*, QEvent*)> m_hook;
};

} // namespace

void formZAMEditor::mnuEditFind_Click()
{
    QInputDialog box(this);
    box.setObjectName(QStringLiteral("FindCheat"));
    box.setWindowTitle(QStringLiteral("Find Cheat"));
    box.setLabelText(QStringLiteral("Enter text to find:"));
    box.setInputMode(QInputDialog::TextInput);
    box.setTextValue(QString());
    box.setWindowModality(Qt::ApplicationModal);
    m_recovery->flush();
    m_searchText = box.exec() == QDialog::Accepted ? box.textValue() : QString();
    if (!m_searchText.isEmpty())
        FindCheat(0);
}

void formZAMEditor::mnuEditFindNext_Click()
{
    const QModelIndex current = lstCheats->currentIndex();
    FindCheat(current.isValid() ? current.row() + 1 : 0);
}

void formZAMEditor::FindCheat(int start)
{
    if (m_searchText.isEmpty() || start < 0) {
        mnuEditFind_Click();
        return;
    }
    // The whole description is searched, also where the list shows it cut.
    const int count = m_cheats->rowCount();
    for (int row = start; row < count; ++row) {
        if (zam::fromBytes(m_cheats->description(row)).contains(m_searchText, Qt::CaseInsensitive)) {
            if (row == lstCheats->currentIndex().row())
                showCredits(); // found where it stands: no earlier "not found" stays
            setListIndex(lstCheats, row);
            lstCheats->scrollTo(m_cheats->index(row));
            return;
        }
    }
    // No wrap and no message box, so that F3 can be pressed on; the status line tells the end.
    const QString quoted = QStringLiteral("'") + m_searchText + QStringLiteral("'.");
    showStatus(start == 0 ? QStringLiteral("No listed cheat contains ") + quoted
                          : QStringLiteral("No cheat below the selected one contains ") + quoted);
}

void formZAMEditor::Form_KeyDown(int KeyCode, int Shift)
{
    switch (searchKey(KeyCode, Shift)) {
    case SearchKey::FindNext:
        mnuEditFindNext_Click();
        break;
    case SearchKey::Find:
        mnuEditFind_Click();
        break;
    case SearchKey::None:
        break;
    }
}

// The window sees the search keys before the control that has the focus, wherever that is; every
// other key goes on to the control. Qt first offers a key to the focused control as a shortcut
// override and fires a menu shortcut only when nobody claims it: the keys of the search are claimed
// here, so that their menu shortcuts (shown in the menu) never run the same command a second time.
void formZAMEditor::installKeyPreview()
{
    auto* hook = new EventHook(this, [this](QObject* watched, QEvent* event) {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != this)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const int shift = shiftState(key->modifiers());
        if (searchKey(key->key(), shift) == SearchKey::None)
            return false;
        if (event->type() == QEvent::KeyPress)
            Form_KeyDown(key->key(), shift);
        event->accept();
        return true;
    });
    qApp->installEventFilter(hook);
}
