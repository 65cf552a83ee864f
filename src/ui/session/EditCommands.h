// The undo steps of the window: each edit of the database is one command on the window's undo
// stack, holding what the edit changed in the document (the game's block before and after), never
// a copy of the file.
#pragma once

#include "edit/Document.h"

#include <QString>
#include <QUndoCommand>

#include <functional>

namespace zam::ui {

enum class EditKind { Update, Add, NewGame, Remove, DeleteGame, Import, Fix };

// The step's name as the Edit menu shows it after "Undo " and "Redo ": "Update 'Infinite Health'".
// `subject` is the cheat's description, the game's title or the imported file.
QString editStepName(EditKind kind, const QString& subject);

// One edit that already happened. Pushing it runs redo() once, which must not make the edit a
// second time; every later redo() and undo() hands the step to `replay`.
class GameEditCommand : public QUndoCommand {
public:
    // Puts the step back (forward false) or makes it again (forward true).
    using Replay = std::function<void(const GameEdit& edit, bool forward)>;

    GameEditCommand(const QString& name, GameEdit edit, Replay replay);

    void undo() override;
    void redo() override;

    const GameEdit& edit() const { return m_edit; }

private:
    GameEdit m_edit;
    Replay m_replay;
    bool m_pushed = false;
};

} // namespace zam::ui
