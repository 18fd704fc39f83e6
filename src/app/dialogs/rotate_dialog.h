#pragma once
// "Rotate picture": an angle of 0 ... 360 degrees and a direction. The
// document turns "Left" into the clockwise angle 360 - degrees itself.

#include "doc/doc_host.h"

#include <QDialog>

#include <optional>

class QRadioButton;
class QSpinBox;

namespace pigmenta::dialogs {

class RotateDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxDegrees = 360;

    explicit RotateDialog(QWidget* parent = nullptr);

    RotateChoice choice() const;

private:
    QSpinBox* mAngle;
    QRadioButton* mRight;
    QRadioButton* mLeft;
};

std::optional<RotateChoice> rotate(QWidget* parent);

} // namespace pigmenta::dialogs
