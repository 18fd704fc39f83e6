#pragma once
// "Posterize": the number of levels of each channel, 1 ... 256 (4 at
// first), shown live on the edited picture as the values change.

#include "app/dialogs/tone_preview_dialog.h"

#include <optional>

class QSpinBox;

namespace pigmenta::dialogs {

class PosterizeDialog : public TonePreviewDialog {
    Q_OBJECT
public:
    static constexpr int kMinLevels = 1;
    static constexpr int kMaxLevels = 256;
    static constexpr int kDefaultLevels = 4;

    // Previews the starting levels at once.
    explicit PosterizeDialog(ShowPreview preview, QWidget* parent = nullptr);

    PosterizeLevels levels() const;

private:
    QSpinBox* addChannel(const QString& name);
    void levelsChanged();

    QSpinBox* mRed;
    QSpinBox* mGreen;
    QSpinBox* mBlue;
};

std::optional<PosterizeLevels> posterize(QWidget* parent, ShowPreview preview);

} // namespace pigmenta::dialogs
