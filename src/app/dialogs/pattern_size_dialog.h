#pragma once
// "Size of Painting Pattern": how large the pattern is made, as the printed
// pages it will fill. Either the current default printer's printable area,
// or a custom printer given by paper, orientation and resolution; times the
// number of pages per side.

#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QRadioButton;

namespace pigmenta::dialogs {

// The SETTINGS values behind the dialog, with their stored meanings.
struct PatternSizeSettings {
    int numPages = 0;          // pages per side − 1
    int useCurrentPrinter = 1; // 1: the default printer, 0: the custom one below
    int pageSize = 3;          // paper index 0 … 4 (A4)
    int orientation = 0;       // 0 portrait, 1 landscape
    int resolution = 2;        // index 0 … 5 (600 DPI)
    friend bool operator==(const PatternSizeSettings&, const PatternSizeSettings&) = default;
};

// Whether the pattern has to be made again after the dialog: a change of
// printer choice or of the pages always counts; paper, orientation and
// resolution count only for the custom printer.
bool patternRemakeNeeded(const PatternSizeSettings& before, const PatternSizeSettings& after);

// Why a pattern of these settings cannot be made (too large to hold), or
// nothing when it can; the dialog shows it as the choice changes.
using PatternSizeCheck = std::function<std::optional<QString>(const PatternSizeSettings&)>;

class PatternSizeDialog : public QDialog {
    Q_OBJECT
public:
    // Without a default printer the custom printer is chosen and the other
    // choice disabled. The pages list offers 1 to 3×3, or up to 10×10 when
    // the stored value is beyond 3×3 (set from the wizard's larger list).
    PatternSizeDialog(const PatternSizeSettings& settings, bool defaultPrinterAvailable,
                      QWidget* parent = nullptr, PatternSizeCheck check = {});

    PatternSizeSettings settings() const;

private:
    void updateEnabling();
    void updateWarning();

    PatternSizeCheck mCheck;
    QLabel* mWarning;
    QWidget* mOk = nullptr;
    QComboBox* mPaper;
    QRadioButton* mPortrait;
    QRadioButton* mLandscape;
    QComboBox* mPages;
    QRadioButton* mDefaultPrinter;
    QRadioButton* mCustomPrinter;
    QComboBox* mResolution;
};

std::optional<PatternSizeSettings> patternSize(QWidget* parent, const PatternSizeSettings& settings,
                                               bool defaultPrinterAvailable,
                                               PatternSizeCheck check = {});

} // namespace pigmenta::dialogs
