/*
 * Asks for a new picture width and height. mStart keeps the size the dialog opened with and is the
 * only basis of the aspect ratio, while mWanted holds the sides to be returned, which can differ
 * from the spin boxes when a computed side is out of range. A user edit goes through sideEdited
 * into mWanted; while the ratio is kept, followAspect computes the other side and writes its
 * clamped value back under mSyncing. accept() refuses until both wanted sides lie within kMinSide
 * ... kMaxSide.
 */
#include "app/dialogs/resize_dialog.h"

#include "app/dialogs/dialog_parts.h"
#include "doc/picture_edit.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace pigmenta::dialogs {

namespace {

bool inRange(int side)
{
    return side >= ResizeDialog::kMinSide && side <= ResizeDialog::kMaxSide;
}

} // namespace

// mWanted starts clamped like the spin boxes, while mStart keeps the unclamped size for the ratio:
// a 1 × 50 picture starts wanting 2 × 50 but keeps the proportions of 1 × 50.
ResizeDialog::ResizeDialog(int width, int height, QWidget* parent)
    : QDialog(parent), mStart{width, height}, mWanted{std::clamp(width, kMinSide, kMaxSide),
                                                      std::clamp(height, kMinSide, kMaxSide)}
{
    setWindowTitle(QStringLiteral("Resize"));
    auto* form = new QFormLayout;
    mSpin[Width] = addSide(Width, width);
    mSpin[Height] = addSide(Height, height);
    auto* widthLabel = new QLabel(QStringLiteral("New &width (pels):"), this);
    widthLabel->setBuddy(mSpin[Width]);
    auto* heightLabel = new QLabel(QStringLiteral("New &height (pels):"), this);
    heightLabel->setBuddy(mSpin[Height]);
    form->addRow(widthLabel, mSpin[Width]);
    form->addRow(heightLabel, mSpin[Height]);

    mKeep = checkBox(QStringLiteral("Keep &aspect ratio"), this);
    mKeep->setObjectName(QStringLiteral("keepAspect"));
    mKeep->setChecked(true);
    connect(mKeep, &QCheckBox::toggled, this, &ResizeDialog::keepToggled);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(mKeep);
    layout->addWidget(okCancelButtons(this));
    setMinimumWidthInChars(this, 34);
    mSpin[Width]->setFocus();
}

QSpinBox* ResizeDialog::addSide(Side side, int value)
{
    auto* spin = new QSpinBox(this);
    spin->setObjectName(side == Width ? QStringLiteral("width") : QStringLiteral("height"));
    spin->setRange(kMinSide, kMaxSide);
    spin->setValue(value);
    // Connected after setValue, so the starting value does not pass through sideEdited, which
    // reads mKeep before that check box exists.
    connect(spin, &QSpinBox::valueChanged, this, [this, side](int v) { sideEdited(side, v); });
    return spin;
}

void ResizeDialog::sideEdited(Side side, int value)
{
    // Skips the change followAspect makes to the other field, so the exact computed value in
    // mWanted is not replaced by the clamped one shown, and the two sides do not keep recomputing
    // each other.
    if (mSyncing) return;
    mWanted[side] = value;
    if (mKeep->isChecked()) followAspect(side);
}

void ResizeDialog::keepToggled(bool on)
{
    if (on) {
        // Turning the ratio back on recomputes the height from the current width, so the width
        // wins.
        followAspect(Width);
        return;
    }
    // Free sides: what the fields show is what the picture gets.
    mWanted[Width] = mSpin[Width]->value();
    // A computed side out of range is thereby replaced by the nearest allowed value shown, and OK
    // is accepted.
    mWanted[Height] = mSpin[Height]->value();
}

void ResizeDialog::followAspect(Side side)
{
    const Side other = side == Width ? Height : Width;
    // The other side is always derived from mStart, never from the current fields, so repeated
    // edits do not pile up rounding.
    mWanted[other] = side == Width
                         ? resizeHeightForWidth(mWanted[Width], mStart[Width], mStart[Height])
                         : resizeWidthForHeight(mWanted[Height], mStart[Width], mStart[Height]);
    mSyncing = true;
    // Only the clamped value fits in the field: a 100000 × 2 picture narrowed to width 1000 asks
    // for a height far below 2, and the field shows 2 while mWanted keeps the smaller value.
    mSpin[other]->setValue(std::clamp(mWanted[other], kMinSide, kMaxSide));
    mSyncing = false;
}

bool ResizeDialog::sidesInRange() const
{
    return inRange(mWanted[Width]) && inRange(mWanted[Height]);
}

void ResizeDialog::accept()
{
    if (!sidesInRange()) {
        warnInDialog(this, QStringLiteral("Please enter an integer between %1 and %2.")
                               .arg(kMinSide)
                               .arg(kMaxSide));
        // Focuses the offending field: the width when it is out of range, otherwise the height.
        mSpin[inRange(mWanted[Width]) ? Height : Width]->setFocus();
        return;
    }
    QDialog::accept();
}

std::optional<ResizeChoice> resize(QWidget* parent, int width, int height)
{
    ResizeDialog dialog(width, height, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // Read after accept() has checked the range, so both sides lie within kMinSide ... kMaxSide.
    return dialog.choice();
}

} // namespace pigmenta::dialogs
