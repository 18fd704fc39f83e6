/*
 * Builds the brand combo box by loading every file that ListBrandFiles returns. Each readable file
 * is listed under its brand name, with its path as the item data. Files that fail to load are
 * gathered into one warning, shown after the wait cursor ends. selectedBrandFile reads the stored
 * path back. loadBrandOrWarn loads one brand and warns the same way, and paintsOf copies a brand's
 * paints out of the pointers it holds.
 */
#include "app/dialogs/brand_combo.h"

#include "app/dialogs/dialog_parts.h"
#include "palette/path_util.h"

#include <QComboBox>

namespace pigmenta::dialogs {

namespace {

QString unreadableText(const QStringList& paths)
{
    return QStringLiteral("These brand files cannot be read and are not listed:\n%1")
        .arg(paths.join(QLatin1Char('\n')));
}

} // namespace

void fillBrandCombo(QComboBox* combo, const std::string& brandFolder,
                    const std::string& currentBrandFile, QWidget* dialog)
{
    combo->clear();
    QStringList unreadable;
    int current = -1;
    {
        // The inner scope ends the wait cursor before any warning box opens.
        WaitCursor wait;
        for (const std::string& path : ListBrandFiles(brandFolder)) {
            try {
                const CPaintBrand brand = CPaintBrand::Load(path);
                // The first matching path wins; count() before addItem is the index the new item
                // will get, so it is taken here, before the add.
                if (current < 0 && equalsNoCase(path, currentBrandFile)) current = combo->count();
                combo->addItem(QString::fromStdString(brand.brandName),
                               QString::fromStdString(path));
            } catch (const BrandFileError&) {
                unreadable << QString::fromStdString(path);
            }
        }
    }
    // Without a match, the combo keeps whatever index the adds gave it.
    if (current >= 0) combo->setCurrentIndex(current);
    if (!unreadable.isEmpty()) warnInDialog(dialog, unreadableText(unreadable));
}

std::string selectedBrandFile(const QComboBox* combo)
{
    return combo->currentData().toString().toStdString();
}

std::optional<CPaintBrand> loadBrandOrWarn(const std::string& path, QWidget* dialog)
{
    try {
        WaitCursor wait;
        return CPaintBrand::Load(path);
    } catch (const BrandFileError&) {
        warnInDialog(dialog, QStringLiteral("The brand file \"%1\" cannot be read.")
                                 .arg(QString::fromStdString(path)));
        return std::nullopt;
    }
}

std::vector<CFlossColor> paintsOf(const CPaintBrand& brand)
{
    std::vector<CFlossColor> paints;
    paints.reserve(brand.paints.size());
    // Each pointer is dereferenced, so the result owns independent copies.
    for (const auto& p : brand.paints)
        paints.push_back(*p);
    return paints;
}

} // namespace pigmenta::dialogs
