// The open and save dialogs of the editor.
#include "dialogs/FileDialogs.h"

#include "files/SaveFileName.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

namespace zam::ui {

namespace {

    // "a|b|c|d" pairs as Qt's name filters. Qt takes a filter's patterns from the parentheses at
    // the end of its name, separated by blanks: a name that lists its patterns with commas, as the
    // pairs' names may, would make one pattern that matches nothing. So the patterns always come
    // from the pair's second half, and a list in the name is replaced by them.
    QStringList nameFilters(const QString& filter)
    {
        QStringList out;
        const QStringList parts = filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
        for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
            QString name = parts[i].trimmed();
            if (name.endsWith(QLatin1Char(')')) && name.contains(QLatin1Char('(')))
                name.truncate(name.lastIndexOf(QLatin1Char('(')));
            const QString patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
            out << name.trimmed() + QStringLiteral(" (") + patterns + QLatin1Char(')');
        }
        return out;
    }

    // Qt's own dialog from the start: a platform dialog, once begun, would keep only the file name
    // of a selection and start in the folder it was given first.
    void useQtDialog(QFileDialog& dialog, const QString& filter, QFileDialog::AcceptMode mode)
    {
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(mode);
        dialog.setNameFilters(nameFilters(filter));
        dialog.setWindowModality(Qt::ApplicationModal);
    }

    // Answers the chosen path with the platform's separators, or an empty string on cancel.
    QString run(QFileDialog& dialog)
    {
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
                    showName(named);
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
            // Qt asks before it replaces a file, for the name in the name box.
            QFileDialog::accept();
        }

    private:
        // selectFile() leaves a name box that has the focus as it is, and the focus is where the
        // user typed the name: the extension goes into the box itself. A name without extension
        // came from the box (every listed file has one), so it is the box's text that lacks it;
        // a typed "~" or "..", which the chosen path no longer shows, makes way for the whole path.
        void showName(const QString& named)
        {
            auto* nameBox = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!nameBox) {
                selectFile(named);
                return;
            }
            const QString extended = nameBox->text() + QStringLiteral(".inf");
            nameBox->setText(named.endsWith(extended) ? extended : named);
        }
    };

} // namespace

QString openFileDialog(QWidget* owner, const QString& filter, const QString& title, const QString& initialDir)
{
    QFileDialog dialog(owner, title);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    useQtDialog(dialog, filter, QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(initialDir);
    return run(dialog);
}

QString saveFileDialog(QWidget* owner, const QString& filter, const QString& title, const QString& initialDir,
    const QString& defaultFileName)
{
    SaveFileDialog dialog(owner, title);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    useQtDialog(dialog, filter, QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A proposed name with a folder of its own starts the dialog in that folder, with the bare name
    // in the name box: Enter then writes where the name came from.
    const QFileInfo proposed(QDir::fromNativeSeparators(defaultFileName));
    const bool ownFolder = !defaultFileName.isEmpty() && proposed.isAbsolute() && proposed.dir().exists();
    dialog.setDirectory(ownFolder ? proposed.absolutePath() : initialDir);
    if (!defaultFileName.isEmpty())
        dialog.selectFile(ownFolder ? proposed.fileName() : defaultFileName);
    return run(dialog);
}

} // namespace zam::ui
