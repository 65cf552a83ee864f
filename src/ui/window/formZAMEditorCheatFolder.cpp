// DuckStation's own per-game cheat files, named after their disc ids: the title that such a file
// may not give, and a whole folder of them imported at once into one preview and one undo step.
#include "formZAMEditor.h"

#include "dialogs/MessageBoxes.h"
#include "files/DatabaseFile.h"
#include "import/CheatExchange.h"
#include "widgets/Text1252.h"
#include "widgets/WidgetHelpers.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QStringList>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// Why a folder's entry is no file to read (a pipe would never end), or nothing when it is one.
QString notAFile(const QFileInfo& file)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file.filePath().toStdString(), error);
    if (error) {
        if (error.value() == ELOOP)
            return QStringLiteral("a link that leads back to itself (a loop)");
        if (file.isSymLink())
            return QStringLiteral("a link to a file that is not there");
        return QString::fromStdString(error.message());
    }
    switch (status.type()) {
    case std::filesystem::file_type::regular:
        return {};
    case std::filesystem::file_type::fifo:
        return QStringLiteral("a pipe, not a file");
    case std::filesystem::file_type::socket:
        return QStringLiteral("a socket, not a file");
    case std::filesystem::file_type::directory:
        return QStringLiteral("a folder, not a file");
    default:
        return QStringLiteral("a device, not a file");
    }
}

} // namespace

bool formZAMEditor::askGameTitle(zam::SourceGame& game, const QString& fileName)
{
    const QString id = QString::fromStdString(game.serials.front());
    QInputDialog box(this);
    box.setObjectName(QStringLiteral("GameTitle"));
    box.setWindowTitle(QStringLiteral("Import Cheats"));
    box.setLabelText(
        QStringLiteral("%1 does not give the title of the game %2.\nTitle of the game:").arg(fileName, id));
    box.setInputMode(QInputDialog::TextInput);
    // The database's own title for the id makes the cheats join that game.
    const zam::GameRef known = doc().findGameWithId(game.serials.front());
    box.setTextValue(known.valid() ? zam::fromBytes(doc().title(known)) : QString());
    box.setWindowModality(Qt::ApplicationModal);
    if (box.exec() != QDialog::Accepted)
        return false;
    game.title = box.textValue().trimmed().toStdString();
    return true;
}

void formZAMEditor::mnuFileImportFolder_Click()
{
    QFileDialog dialog(this, QStringLiteral("Import Cheat Folder"), dialogFolder());
    dialog.setObjectName(QStringLiteral("ImportFolderDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QDir folder(dialog.selectedFiles().constFirst());

    // Only a file whose name gives its disc id says which game it is for.
    std::vector<zam::SourceGame> games;
    QStringList left;
    // System entries too: a pipe or a link that leads nowhere is named, not passed over unseen.
    const QFileInfoList files
        = folder.entryInfoList({ QStringLiteral("*.cht") }, QDir::Files | QDir::System, QDir::Name);
    for (const QFileInfo& file : files) {
        if (const QString odd = notAFile(file); !odd.isEmpty()) {
            left << file.fileName() + QStringLiteral(": ") + odd;
            continue;
        }
        const zam::ui::DatabaseFile::ReadResult read = zam::ui::DatabaseFile::read(file.filePath());
        if (!read.bytes) {
            left << zam::ui::DatabaseFile::readFailureText(file.filePath(), read.reason);
            continue;
        }
        if (!zam::isDuckStationGameFile(*read.bytes)) {
            left << file.fileName() + QStringLiteral(": a libretro file names no game");
            continue;
        }
        zam::SourceGame game = zam::readDuckStationGameFile(*read.bytes, file.fileName().toStdString());
        if (game.serials.empty()) {
            left << file.fileName() + QStringLiteral(": the name is no disc id");
            continue;
        }
        // In a folder of many files, a game that the database already has takes its title unasked.
        if (game.title.empty()) {
            const zam::GameRef known = doc().findGameWithId(game.serials.front());
            if (known.valid())
                game.title = zam::windows1252ToUtf8(doc().title(known));
            else if (!askGameTitle(game, file.fileName()))
                return;
        }
        games.push_back(std::move(game));
    }
    if (!left.isEmpty()) {
        m_messages->showInfo(zam::ui::counted(std::size_t(left.size()), "file")
            + QStringLiteral(" of the folder left out:\r\n") + left.join(QStringLiteral("\r\n")));
    }
    if (games.empty()) {
        if (left.isEmpty())
            m_messages->showInfo(QStringLiteral("The folder holds no .cht file."));
        return;
    }
    const zam::ImportPlan plan = planImport(QStringLiteral("Import Cheat Folder"), folder.dirName(),
        [&games](const zam::DatabaseLookup& lookup, const zam::PlanProgress& tell) {
            return zam::planDuckStationImport(games, lookup, tell);
        });
    if (!plan.stopped)
        previewImport(plan, folder.dirName(), false);
}
