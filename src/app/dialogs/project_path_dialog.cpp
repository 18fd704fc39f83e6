/*
 * Asks for the path a project is saved under, always ending in ".mop". The overridden accept()
 * reads the typed name, leaves empty input and folders to the base class, appends the extension,
 * asks before replacing an existing file, and only then stores the path that askProjectPath
 * returns as UTF-8.
 */
#include "app/dialogs/project_path_dialog.h"

#include "app/dialogs/dialog_parts.h"

#include <QDir>
#include <QFileInfo>

namespace pigmenta::dialogs {

namespace {

const QString kExtension = QStringLiteral(".mop");

} // namespace

QString withProjectExtension(const QString& path)
{
    // The check ignores case, so "Holiday.MOP" stays as typed while "holiday.2024" becomes
    // "holiday.2024.mop".
    if (path.endsWith(kExtension, Qt::CaseInsensitive)) return path;
    return path + kExtension;
}

ProjectPathDialog::ProjectPathDialog(const QString& suggested, const QString& startFolder,
                                     QWidget* parent)
    : QFileDialog(parent, QStringLiteral("Save Project As"), startFolder)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setNameFilter(QStringLiteral("Pigmenta Files (*.mop)"));
    setDefaultSuffix(QStringLiteral("mop"));
    // A bare name is joined to startFolder; QDir::filePath leaves an absolute suggested path
    // unchanged.
    if (!suggested.isEmpty()) selectFile(QDir(startFolder).filePath(suggested));
}

void ProjectPathDialog::accept()
{
    const QStringList files = selectedFiles();
    const QString typed = files.isEmpty() ? QString() : files.first();
    // Nothing typed, or a folder to open: the chooser's own handling.
    if (typed.isEmpty() || QFileInfo(typed).isDir()) {
        QFileDialog::accept();
        return;
    }
    const QString path = withProjectExtension(typed);
    if (QFileInfo(path).isDir()) { // "photos" typed beside a folder "photos.mop"
        // Navigates into the folder and returns, leaving the dialog open.
        setDirectory(path);
        return;
    }
    // A "No" answer returns without accepting, so the user can type another name.
    if (QFileInfo::exists(path) &&
        !askInDialog(this, QStringLiteral("%1 already exists.\nDo you want to replace it?")
                               .arg(QFileInfo(path).fileName())))
        return;
    mChosen = path;
    // Calls QDialog::accept directly, bypassing QFileDialog::accept, so the checks above are the
    // only ones made on this path.
    QDialog::accept();
}

std::optional<std::string> askProjectPath(QWidget* parent, const std::string& suggested,
                                          const QString& startFolder)
{
    ProjectPathDialog dialog(QString::fromStdString(suggested), startFolder, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // mChosen is set only just before QDialog::accept, so an acceptance by the base class's own
    // accept carries no path and counts as Cancel.
    if (dialog.chosenPath().isEmpty()) return std::nullopt;
    return dialog.chosenPath().toStdString();
}

} // namespace pigmenta::dialogs
