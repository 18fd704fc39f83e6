#pragma once
// The brand list of the colour dialogs: every brand file of the brand folder
// (file-name order), shown by the brand name of its header line, the file's
// path kept as the item's data. A brand file that cannot be read is named in
// one message and left out; the others are listed all the same.

#include "palette/paint_brand.h"

#include <optional>
#include <string>

class QComboBox;
class QWidget;

namespace pigmenta::dialogs {

// Fills `combo` and selects the entry whose path equals `currentBrandFile`
// (case-blind); `dialog` shows the message about unreadable files.
void fillBrandCombo(QComboBox* combo, const std::string& brandFolder,
                    const std::string& currentBrandFile, QWidget* dialog);
// The path of the selected entry ("" when the list is empty).
std::string selectedBrandFile(const QComboBox* combo);

// Loads a brand with the wait cursor; a file that cannot be read is named in
// a message from `dialog` and gives nothing.
std::optional<CPaintBrand> loadBrandOrWarn(const std::string& path, QWidget* dialog);

// Copies of a brand's paints, in brand order.
std::vector<CFlossColor> paintsOf(const CPaintBrand& brand);

} // namespace pigmenta::dialogs
