/*
 * Edits PaintableParams through three groups: a merge checkbox with a minimum area and width in
 * millimetres, a label-every-area checkbox with a repeat distance, and two plain switches. The
 * constructor loads the given params. A size of zero or less means merging is off, and the spin
 * boxes then show the defaults. updateEnabling greys out the sizes and the repeat distance while
 * their checkbox is off. options() writes back only the values whose checkbox is on, and every
 * other field keeps its default-constructed value. paintablePattern runs the dialog modally and
 * returns nothing on Cancel.
 */
#include "app/dialogs/paintable_dialog.h"

#include "app/dialogs/dialog_parts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pigmenta::dialogs {

namespace {

QDoubleSpinBox* millimetres(QWidget* parent, const char* name, const QString& suffix, double max)
{
    auto* spin = new QDoubleSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setDecimals(1);
    // With 0.1 as the lowest value, a zero merge size can only come from unchecking Merge, never
    // from the spin box itself.
    spin->setRange(0.1, max);
    spin->setSingleStep(0.5);
    spin->setSuffix(suffix);
    return spin;
}

} // namespace

PaintableDialog::PaintableDialog(const PaintableParams& o, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Paintable Pattern"));
    mMerge = checkBox(QStringLiteral("&Merge areas too small for a brush"), this);
    mMerge->setObjectName(QStringLiteral("merge"));
    mMinArea = millimetres(this, "minArea", QStringLiteral(" mm²"), 400);
    mMinWidth = millimetres(this, "minWidth", QStringLiteral(" mm"), 20);
    // Merging is on when either size is positive. For example, minAreaMm2 = 0 and minWidthMm = 2
    // checks Merge, shows 2 mm for the width and the default for the area.
    const bool merging = o.minAreaMm2 > 0 || o.minWidthMm > 0;
    mMerge->setChecked(merging);
    // A size of zero or less is replaced by the default rather than clamped to 0.1 by the spin
    // box, so turning Merge on later starts from a usable value.
    mMinArea->setValue(o.minAreaMm2 > 0 ? o.minAreaMm2 : PaintableParams::kDefaultMinAreaMm2);
    mMinWidth->setValue(o.minWidthMm > 0 ? o.minWidthMm : PaintableParams::kDefaultMinWidthMm);

    mLabelAll = checkBox(QStringLiteral("A &number in every area"), this);
    mLabelAll->setObjectName(QStringLiteral("labelAll"));
    mLabelAll->setChecked(o.labelEveryArea);
    mRepeat = millimetres(this, "repeat", QStringLiteral(" mm"), 500);
    // This widens the range that millimetres set, so it starts at 0. At that minimum the special
    // value text shows "never" instead of a number.
    mRepeat->setRange(0, 500);
    mRepeat->setSpecialValueText(QStringLiteral("never"));
    mRepeat->setValue(o.labelRepeatMm);

    mOklab = checkBox(QStringLiteral("Match paints by how colours &look (OKLab)"), this);
    mOklab->setObjectName(QStringLiteral("oklab"));
    mOklab->setChecked(o.oklab);
    mCatalogue = checkBox(QStringLiteral("Show the paints' &catalogue numbers"), this);
    mCatalogue->setObjectName(QStringLiteral("catalogue"));
    mCatalogue->setChecked(o.catalogueNumbers);

    auto* sizes = new QFormLayout;
    sizes->addRow(QStringLiteral("Smallest &area on paper:"), mMinArea);
    sizes->addRow(QStringLiteral("Narrowest &width on paper:"), mMinWidth);
    // An indent of three average character widths shows the sizes as belonging to the checkbox
    // above them.
    sizes->setContentsMargins(fontMetrics().averageCharWidth() * 3, 0, 0, 0);
    auto* repeat = new QFormLayout;
    repeat->addRow(QStringLiteral("&Repeat in long areas every:"), mRepeat);
    repeat->setContentsMargins(fontMetrics().averageCharWidth() * 3, 0, 0, 0);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mMerge);
    layout->addLayout(sizes);
    layout->addWidget(mLabelAll);
    layout->addLayout(repeat);
    layout->addWidget(mOklab);
    layout->addWidget(mCatalogue);
    layout->addWidget(okCancelButtons(this));
    setMinimumWidthInChars(this, 44);

    connect(mMerge, &QCheckBox::toggled, this, &PaintableDialog::updateEnabling);
    connect(mLabelAll, &QCheckBox::toggled, this, &PaintableDialog::updateEnabling);
    // toggled fires only on a change, so this one call makes the initial enabling match the loaded
    // checkboxes.
    updateEnabling();
}

void PaintableDialog::updateEnabling()
{
    mMinArea->setEnabled(mMerge->isChecked());
    mMinWidth->setEnabled(mMerge->isChecked());
    mRepeat->setEnabled(mLabelAll->isChecked());
}

PaintableParams PaintableDialog::options() const
{
    PaintableParams o;
    // With Merge off, the sizes keep the struct's default-constructed values, whatever the
    // disabled spin boxes show.
    if (mMerge->isChecked()) {
        o.minAreaMm2 = mMinArea->value();
        o.minWidthMm = mMinWidth->value();
    }
    o.labelEveryArea = mLabelAll->isChecked();
    // The repeat distance is likewise taken only while its checkbox is on.
    if (o.labelEveryArea) o.labelRepeatMm = mRepeat->value();
    o.oklab = mOklab->isChecked();
    o.catalogueNumbers = mCatalogue->isChecked();
    return o;
}

std::optional<PaintableParams> paintablePattern(QWidget* parent, const PaintableParams& options)
{
    PaintableDialog dialog(options, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.options();
}

} // namespace pigmenta::dialogs
