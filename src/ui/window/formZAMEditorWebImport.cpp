// The main window's import of the Game Shark codes of a saved web page into one game of the loaded
// database: the page is scanned by the core, the import dialog names the game, and every cheat found
// goes through the window's own WriteCheat, as an Add would. (The page's import plan and the cheat
// files' share a name, so the two stay in files of their own.)
#include "formZAMEditor.h"

#include "dialogs/MessageBoxes.h"
#include "dialogs/formImportHTML.h"
#include "edit/CheatRecord.h"
#include "files/DatabaseFile.h"
#include "import/PageScan.h"
#include "panels/CheatEditor.h"
#include "panels/GameBrowser.h"
#include "session/EditCommands.h"
#include "widgets/Text1252.h"
#include "widgets/WidgetHelpers.h"

#include <QFileInfo>
#include <QStringList>

#include <string>

using zam::fromBytes;
using zam::toBytes;

namespace {

const QString kWebPageFilter
    = QStringLiteral("Web Pages (*.htm*,*.?htm*,*.asp)|*.htm*;*.?htm*;*.asp|All files (*.*)|*.*");

QString importDoneText()
{
    return QStringList {
        QStringLiteral("Import is done."),
        QString(),
        QStringLiteral("This feature is designed to be used with Game Shark Code Creator Club"),
        QStringLiteral("and GameBuster's Paradise Web Pages"),
        QStringLiteral("Please refer to Help to access the web site."),
        QString(),
        QStringLiteral("Note: Codes with wild cards are not imported."),
    }
        .join(QStringLiteral("\r\n"));
}

} // namespace

void formZAMEditor::mnuFileImport_Click()
{
    ImportHTML();
}

void formZAMEditor::ImportHTML()
{
    const QString path = OpenDialog(this, kWebPageFilter, QStringLiteral("Import Codes from Web Page"), dialogFolder());
    // A pipe or a device would not end the read: it is refused below, not taken for an empty page.
    if (!FileExists(path) && !zam::ui::DatabaseFile::isNotAFile(path))
        return;

    zam::ui::DatabaseFile::ReadResult read;
    std::string title;
    {
        zam::ui::BusyCursor busy;
        showStatus(QStringLiteral("Importing HTML..."));
        read = zam::ui::DatabaseFile::read(path);
        if (read.bytes)
            title = zam::pageTitle(*read.bytes);
    }
    if (!read.bytes) {
        showCredits();
        m_messages->showCritical(zam::ui::DatabaseFile::readFailureText(path, read.reason));
        return;
    }
    const std::string page = std::move(*read.bytes);

    // The selected game is offered for the second choice, from the document: the lists may show
    // a very long title cut.
    const zam::GameRef selected = m_browser->gameAt(m_browser->currentRow());
    const QString selectedTitle = selected.valid() ? fromBytes(doc().title(selected)) : QString();
    const QString selectedId = selected.valid() ? fromBytes(doc().id(selected)) : QStringLiteral("SLUS-00000");
    formImportHTML dialog(this);
    dialog.presetFields(fromBytes(title), selectedTitle, fromBytes(title), selectedId);
    dialog.exec();
    if (dialog.GameTitle.isEmpty()) {
        showCredits();
        return;
    }

    {
        // The busy pointer ends before the message, which waits for the user.
        zam::ui::BusyCursor busy;
        const zam::ImportTarget target { toBytes(dialog.GameTitle), toBytes(dialog.Category), toBytes(dialog.GameID) };
        const zam::PageImportPlan plan = zam::planImport(target, zam::scanPage(page, target));
        {
            // The whole page is one step of the undo history.
            const zam::ui::DatabaseSession::EditStep step(
                *m_session, zam::ui::editStepName(zam::ui::EditKind::Import, QFileInfo(path).fileName()), plan.key);
            for (const zam::CheatWrite& write : plan.writes) {
                zam::ComposedEntry entry;
                entry.title = target.gameTitle;
                entry.id = target.gameId;
                entry.key = plan.key;
                entry.description = write.description;
                entry.record = write.record;
                WriteCheat(plan.key, write.description, entry);
            }
        }
        m_cheatEditor->RefreshCheatList();
    }
    m_messages->showInfo(importDoneText());
    showCredits();
}

// Looking into other games selects them in the document; the game the window shows is selected
