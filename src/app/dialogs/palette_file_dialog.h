#pragma once
// NamedFileDialog: picks the name of a file in one folder of the program
// (palettes: "Palettes", extension "PAL"). An editable list of the names
// there, OK, Cancel and "&Delete". OK follows checkNamedFileOk: an unknown
// name when loading is refused, a known one when saving asks before it is
// overwritten. Names compare without regard to case.

#include "palette/named_file_folder.h"

#include <QDialog>

#include <optional>
#include <string>

class QComboBox;
class QPushButton;

namespace pigmenta::dialogs {

class NamedFileDialog : public QDialog {
    Q_OBJECT
public:
    // Creates the folder when it is missing; `currentPath`'s title, when
    // given, is preselected.
    NamedFileDialog(const QString& title, NamedFileFolder folder, bool mustExist,
                    const std::string& currentPath = {}, QWidget* parent = nullptr);

    // The file the chosen name stands for (valid after OK).
    std::string chosenPath() const;
    QStringList listedNames() const;

    void accept() override;

private:
    void deleteEntry();
    std::vector<std::string> listed() const;

    NamedFileFolder mFolder;
    bool mMustExist;
    QComboBox* mName;
    QPushButton* mDelete;
};

// "Save palette" / "Load palette" over `appDir`/Palettes; the chosen file on OK.
std::optional<std::string> askPaletteFile(QWidget* parent, const std::string& appDir, bool save,
                                          const std::string& currentPath);

} // namespace pigmenta::dialogs
