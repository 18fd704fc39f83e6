/*
 * Lists paints in a ColorSelector and turns the accepted one into a palette position. The
 * parameters are copied into mParams and changed only in accept(); mCurrentBrandPaints is loaded
 * once from the palette's brand file and serves both the "all colors" listing and the paint's
 * position within that brand. In Palette mode two radio buttons switch the list between the
 * palette and that brand; in Brand mode a brand combo box reloads the list from the chosen file.
 * selectColor runs Palette mode and returns the details-view state whether or not OK was pressed.
 */
#include "app/dialogs/select_color_dialog.h"

#include "app/dialogs/brand_combo.h"
#include "app/dialogs/color_selector.h"
#include "app/dialogs/dialog_parts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pigmenta::dialogs {

SelectColorDialog::SelectColorDialog(CTesselParams params, Mode mode, bool detailsView,
                                     QWidget* parent)
    : QDialog(parent), mParams(std::move(params)), mMode(mode)
{
    setWindowTitle(QStringLiteral("Select color"));
    mSelector = new ColorSelector(this);
    mSelector->setObjectName(QStringLiteral("selector"));
    mSelector->setMinimumSize(360, 220);
    mDetails = checkBox(QStringLiteral("View &Details"), this);
    mDetails->setObjectName(QStringLiteral("details"));
    mLabel = new QLabel(this);
    mLabel->setObjectName(QStringLiteral("label"));
    mLabel->setMinimumWidth(360);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mSelector, 1);
    auto* row = new QHBoxLayout;
    // The mode decides which widgets exist: mShowCurrent and mShowAll only in Palette mode,
    // mBrands only in Brand mode; the others stay null.
    if (mode == Mode::Palette) {
        const auto radios = radioChoice(
            {QStringLiteral("Show &current colors"), QStringLiteral("Show &all colors from brand")},
            this);
        mShowCurrent = radios[0];
        mShowAll = radios[1];
        mShowCurrent->setObjectName(QStringLiteral("showCurrent"));
        mShowAll->setObjectName(QStringLiteral("showAll"));
        row->addWidget(mShowCurrent);
        row->addWidget(mShowAll);
        // Reacts only to a button becoming checked, since toggled also fires for the one being
        // unchecked.
        connect(mShowCurrent, &QAbstractButton::toggled, this, [this](bool on) {
            if (on) showPalette();
        });
        connect(mShowAll, &QAbstractButton::toggled, this, [this](bool on) {
            // Lists the brand as loaded in the constructor, which is empty if loading failed.
            if (on) mSelector->setColors(mCurrentBrandPaints);
        });
    } else {
        auto* brandLabel = new QLabel(QStringLiteral("&Brand:"), this);
        mBrands = new QComboBox(this);
        mBrands->setObjectName(QStringLiteral("brand"));
        brandLabel->setBuddy(mBrands);
        row->addWidget(brandLabel);
        row->addWidget(mBrands, 1);
    }
    row->addStretch();
    row->addWidget(mDetails);
    layout->addLayout(row);
    layout->addWidget(mLabel);
    layout->addWidget(okCancelButtons(this));

    // When loading fails, mCurrentBrandPaints stays empty, so "all colors" lists nothing and no
    // brand position is found on OK.
    if (std::optional<CPaintBrand> brand = loadBrandOrWarn(mParams.brandFile(), this))
        mCurrentBrandPaints = paintsOf(*brand);

    connect(mSelector, &ColorSelector::selectionChanged, this, &SelectColorDialog::updateLabel);
    // An activated entry goes through the same checks in accept() as OK.
    connect(mSelector, &ColorSelector::entryActivated, this, [this] { accept(); });
    connect(mDetails, &QAbstractButton::toggled, mSelector, &ColorSelector::setDetailsView);
    // setChecked emits toggled only when the state changes, so the selector is also set directly
    // to cover a starting value of false.
    mDetails->setChecked(detailsView);
    mSelector->setDetailsView(detailsView);

    if (mode == Mode::Palette) {
        showPalette();
    } else {
        // The combo box is filled before its signal is connected, so filling it does not call
        // showBrand; the first list is the palette's brand, already loaded.
        fillBrandCombo(mBrands, mParams.brandFolder(), mParams.brandFile(), this);
        connect(mBrands, &QComboBox::currentIndexChanged, this,
                [this] { showBrand(selectedBrandFile(mBrands)); });
        mSelector->setColors(mCurrentBrandPaints);
    }
    mSelector->setFocus();
}

bool SelectColorDialog::detailsView() const
{
    return mDetails->isChecked();
}

void SelectColorDialog::showPalette()
{
    mSelector->setColors(mParams.colors());
    // Lists the palette and selects its current colour position.
    mSelector->selectPosition(mParams.curColor());
}

void SelectColorDialog::showBrand(const std::string& path)
{
    if (std::optional<CPaintBrand> brand = loadBrandOrWarn(path, this))
        mSelector->setColors(paintsOf(*brand));
    else
        mSelector->setColors({});
}

void SelectColorDialog::updateLabel(int position)
{
    // A negative position means no selection and clears the label; any other position indexes the
    // selector's current list.
    mLabel->setText(
        position < 0 ? QString()
                     : QString::fromStdString(mSelector->colors()[size_t(position)].shortLabel()));
}

void SelectColorDialog::accept()
{
    const int pos = mSelector->selectedPosition();
    // With nothing selected OK only beeps, and the dialog stays open.
    if (pos < 0) {
        QApplication::beep();
        return;
    }
    const CFlossColor paint = mSelector->colors()[size_t(pos)];
    int chosen = -1;
    // The first palette entry equal to the paint wins; the loop stops at that match.
    for (int i = 0; i < mParams.colorCount() && chosen < 0; ++i)
        if (mParams.colors()[size_t(i)] == paint) chosen = i;
    if (chosen < 0) {
        // A new paint with the palette full: warn and stay open, with the palette unchanged.
        if (mParams.colorCount() >= kMaxHandPaletteColors) {
            warnInDialog(this, QString::fromLatin1(kFullPaletteText));
            return;
        }
        CFlossColor added = paint;
        // The appended copy takes its new position as paletteIndex: with 5 colours it becomes
        // index 5, the sixth.
        added.paletteIndex = mParams.colorCount();
        chosen = mParams.colorCount();
        mParams.appendColor(added);
    }
    mChosen = chosen;
    mParams.setCurColor(chosen);
    int brandPosition = -1;
    // The first equal paint in the palette's brand gives the brand position, or -1 when the paint
    // is not in that brand, as when it was picked from another brand in Brand mode.
    for (size_t i = 0; i < mCurrentBrandPaints.size() && brandPosition < 0; ++i)
        if (mCurrentBrandPaints[i] == paint) brandPosition = int(i);
    mParams.setCurBrandColor(brandPosition);
    QDialog::accept();
}

std::optional<CTesselParams> selectColor(QWidget* parent, const CTesselParams& params,
                                         bool& detailsView)
{
    SelectColorDialog dialog(params, SelectColorDialog::Mode::Palette, detailsView, parent);
    const bool ok = dialog.exec() == QDialog::Accepted;
    // Written before the OK check, so Cancel also returns the view mode.
    detailsView = dialog.detailsView();
    if (!ok) return std::nullopt;
    return dialog.params();
}

} // namespace pigmenta::dialogs
