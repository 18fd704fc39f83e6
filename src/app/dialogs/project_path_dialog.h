#pragma once
// The file chooser of "Save Project As": "Pigmenta Files (*.mop)" only.
//
// The program opens nothing but ".mop" files, so a project is never saved
// under another name: a name without that extension gets it appended
// ("holiday" and "holiday.2024" become "holiday.mop" and "holiday.2024.mop"),
// and the question before replacing an existing file is asked about the
// name really written.

#include <QFileDialog>

#include <optional>
#include <string>

namespace pigmenta::dialogs {

// `path` with ".mop" appended unless it already ends in ".mop" (in any case).
QString withProjectExtension(const QString& path);

class ProjectPathDialog : public QFileDialog {
    Q_OBJECT
public:
    // Opens in `startFolder` with `suggested` (a name or a full path) filled
    // in. Always the toolkit's own chooser: a platform chooser would ask
    // about replacing a file before the extension is added.
    ProjectPathDialog(const QString& suggested, const QString& startFolder,
                      QWidget* parent = nullptr);

    // The chosen file's full path, ".mop" included; empty until accepted.
    const QString& chosenPath() const { return mChosen; }

    // Takes the typed name with its extension, after asking before
    // replacing an existing file; a folder name opens the folder.
    void accept() override;

private:
    QString mChosen;
};

// The chosen path (UTF-8), nothing on Cancel.
std::optional<std::string> askProjectPath(QWidget* parent, const std::string& suggested,
                                          const QString& startFolder);

} // namespace pigmenta::dialogs
