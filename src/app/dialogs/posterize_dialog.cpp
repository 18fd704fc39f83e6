/*
 * Posterize dialog built on TonePreviewDialog. Three spin boxes set the number of levels for red,
 * green and blue. Each change rebuilds posterizeTables from the three values and hands the tables
 * to showPreview. posterize runs the dialog modally and returns the levels on OK.
 */
#include "app/dialogs/posterize_dialog.h"

#include "app/dialogs/dialog_parts.h"
#include "doc/picture_edit.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <utility>

namespace pigmenta::dialogs {

PosterizeDialog::PosterizeDialog(ShowPreview preview, QWidget* parent)
    : TonePreviewDialog(std::move(preview), parent)
{
    setWindowTitle(QStringLiteral("Posterize"));
    auto* form = new QFormLayout;
    // Each caption is made the buddy of its spin box, so the caption's mnemonic moves focus to
    // that box.
    const auto addRow = [this, form](const QString& label, QSpinBox* spin) {
        auto* caption = new QLabel(label, this);
        caption->setBuddy(spin);
        form->addRow(caption, spin);
    };
    // The spin boxes are created before the rows because addRow needs them as buddies.
    mRed = addChannel(QStringLiteral("red"));
    mGreen = addChannel(QStringLiteral("green"));
    mBlue = addChannel(QStringLiteral("blue"));
    addRow(QStringLiteral("Levels in &Red:"), mRed);
    addRow(QStringLiteral("Levels in &Green:"), mGreen);
    addRow(QStringLiteral("Levels in &Blue:"), mBlue);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okCancelButtons(this));
    setMinimumWidthInChars(this, 30);
    mRed->setFocus();

    // valueChanged fires on every step and every accepted edit, so the preview follows each
    // change.
    for (QSpinBox* spin : {mRed, mGreen, mBlue})
        connect(spin, &QSpinBox::valueChanged, this, &PosterizeDialog::levelsChanged);
    // This first call shows the preview at the default levels before any edit.
    levelsChanged();
}

QSpinBox* PosterizeDialog::addChannel(const QString& name)
{
    auto* spin = new QSpinBox(this);
    spin->setObjectName(name);
    // Typed or stepped values are held within kMinLevels to kMaxLevels, and every channel starts
    // at kDefaultLevels.
    spin->setRange(kMinLevels, kMaxLevels);
    spin->setValue(kDefaultLevels);
    return spin;
}

PosterizeLevels PosterizeDialog::levels() const
{
    return PosterizeLevels{mRed->value(), mGreen->value(), mBlue->value()};
}

void PosterizeDialog::levelsChanged()
{
    const PosterizeLevels l = levels();
    showPreview(posterizeTables(l.red, l.green, l.blue));
}

std::optional<PosterizeLevels> posterize(QWidget* parent, ShowPreview preview)
{
    PosterizeDialog dialog(std::move(preview), parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.levels();
}

} // namespace pigmenta::dialogs
