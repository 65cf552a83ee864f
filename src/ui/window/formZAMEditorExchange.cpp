// The main window's cheats in from, and out to, the files that emulator users keep them in:
// DuckStation's cheat list and libretro's .cht file. The core reads and plans; the preview dialog
// lets the user pick; the picked records go into the document as an Add would put them.
#include "formZAMEditor.h"

#include "dialogs/MessageBoxes.h"
#include "dialogs/formImportCheats.h"
#include "files/DatabaseFile.h"
#include "import/CheatExchange.h"
#include "import/DocumentImport.h"
#include "panels/CheatEditor.h"
#include "panels/GameBrowser.h"
#include "session/EditCommands.h"
#include "store/LineEnds.h"
#include "widgets/Text1252.h"
#include "widgets/WidgetHelpers.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QModelIndex>
#include <QProgressDialog>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using zam::fromBytes;
using zam::toBytes;

namespace {

const QString kImportFilter = QStringLiteral("Cheat Files|*.txt;*.cht|DuckStation Cheat Lists|*.txt|"
                                             "libretro and DuckStation Game Files|*.cht|All files (*.*)|*.*");
const QString kMergeFilter
    = QStringLiteral("Cheat Files|*.inf;*.txt;*.cht|Cheat Databases|*.inf|"
                     "DuckStation Cheat Lists|*.txt|libretro and DuckStation Game Files|*.cht|All files (*.*)|*.*");
const QString kLibretroFilter = QStringLiteral("libretro Cheat File (*.cht)");
const QString kDuckStationFilter = QStringLiteral("DuckStation Cheat List (*.txt)");

bool isLibretroFile(const QString& path)
{
    return path.endsWith(QStringLiteral(".cht"), Qt::CaseInsensitive);
}

QString utf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The skipped cheats of an export, one line each; the box shows the first few, its details all.
QString skippedLine(const zam::SkippedExport& cheat)
{
    return utf8(cheat.title) + QStringLiteral(" (") + utf8(cheat.id) + QStringLiteral("): ") + utf8(cheat.description)
        + QStringLiteral(" - ") + utf8(cheat.reason);
}

constexpr qsizetype kSkippedShown = 20;

bool anyCheat(const zam::ImportPlan& plan)
{
    for (const zam::PlannedGame& game : plan.games)
        if (!game.cheats.empty())
            return true;
    return false;
}

// Work that may take longer than this shows its progress.
constexpr int kProgressAfterMs = 500;

} // namespace

// again afterwards.
void formZAMEditor::reselectGame(const std::string& key)
{
    if (!key.empty() && doc().findGame(key).valid())
        doc().selectGame(key);
}

void formZAMEditor::mnuFileImportCheats_Click()
{
    ImportOrMerge(false);
}

void formZAMEditor::mnuFileMerge_Click()
{
    ImportOrMerge(true);
}

// Shows an open dialog, reads the file, settles where its cheats go, plans the import with
// progress and, when the plan holds any cheat, opens the preview; `merge` adds .inf databases and
// uses the merge planners.
void formZAMEditor::ImportOrMerge(bool merge)
{
    const QString title = merge ? QStringLiteral("Merge Database") : QStringLiteral("Import Cheats");
    // An empty path means the dialog was closed without a file.
    const QString path = OpenDialog(this, merge ? kMergeFilter : kImportFilter, title, dialogFolder());
    if (path.isEmpty())
        return;
    zam::ui::DatabaseFile::ReadResult read = zam::ui::DatabaseFile::read(path);
    // A failed read leaves `bytes` empty and gives a reason for the message.
    if (!read.bytes) {
        m_messages->showCritical(zam::ui::DatabaseFile::readFailureText(path, read.reason));
        return;
    }
    // A reference, so that the CR LF conversion below rewrites the bytes the planning lambda
    // reads.
    std::string& bytes = *read.bytes;
    const QString fileName = QFileInfo(path).fileName();
    // Only a merge reads .inf databases; an import of a .inf file goes to the cheat-file readers
    // like any other name.
    const bool database = merge && path.endsWith(QStringLiteral(".inf"), Qt::CaseInsensitive);
    // A database with LF line ends is converted to CR LF before it is planned.
    if (database && zam::checkDatabaseText(bytes) == zam::TextCheck::LfLineEnds)
        bytes = zam::lfToCrLf(bytes);
    // A .cht file is libretro's or one of DuckStation's own, whose name may give the game.
    const bool libretro = isLibretroFile(path);
    std::optional<zam::SourceGame> gameFile;
    // The file name is passed along, as a DuckStation game file's name may give its game.
    if (libretro && zam::isDuckStationGameFile(bytes))
        gameFile = zam::readDuckStationGameFile(bytes, fileName.toStdString());
    // Otherwise it names no game: its cheats go to the selected one.
    const QModelIndex selected = m_browser->currentIndex();
    // A libretro file, or a DuckStation game file that gives no serial, goes to the selected game;
    // a .txt list never does, as it names its games itself.
    const bool toSelected = libretro && (!gameFile || gameFile->serials.empty());
    if (toSelected && !selected.isValid()) {
        m_messages->showInfo(QStringLiteral("Select the game that receives the cheats first."));
        return;
    }
    // A game file that names its game by serial but has no title asks for one; declining ends the
    // import.
    if (gameFile && !toSelected && gameFile->title.empty() && !askGameTitle(*gameFile, fileName))
        return;

    // The lambda picks one planner: a database merge, cheats for the selected game (read from the
    // game file or as libretro), or DuckStation games, each as import or merge.
    const zam::ImportPlan plan
        = planImport(title, fileName, [&](const zam::DatabaseLookup& lookup, const zam::PlanProgress& tell) {
              if (database)
                  return zam::planDatabaseMerge(bytes, lookup, tell);
              if (toSelected) {
                  const zam::GameRef game = m_browser->gameAt(selected.row());
                  const std::vector<zam::SourceCheat> cheats = gameFile ? gameFile->cheats : zam::readLibretro(bytes);
                  return merge ? zam::planLibretroMerge(doc().title(game), doc().id(game), cheats, lookup, tell)
                               : zam::planLibretroImport(doc().title(game), doc().id(game), cheats, lookup, tell);
              }
              const std::vector<zam::SourceGame> games
                  = gameFile ? std::vector<zam::SourceGame> { *gameFile } : zam::readDuckStation(bytes);
              return merge ? zam::planDuckStationMerge(games, lookup, tell)
                           : zam::planDuckStationImport(games, lookup, tell);
          });
    // A stopped plan was cancelled; planImport has already said so in the status bar.
    if (plan.stopped)
        return;
    // A plan whose games all have no cheats counts as empty here, even when it lists games.
    if (!anyCheat(plan)) {
        // An empty preview would say nothing of why: the file is named for what it is.
        m_messages->showInfo((merge ? QStringLiteral("Nothing was merged: no cheat was found in %1, which is %2.")
                                    : QStringLiteral("Nothing was imported: no cheat was found in %1, which is %2."))
                                 .arg(fileName, utf8(std::string(zam::cheatFileKind(bytes)))));
        return;
    }
    previewImport(plan, fileName, merge);
}

zam::ImportPlan formZAMEditor::planImport(const QString& title, const QString& source,
    const std::function<zam::ImportPlan(const zam::DatabaseLookup&, const zam::PlanProgress&)>& plan)
{
    // Runs `plan` with a lookup of the loaded document and a progress callback, behind a busy
    // cursor.
    zam::ui::BusyCursor busy;
    // Planning writes nothing, so Cancel leaves the database as it is.
    QProgressDialog progress(QStringLiteral("Reading %1...").arg(source), QStringLiteral("Cancel"), 0, 0, this);
    progress.setObjectName(QStringLiteral("dlgProgress"));
    progress.setWindowTitle(title);
    progress.setWindowModality(Qt::WindowModal);
    // The dialog appears only if the work takes longer than half a second.
    progress.setMinimumDuration(kProgressAfterMs);
    // The callback returns false once Cancel was pressed, telling the planner to stop.
    const zam::PlanProgress tell = [&progress](std::size_t done, std::size_t total) {
        progress.setMaximum(int(total));
        progress.setValue(int(done));
        return !progress.wasCanceled();
    };
    const zam::DatabaseLookup lookup = zam::documentLookup(doc());
    // The lookup is built from the document before planning, so the plan compares against the
    // database as it stood when planning began.
    zam::ImportPlan planned = plan(lookup, tell);
    if (planned.stopped)
        showStatus(QStringLiteral("%1 cancelled: nothing was written.").arg(title));
    return planned;
}

void formZAMEditor::previewImport(const zam::ImportPlan& plan, const QString& source, bool merge)
{
    formImportCheats preview(plan, this, merge);
    if (preview.exec() != QDialog::Accepted)
        return;
    // The undo step is named after the source file.
    ImportCheats(plan, preview.chosen(), zam::ui::editStepName(zam::ui::EditKind::Import, source), merge);
}

void formZAMEditor::ImportCheats(
    const zam::ImportPlan& plan, const std::vector<zam::PlanPick>& picks, const QString& stepName, bool merge)
{
    // Only the picks that add or change something become writes.
    const zam::ImportWrites writes = zam::importWrites(plan, picks);
    // Nothing to write makes no undo step, so the database stays as clean as it was.
    if (writes.games.empty()) {
        m_messages->showInfo(merge ? QStringLiteral("Nothing was merged: no chosen cheat is new or changed.")
                                   : QStringLiteral("Nothing was imported: no chosen cheat is new or changed."));
        return;
    }
    std::size_t newGames = 0;
    {
        zam::ui::BusyCursor busy;
        const QString doing = merge ? QStringLiteral("Merging cheats...") : QStringLiteral("Importing cheats...");
        showStatus(doing);
        // An empty cancel label gives no Cancel button: writing, once begun, runs to its end.
        QProgressDialog progress(doing, QString(), 0, int(writes.games.size()), this);
        progress.setObjectName(QStringLiteral("dlgProgress"));
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(kProgressAfterMs);
        // Taken before the writes, for the undo step and for the row shown afterwards.
        const std::string& firstKey = writes.games.front().key;
        {
            // Every chosen cheat, in every game, is one step of the undo history. The new games go
            // in together, in the order of the file, before every other game.
            const zam::ui::DatabaseSession::EditStep step(*m_session, stepName, firstKey);
            zam::writeImport(doc(), writes, [&progress](std::size_t done) { progress.setValue(int(done)); });
        }
        // Reaching the maximum closes the dialog.
        progress.setValue(progress.maximum());
        newGames = writes.newGames;
        // Only new games are appended to the list, in the order of the writes; rows of existing
        // games stay.
        for (const zam::GameWrites& game : writes.games)
            if (game.newGame)
                m_browser->appendGame(doc().findGame(game.key));
        // The tooltip compares the rows listed with the games in the document.
        m_browser->setGamesTooltip(std::size_t(m_browser->rowCount()), doc().gameCount());

        // The first game that received cheats is shown, when the list holds it.
        const int row = m_browser->rowOf(doc().findGame(firstKey));
        // rowOf gives a negative row when the list does not hold the game.
        if (row >= 0)
            m_browser->setCurrentRow(row, true);
        // With a game still current its cheats are shown again; otherwise the cheat fields are
        // emptied.
        if (m_browser->currentIndex().isValid())
            lstGames_Click();
        else
            m_cheatEditor->ClearCheatFields(false);
    }
    // The status text is restored before the summary box, which waits for the user.
    showCredits();
    m_messages->showInfo(zam::ui::counted(writes.cheats(), "cheat")
        + (merge ? QStringLiteral(" merged: ") : QStringLiteral(" imported: "))
        + QStringLiteral("%1 new, %2 replaced; ").arg(writes.newCheats).arg(writes.replacedCheats)
        + zam::ui::counted(newGames, "new game") + QLatin1Char('.'));
}

void formZAMEditor::mnuFileExport_Click()
{
    if (m_browser->rowCount() == 0) {
        m_messages->showInfo(QStringLiteral("There are no games to export."));
        return;
    }
    // Read before the dialog opens; the selection decides the checkbox's default and the file name
    // offered.
    const QModelIndex selected = m_browser->currentIndex();

    QFileDialog dialog(this, QStringLiteral("Export Game"), dialogFolder());
    dialog.setObjectName(QStringLiteral("ExportDialog"));
    // Qt's own dialog is needed, as its layout takes the extra checkbox; a native one would not.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setNameFilters({ kLibretroFilter, kDuckStationFilter });
    dialog.setDefaultSuffix(QStringLiteral("cht"));
    // Switching the filter switches the suffix added to a name typed without one.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(filter == kLibretroFilter ? QStringLiteral("cht") : QStringLiteral("txt"));
    });
    // Owned by the dialog, and read after exec while the dialog still exists.
    auto* all = new QCheckBox(QStringLiteral("Every listed game"), &dialog);
    all->setObjectName(QStringLiteral("chkExportAll"));
    all->setChecked(!selected.isValid());
    // Qt's own dialog lays itself out on a grid; the choice goes in a row below it.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(all, grid->rowCount(), 0, 1, grid->columnCount());
    if (selected.isValid())
        dialog.selectFile(selected.data().toString());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
    const bool everyGame = all->isChecked();
    // The checkbox was cleared, but no game is selected.
    if (!everyGame && !selected.isValid()) {
        m_messages->showInfo(QStringLiteral("Select a game to export."));
        return;
    }
    // The name's ending decides, then the filter.
    const bool libretro = path.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive)
        ? false
        : isLibretroFile(path) || dialog.selectedNameFilter() == kLibretroFilter;
    // A row of -1 exports every listed game.
    ExportGames(path, everyGame ? -1 : selected.row(), libretro);
}

void formZAMEditor::ExportGames(const QString& path, int row, bool libretro)
{
    zam::ExportResult result;
    std::size_t games = 0;
    {
        zam::ui::BusyCursor busy;
        showStatus(QStringLiteral("Exporting..."));
        // Taking working copies selects each game in turn, so the shown one is remembered and
        // selected again afterwards.
        const std::string shownKey = doc().currentKey();
        std::vector<zam::ExportSource> sources;
        // Example: row 4 exports rows 4 to 4; row -1 exports rows 0 to rowCount()-1.
        const int first = row < 0 ? 0 : row;
        const int last = row < 0 ? m_browser->rowCount() - 1 : row;
        for (int r = first; r <= last; ++r) {
            std::string key = doc().key(m_browser->gameAt(r));
            // A header without a second "#" names a game that cannot be found again.
            if (!doc().findGame(key).valid())
                continue;
            doc().selectGame(key);
            // The key is moved only after findGame and selectGame have used it.
            sources.push_back({ std::move(key), doc().workingCopy() });
        }
        reselectGame(shownKey);
        result = zam::exportGames(sources, libretro ? zam::ExchangeFormat::Libretro : zam::ExchangeFormat::DuckStation);
        // A game that got no group is named below, not counted as exported.
        games = sources.size() - result.gamesLeft.size();
        const zam::ui::DatabaseFile::SaveResult saved
            = m_file.save(path, [&result](const zam::ui::DatabaseFile::Sink& sink) { return sink(result.text); });
        // Restored on both paths, before any message box.
        showCredits();
        if (!saved.saved) {
            m_messages->showCritical(saved.message);
            return;
        }
    }

    QString text = zam::ui::counted(result.written, "cheat") + QStringLiteral(" of ") + zam::ui::counted(games, "game")
        + QStringLiteral(" exported.");
    // One and several comments are worded apart.
    if (result.commentsLeft.size() == 1)
        text += QStringLiteral("\r\n1 comment was left out: a .cht file has no place for it.");
    else if (result.commentsLeft.size() > 1)
        text += QStringLiteral("\r\n%1 comments were left out: a .cht file has no place for them.")
                    .arg(result.commentsLeft.size());
    text += utf8(zam::exportNotes(result));
    QStringList skipped;
    for (const zam::SkippedExport& cheat : result.skipped)
        skipped << skippedLine(cheat);
    // The box is made with the short text; setText below replaces it once the skipped cheats are
    // added.
    QMessageBox box(QMessageBox::Information, caption(), text, QMessageBox::Ok, this);
    if (!skipped.isEmpty()) {
        text += QStringLiteral("\r\n\r\n") + zam::ui::counted(std::size_t(skipped.size()), "cheat")
            + QStringLiteral(" could not be written in this format:\r\n");
        // At most kSkippedShown lines go in the text; the details list them all.
        text += skipped.mid(0, kSkippedShown).join(QStringLiteral("\r\n"));
        if (skipped.size() > kSkippedShown)
            text += QStringLiteral("\r\n... and %1 more (see the details)").arg(skipped.size() - kSkippedShown);
        box.setText(text);
        box.setDetailedText(skipped.join(QLatin1Char('\n')));
    }
    box.exec();
}
