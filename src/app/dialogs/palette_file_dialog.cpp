/*
 * Implements NamedFileDialog, an editable combo box of the titles in one NamedFileFolder with a
 * Delete button, and askPaletteFile, which opens it over the Palettes folder with extension PAL.
 * The constructor makes sure the folder exists, fills the list and preselects the title of the
 * current path. deleteEntry removes a listed file together with its entry, and accept() checks the
 * typed name before the dialog closes. chosenPath maps the trimmed text back to a file in the
 * folder, so it has meaning only after OK.
 */
#include "app/dialogs/palette_file_dialog.h"

#include "app/dialogs/dialog_parts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pigmenta::dialogs {

NamedFileDialog::NamedFileDialog(const QString& title, NamedFileFolder folder, bool mustExist,
                                 const std::string& currentPath, QWidget* parent)
    : QDialog(parent), mFolder(std::move(folder)), mMustExist(mustExist)
{
    setWindowTitle(title);
    // A folder that cannot be created is reported, but the dialog still opens with whatever
    // titles() yields.
    if (!mFolder.ensureExists())
        warnInDialog(this, QStringLiteral("The folder \"%1\" cannot be created.")
                               .arg(QString::fromStdString(mFolder.folder())));

    mName = new QComboBox(this);
    mName->setObjectName(QStringLiteral("name"));
    mName->setEditable(true);
    // NoInsert keeps typed names out of the list, so it holds only titles read from the folder,
    // minus any deleted since.
    mName->setInsertPolicy(QComboBox::NoInsert);
    mName->setAccessibleName(title);
    for (const std::string& t : mFolder.titles())
        mName->addItem(QString::fromStdString(t));
    const std::string current =
        currentPath.empty() ? std::string() : NamedFileFolder::titleOf(currentPath);
    if (!current.empty()) {
        // MatchFixedString ignores case, so a current title "sunset" selects a listed "SUNSET". An
        // unlisted title is put in the field as typed text instead.
        const int i = mName->findText(QString::fromStdString(current), Qt::MatchFixedString);
        if (i >= 0)
            mName->setCurrentIndex(i);
        else
            mName->setEditText(QString::fromStdString(current));
    } else {
        // The field is cleared because an editable combo box that has items would otherwise show
        // the first one.
        mName->setEditText({});
    }

    mDelete = pushButton(QStringLiteral("&Delete"), this);
    mDelete->setObjectName(QStringLiteral("delete"));
    // Turning auto-default off means Delete never becomes the default button, so Enter in the name
    // field does not delete anything.
    mDelete->setAutoDefault(false);
    connect(mDelete, &QPushButton::clicked, this, &NamedFileDialog::deleteEntry);

    auto* row = new QHBoxLayout;
    row->addWidget(mName, 1);
    row->addWidget(mDelete);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(okCancelButtons(this));
    setMinimumWidthInChars(this, 40);
    mName->setFocus();
    // The whole name is selected so that typing replaces it.
    mName->lineEdit()->selectAll();
}

std::vector<std::string> NamedFileDialog::listed() const
{
    std::vector<std::string> names;
    for (int i = 0; i < mName->count(); ++i)
        names.push_back(mName->itemText(i).toStdString());
    return names;
}

QStringList NamedFileDialog::listedNames() const
{
    QStringList names;
    for (int i = 0; i < mName->count(); ++i)
        names << mName->itemText(i);
    return names;
}

std::string NamedFileDialog::chosenPath() const
{
    // The text is trimmed here as in accept() and deleteEntry(), so surrounding spaces never reach
    // the file name.
    return mFolder.pathFor(mName->currentText().trimmed().toStdString());
}

void NamedFileDialog::deleteEntry()
{
    const QString name = mName->currentText().trimmed();
    // Only a listed name can be deleted. A typed name that is not in the list returns without a
    // message.
    const int i = mName->findText(name, Qt::MatchFixedString);
    if (i < 0) return;
    if (!askInDialog(this, QString::fromLatin1(kDeleteEntryText))) return;
    // The list's own spelling is passed to remove, not the typed text. On failure the entry stays
    // in the list.
    if (!mFolder.remove(mName->itemText(i).toStdString())) {
        warnInDialog(this, QStringLiteral("The file \"%1\" cannot be deleted.")
                               .arg(QString::fromStdString(mFolder.pathFor(name.toStdString()))));
        return;
    }
    mName->removeItem(i);
    mName->setEditText({});
}

void NamedFileDialog::accept()
{
    const std::string name = mName->currentText().trimmed().toStdString();
    if (name.find_first_of("/\\") != std::string::npos) {
        // A name is a file title in this folder, never a path elsewhere.
        warnInDialog(this, QStringLiteral("A name cannot contain \"/\" or \"\\\"."));
        return;
    }
    // Ignore, a refused name and a declined overwrite all return without calling QDialog::accept,
    // so the dialog stays open for another try.
    switch (checkNamedFileOk(name, listed(), mMustExist)) {
    case NamedFileOk::Ignore: return;
    case NamedFileOk::NoSuchName: warnInDialog(this, QString::fromLatin1(kNoSuchNameText)); return;
    case NamedFileOk::AskOverwrite:
        if (!askInDialog(this, QString::fromLatin1(kNameExistsText))) return;
        break;
    case NamedFileOk::Accept: break;
    }
    // This is reached only on Accept or on a confirmed overwrite.
    QDialog::accept();
}

std::optional<std::string> askPaletteFile(QWidget* parent, const std::string& appDir, bool save,
                                          const std::string& currentPath)
{
    NamedFileDialog dialog(save ? QStringLiteral("Save palette") : QStringLiteral("Load palette"),
                           NamedFileFolder(appDir, "Palettes", "PAL"), !save, currentPath, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.chosenPath();
}

} // namespace pigmenta::dialogs
