#pragma once
// "Select color": picks one paint, from the palette or from a brand, and
// makes it a palette colour. OK with a paint the palette already holds makes
// that position the chosen colour; another paint is appended while the
// palette has room (at most kMaxHandPaletteColors), else the full-palette
// message is shown and the dialog stays open.
//
// Palette mode (the project's current-colour command): "Show &current colors"
// or "Show &all colors from brand" choose what is listed; the chosen position
// becomes the current painting colour. Brand mode ("&Add..." of the other
// colour dialogs): a brand list chooses which brand's paints are listed.

#include "doc/tessel_params.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

namespace pigmenta::dialogs {

class ColorSelector;

inline constexpr int kMaxHandPaletteColors = 32;
inline constexpr const char* kFullPaletteText =
    "Can't add color to current palette! Only 32 colors available!";

class SelectColorDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Palette, Brand };

    SelectColorDialog(CTesselParams params, Mode mode, bool detailsView, QWidget* parent = nullptr);

    // The palette after OK (the chosen paint appended when it was new) with
    // the chosen position as current colour.
    const CTesselParams& params() const { return mParams; }
    // Palette position of the chosen paint after OK.
    int chosenPosition() const { return mChosen; }
    bool detailsView() const;
    ColorSelector* selector() const { return mSelector; }

    void accept() override;

private:
    void showPalette();
    void showBrand(const std::string& path);
    void updateLabel(int position);

    CTesselParams mParams;
    Mode mMode;
    std::vector<CFlossColor> mCurrentBrandPaints; // of the palette's brand file
    int mChosen = -1;
    ColorSelector* mSelector;
    QRadioButton* mShowCurrent = nullptr;
    QRadioButton* mShowAll = nullptr;
    QComboBox* mBrands = nullptr;
    QCheckBox* mDetails;
    QLabel* mLabel;
};

// Palette mode for the current-colour command; the new parameters on OK.
// `detailsView` is the view mode in and, after OK or Cancel, out.
std::optional<CTesselParams> selectColor(QWidget* parent, const CTesselParams& params,
                                         bool& detailsView);

} // namespace pigmenta::dialogs
