#pragma once
// "Smart Tune": one of eight tone curves ("Auto" and seven presets), shown
// live on the edited picture while the user browses the list.

#include "app/dialogs/tone_preview_dialog.h"
#include "doc/picture_edit.h"

#include <array>
#include <optional>

class QComboBox;

namespace pigmenta::dialogs {

using SmartTuneCurves = std::array<ToneCurve, kSmartTuneMethodCount>;

class SmartTuneDialog : public TonePreviewDialog {
    Q_OBJECT
public:
    // `curves` in the order of smartTuneMethods(); "Auto" (position 0) is
    // selected and previewed at once.
    SmartTuneDialog(const SmartTuneCurves& curves, ShowPreview preview, QWidget* parent = nullptr);

    // Position of the selected method in the list.
    int method() const;

private:
    void methodChosen(int position);

    SmartTuneCurves mCurves;
    QComboBox* mMethod;
};

// The position of the chosen method on OK.
std::optional<int> smartTune(QWidget* parent, const SmartTuneCurves& curves, ShowPreview preview);

} // namespace pigmenta::dialogs
