#include "session/EditCommands.h"

namespace zam::ui {

QString editStepName(EditKind kind, const QString& subject)
{
    QString verb;
    switch (kind) {
    case EditKind::Update:
        verb = QStringLiteral("Update");
        break;
    case EditKind::Add:
        verb = QStringLiteral("Add");
        break;
    case EditKind::NewGame:
        verb = QStringLiteral("New Game");
        break;
    case EditKind::Remove:
        verb = QStringLiteral("Remove");
        break;
    case EditKind::DeleteGame:
        verb = QStringLiteral("Delete Game");
        break;
    case EditKind::Import:
        verb = QStringLiteral("Import");
        break;
    case EditKind::Fix:
        verb = QStringLiteral("Fix");
        break;
    }
    // A menu text reads "&" as the mark of a shortcut letter; a name shows it as it is.
    return verb + QStringLiteral(" '") + QString(subject).replace(QLatin1Char('&'), QStringLiteral("&&"))
        + QLatin1Char('\'');
}

GameEditCommand::GameEditCommand(const QString& name, GameEdit edit, Replay replay)
    : QUndoCommand(name)
    , m_edit(std::move(edit))
    , m_replay(std::move(replay))
{
}

void GameEditCommand::undo()
{
    m_replay(m_edit, false);
}

void GameEditCommand::redo()
{
    // The stack calls redo() when the command is pushed, after the edit was made.
    if (!m_pushed) {
        m_pushed = true;
        return;
    }
    m_replay(m_edit, true);
}

} // namespace zam::ui
