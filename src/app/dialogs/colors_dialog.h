#pragma once
// "Colors": the palette of a project. Works on a copy of the pattern
// parameters: the brand, the number of colours, a palette built for the
// picture or for the brand alone, paints added and deleted by hand, palettes
// saved and loaded by name. The caller takes the copy back on OK.
//
// The dialog tracks whether its palette changed since it was last saved or
// loaded; before Load, before a palette is built and on OK the user is asked
// whether to save those changes (Cancel abandons the action).

#include "doc/tessel_params.h"
#include "pattern/imaging/wa.h"

#include <QDialog>

#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace pigmenta::dialogs {

class ColorSelector;

struct ColorsDialogSetup {
    std::string appDir; // holds the "Palettes" folder
    int percent = 100;  // colour correction of palettes built for the picture
    bool detailsView = true;
};

inline constexpr const char* kPaletteChangedText =
    "Your palette was changed!\nSave these changes? ";

class ColorsDialog : public QDialog {
    Q_OBJECT
public:
    ColorsDialog(CTesselParams params, const WA& picture, ColorsDialogSetup setup,
                 QWidget* parent = nullptr);

    const CTesselParams& params() const { return mParams; }
    bool detailsView() const;
    bool paletteChanged() const { return mChanged; }
    const std::string& paletteFile() const { return mPaletteFile; }
    ColorSelector* selector() const { return mSelector; }

    void accept() override;

protected:
    // Delete in the list removes the selected paint, like "&Delete".
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void brandChanged();
    void buildForPicture();
    void buildForBrand();
    void addColor();
    void deleteColor();
    void savePalette();
    void loadPalette();
    // The unsaved-changes question; false when the action is abandoned.
    bool checkUnsavedChanges();
    bool saveTo(const std::string& path);
    // The number in the edit box, clamped to 2 ... 32 and, when `toBrand`, to
    // the brand's count, and written back.
    int readWanted(bool toBrand);
    void setBrandCount(int count, int limit);
    void runBuilder(bool forPicture, int wanted);
    void refreshList(int select = -1);
    void selectionChanged(int position);

    CTesselParams mParams;
    WA mPicture; // shares the caller's pixels
    ColorsDialogSetup mSetup;
    std::string mPaletteFile; // the palette last saved or loaded here
    bool mChanged = false;
    int mBrandCount = 0;

    QLabel* mWantedLabel = nullptr;
    QSpinBox* mWanted = nullptr;
    QPushButton* mForPicture = nullptr;
    QPushButton* mForBrand = nullptr;
    ColorSelector* mSelector = nullptr;
    QComboBox* mBrands = nullptr;
    QLabel* mBrandCountLabel = nullptr;
    QPushButton* mAdd = nullptr;
    QPushButton* mDelete = nullptr;
    QCheckBox* mDetails = nullptr;
    QPushButton* mSave = nullptr;
    QPushButton* mLoad = nullptr;
    QLabel* mLabel = nullptr;
    QLabel* mCountLabel = nullptr;
};

// The dialog for the project's colours command; `setup.detailsView` is the
// view mode in and, after OK or Cancel, out.
std::optional<CTesselParams> chooseColors(QWidget* parent, const CTesselParams& params,
                                          const WA& picture, ColorsDialogSetup& setup);

} // namespace pigmenta::dialogs
