#pragma once
// A dialog that asks for one whole number in a range: "Color correction"
// (the brightness factor in percent) and "Reduce colors" (the number of
// colours). The spin box refuses values outside the range as they are typed.

#include <QDialog>

#include <optional>

class QSpinBox;

namespace pigmenta::dialogs {

// Brightness factor of the colour correction, in percent (COLORCORRECTION/
// PERCENT): 0 turns every colour black, the top of the range white.
inline constexpr int kBrightnessMin = 0;
inline constexpr int kBrightnessMax = 10000;

class SpinValueDialog : public QDialog {
    Q_OBJECT
public:
    // `value` is clamped into `minimum` ... `maximum`. `label` carries the
    // mnemonic that focuses the spin box (object name "value").
    SpinValueDialog(const QString& title, const QString& label, int minimum, int maximum, int value,
                    QWidget* parent = nullptr);

    int value() const;
    QSpinBox* spinBox() const { return mSpin; }

private:
    QSpinBox* mSpin;
};

// "Color correction" starting at `percent`; the new factor on OK.
std::optional<int> colorCorrection(QWidget* parent, int percent);
// "Reduce colors" starting at `start` (setting REDUCECOLORS/NUMCOLORS);
// 2 ... 256 colours on OK.
std::optional<int> reduceColors(QWidget* parent, int start);

} // namespace pigmenta::dialogs
