// The main window's cheats in from, and out to, the files that emulator users keep them in:
// DuckStation's cheat list and libretro's .cht file. The core reads and plans; the preview dialog
// lets the user pick; the picked records go into the document as an Add would put them.
#include "formZAMEditor.h"

#include "dialogs/MessageBoxes.h"
#include "dialogs/formImportCheats.h"
#include "files/DatabaseFile.h"
#include "import/CheatExchange.h"
#include "panels/CheatEditor.h"
#include "panels/GameBrowser.h"
#include "session/EditCommands.h"
#include "widgets/Text1252.h"
#include "widgets/WidgetHelpers.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QModelIndex>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using zam::fromBytes;
using zam::toBytes;

namespace {

const QString kImportFilter = QStringLiteral("Cheat Files|*.txt;*.cht|DuckStation Cheat Lists|*.txt|"
                                             "libretro Cheat Files|*.cht|All files (*.*)|*.*");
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

} // namespace

// again afterwards.
void formZAMEditor::reselectGame(const std::string& key)
{
    if (!key.empty() && doc().findGame(key).valid())
        doc().selectGame(key);
}

void formZAMEditor::mnuFileImportCheats_Click()
{
    const QString path = OpenDialog(this, kImportFilter, QStringLiteral("Import Cheats"), dialogFolder());
    if (path.isEmpty())
        return;
    const zam::ui::DatabaseFile::ReadResult read = zam::ui::DatabaseFile::read(path);
    if (!read.bytes) {
        m_messages->showCritical(zam::ui::DatabaseFile::readFailureText(path, read.reason));
        return;
    }
    const std::optional<std::string>& bytes = read.bytes;
    // A .cht file is libretro's or one of DuckStation's own, whose name may give the game.
    const bool libretro = isLibretroFile(path);
    std::optional<zam::SourceGame> gameFile;
    if (libretro && zam::isDuckStationGameFile(*bytes))
        gameFile = zam::readDuckStationGameFile(*bytes, QFileInfo(path).fileName().toStdString());
    // Otherwise it names no game: its cheats go to the selected one.
    const QModelIndex selected = m_browser->currentIndex();
    const bool toSelected = libretro && (!gameFile || gameFile->serials.empty());
    if (toSelected && !selected.isValid()) {
        m_messages->showInfo(QStringLiteral("Select the game that receives the cheats first."));
        return;
    }
    if (gameFile && !toSelected && gameFile->title.empty() && !askGameTitle(*gameFile, QFileInfo(path).fileName()))
        return;

    const zam::ImportPlan plan = planImport([&](const zam::KnownDescriptions& known) {
        if (toSelected) {
            const zam::GameRef game = m_browser->gameAt(selected.row());
            return zam::planLibretroImport(
                doc().title(game), doc().id(game), gameFile ? gameFile->cheats : zam::readLibretro(*bytes), known);
        }
        if (gameFile)
            return zam::planDuckStationImport({ *gameFile }, known);
        return zam::planDuckStationImport(zam::readDuckStation(*bytes), known);
    });
    previewImport(plan, QFileInfo(path).fileName());
}

zam::ImportPlan formZAMEditor::planImport(const std::function<zam::ImportPlan(const zam::KnownDescriptions&)>& plan)
{
    zam::ui::BusyCursor busy;
    const std::string shownKey = doc().currentKey();
    const zam::KnownDescriptions known = [this](const std::string& key) -> std::optional<std::vector<std::string>> {
        if (!doc().findGame(key).valid())
            return std::nullopt;
        doc().selectGame(key);
        std::vector<std::string> descriptions;
        for (zam::CheatEntry& entry : doc().listCheats())
            descriptions.push_back(std::move(entry.description));
        return descriptions;
    };
    zam::ImportPlan planned = plan(known);
    reselectGame(shownKey);
    return planned;
}

void formZAMEditor::previewImport(const zam::ImportPlan& plan, const QString& source)
{
    formImportCheats preview(plan, this);
    if (preview.exec() != QDialog::Accepted)
        return;
    const std::vector<std::pair<std::size_t, std::size_t>> picks = preview.chosen();
    if (picks.empty())
        return;
    ImportCheats(plan, picks, zam::ui::editStepName(zam::ui::EditKind::Import, source));
}

void formZAMEditor::ImportCheats(
    const zam::ImportPlan& plan, const std::vector<std::pair<std::size_t, std::size_t>>& picks, const QString& stepName)
{
    {
        zam::ui::BusyCursor busy;
        showStatus(QStringLiteral("Importing cheats..."));
        // A new cheat goes first under its game's header and a new game before every other game,
        // so writing from the last pick to the first keeps the order of the file.
        std::vector<std::string> newGames;
        const std::string& firstKey = plan.games[picks.front().first].cheats[picks.front().second].entry.key;
        {
            // Every chosen cheat, in every game, is one step of the undo history.
            const zam::ui::DatabaseSession::EditStep step(*m_session, stepName, firstKey);
            for (auto pick = picks.rbegin(); pick != picks.rend(); ++pick) {
                const zam::ComposedEntry& entry = plan.games[pick->first].cheats[pick->second].entry;
                if (doc().writeCheat(entry.key, entry.description, entry.record) == zam::Placement::NewGame)
                    newGames.push_back(entry.key);
            }
        }
        for (auto key = newGames.rbegin(); key != newGames.rend(); ++key)
            m_browser->appendGame(doc().findGame(*key));
        m_browser->setGamesTooltip(std::size_t(m_browser->rowCount()), doc().gameCount());

        // The first game that received cheats is shown, when the list holds it.
        const int row = m_browser->rowOf(doc().findGame(firstKey));
        if (row >= 0)
            m_browser->setCurrentRow(row, true);
        if (m_browser->currentIndex().isValid())
            lstGames_Click();
        else
            m_cheatEditor->ClearCheatFields(false);
    }
    showCredits();
    m_messages->showInfo(zam::ui::counted(picks.size(), "cheat") + QStringLiteral(" imported."));
}

void formZAMEditor::mnuFileExport_Click()
{
    if (m_browser->rowCount() == 0) {
        m_messages->showInfo(QStringLiteral("There are no games to export."));
        return;
    }
    const QModelIndex selected = m_browser->currentIndex();

    QFileDialog dialog(this, QStringLiteral("Export Game"), dialogFolder());
    dialog.setObjectName(QStringLiteral("ExportDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setNameFilters({ kLibretroFilter, kDuckStationFilter });
    dialog.setDefaultSuffix(QStringLiteral("cht"));
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(filter == kLibretroFilter ? QStringLiteral("cht") : QStringLiteral("txt"));
    });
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
    if (!everyGame && !selected.isValid()) {
        m_messages->showInfo(QStringLiteral("Select a game to export."));
        return;
    }
    // The name's ending decides, then the filter.
    const bool libretro = path.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive)
        ? false
        : isLibretroFile(path) || dialog.selectedNameFilter() == kLibretroFilter;
    ExportGames(path, everyGame ? -1 : selected.row(), libretro);
}

void formZAMEditor::ExportGames(const QString& path, int row, bool libretro)
{
    zam::ExportResult result;
    std::size_t games = 0;
    {
        zam::ui::BusyCursor busy;
        showStatus(QStringLiteral("Exporting..."));
        const std::string shownKey = doc().currentKey();
        std::vector<zam::ExportSource> sources;
        const int first = row < 0 ? 0 : row;
        const int last = row < 0 ? m_browser->rowCount() - 1 : row;
        for (int r = first; r <= last; ++r) {
            std::string key = doc().key(m_browser->gameAt(r));
            // A header without a second "#" names a game that cannot be found again.
            if (!doc().findGame(key).valid())
                continue;
            doc().selectGame(key);
            sources.push_back({ std::move(key), doc().workingCopy() });
        }
        reselectGame(shownKey);
        result = zam::exportGames(sources, libretro ? zam::ExchangeFormat::Libretro : zam::ExchangeFormat::DuckStation);
        // A game that got no group is named below, not counted as exported.
        games = sources.size() - result.gamesLeft.size();
        const zam::ui::DatabaseFile::SaveResult saved
            = m_file.save(path, [&result](const zam::ui::DatabaseFile::Sink& sink) { return sink(result.text); });
        showCredits();
        if (!saved.saved) {
            m_messages->showCritical(saved.message);
            return;
        }
    }

    QString text = zam::ui::counted(result.written, "cheat") + QStringLiteral(" of ") + zam::ui::counted(games, "game")
        + QStringLiteral(" exported.");
    if (result.commentsLeft == 1)
        text += QStringLiteral("\r\n1 comment was left out: a .cht file has no place for it.");
    else if (result.commentsLeft > 1)
        text += QStringLiteral("\r\n%1 comments were left out: a .cht file has no place for them.")
                    .arg(result.commentsLeft);
    text += utf8(zam::exportNotes(result));
    QStringList skipped;
    for (const zam::SkippedExport& cheat : result.skipped)
        skipped << skippedLine(cheat);
    QMessageBox box(QMessageBox::Information, caption(), text, QMessageBox::Ok, this);
    if (!skipped.isEmpty()) {
        text += QStringLiteral("\r\n\r\n") + zam::ui::counted(std::size_t(skipped.size()), "cheat")
            + QStringLiteral(" could not be written in this format:\r\n");
        text += skipped.mid(0, kSkippedShown).join(QStringLiteral("\r\n"));
        if (skipped.size() > kSkippedShown)
            text += QStringLiteral("\r\n... and %1 more (see the details)").arg(skipped.size() - kSkippedShown);
        box.setText(text);
        box.setDetailedText(skipped.join(QLatin1Char('\n')));
    }
    box.exec();
}
