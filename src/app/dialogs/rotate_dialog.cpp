/*
 * Asks for a rotation angle of 0 ... kMaxDegrees degrees and a direction, returned as a
 * RotateChoice whose flag is true for Right. The spin box starts at 0, the bottom of its range.
 */
#include "app/dialogs/rotate_dialog.h"

#include "app/dialogs/dialog_parts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace pigmenta::dialogs {

RotateDialog::RotateDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Rotate picture"));
    mAngle = new QSpinBox(this);
    mAngle->setObjectName(QStringLiteral("angle"));
    // Both ends are included, so 0 and 360 can both be entered.
    mAngle->setRange(0, kMaxDegrees);
    auto* caption = new QLabel(QStringLiteral("Angle (degrees): "), this);
    caption->setBuddy(mAngle);
    auto* form = new QFormLayout;
    form->addRow(caption, mAngle);

    const std::vector<QRadioButton*> directions =
        radioChoice({QStringLiteral("&Right"), QStringLiteral("&Left")}, this);
    mRight = directions.at(0);
    mRight->setObjectName(QStringLiteral("right"));
    mLeft = directions.at(1);
    mLeft->setObjectName(QStringLiteral("left"));
    auto* direction = new QHBoxLayout;
    direction->addWidget(mRight);
    direction->addWidget(mLeft);
    direction->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(direction);
    layout->addWidget(okCancelButtons(this));
    setMinimumWidthInChars(this, 30);
    mAngle->setFocus();
}

RotateChoice RotateDialog::choice() const
{
    // The flag is read from the Right button alone: Left, and a state with neither button checked,
    // both give false.
    return RotateChoice{mAngle->value(), mRight->isChecked()};
}

std::optional<RotateChoice> rotate(QWidget* parent)
{
    RotateDialog dialog(parent);
    // Cancel gives nothing.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.choice();
}

} // namespace pigmenta::dialogs
