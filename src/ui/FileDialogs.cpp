// The open and save dialogs of the editor.
#include "FileDialogs.h"

#include "SaveFileName.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace zam::ui {

namespace {

    // "a|b|c|d" pairs as Qt's name filters ("a (b)" keeps its pattern in the name).
    QStringList nameFilters(const QString& filter)
    {
        QStringList out;
        const QStringList parts = filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
        for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
            QString name = parts[i];
            if (!name.contains(QLatin1Char('(')))
                name += QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '))
                    + QLatin1Char(')');
            out << name;
        }
        return out;
    }

    // Answers the chosen path with the platform's separators, or an empty string on cancel.
    QString run(QFileDialog& dialog, const QString& filter, QFileDialog::AcceptMode mode)
    {
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(mode);
        dialog.setNameFilters(nameFilters(filter));
        dialog.setWindowModality(Qt::ApplicationModal);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return QDir::toNativeSeparators(dialog.selectedFiles().constFirst().trimmed());
    }

    // Asks before a file is created, as well as before one is overwritten.
    class SaveFileDialog : public QFileDialog {
    public:
        using QFileDialog::QFileDialog;

    protected:
        void accept() override
        {
            // A name without an extension gets ".inf" under the database filter, so that the file
            // shows under that filter when it is looked for again.
            if (const QStringList chosen = selectedFiles();
                !chosen.isEmpty() && !QFileInfo(chosen.constFirst()).isDir()) {
                const QString named = withDatabaseExtension(chosen.constFirst(),
                    !nameFilters().isEmpty() && selectedNameFilter() == nameFilters().constFirst());
                if (named != chosen.constFirst())
                    selectFile(named);
            }
            const QStringList files = selectedFiles();
            if (!files.isEmpty() && !QFileInfo(files.constFirst()).isDir() && !QFileInfo::exists(files.constFirst())) {
                QMessageBox box(QMessageBox::Question, windowTitle(),
                    QDir::toNativeSeparators(files.constFirst())
                        + QStringLiteral("\r\nThis file does not exist.\r\nDo you want to create it?"),
                    QMessageBox::Yes | QMessageBox::No, this);
                if (box.exec() != QMessageBox::Yes)
                    return;
            }
            QFileDialog::accept();
        }
    };

} // namespace

QString openFileDialog(QWidget* owner, const QString& filter, const QString& title, const QString& initialDir)
{
    QFileDialog dialog(owner, title, initialDir);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    return run(dialog, filter, QFileDialog::AcceptOpen);
}

QString saveFileDialog(QWidget* owner, const QString& filter, const QString& title, const QString& initialDir,
    const QString& defaultFileName)
{
    SaveFileDialog dialog(owner, title, initialDir);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!defaultFileName.isEmpty())
        dialog.selectFile(defaultFileName);
    return run(dialog, filter, QFileDialog::AcceptSave);
}

} // namespace zam::ui
