#pragma once
// "Paintable Pattern": the options that make a pattern easier to paint. All
// off, the pattern is the classic one.

#include "doc/paintable_params.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QDoubleSpinBox;

namespace pigmenta::dialogs {

class PaintableDialog : public QDialog {
    Q_OBJECT
public:
    explicit PaintableDialog(const PaintableParams& options, QWidget* parent = nullptr);
    PaintableParams options() const;

private:
    void updateEnabling();

    QCheckBox* mMerge;
    QDoubleSpinBox* mMinArea;
    QDoubleSpinBox* mMinWidth;
    QCheckBox* mLabelAll;
    QDoubleSpinBox* mRepeat;
    QCheckBox* mOklab;
    QCheckBox* mCatalogue;
};

std::optional<PaintableParams> paintablePattern(QWidget* parent, const PaintableParams& options);

} // namespace pigmenta::dialogs
