/*
 * Implements the Colors dialog on a copy of CTesselParams. The brand combo loads a brand, sets the
 * count range and may rebuild the palette. The two builders fill the palette for the picture or
 * the brand, while Add, Delete, Save and Load edit it by hand. Every change ends in refreshList,
 * which pushes mParams.colors() into the selector. mChanged marks edits not yet saved, and
 * checkUnsavedChanges guards Load, both build buttons and OK. A sort in the selector writes the
 * shown order back into mParams through the model's layoutChanged.
 */
#include "app/dialogs/colors_dialog.h"

#include "app/dialogs/brand_combo.h"
#include "app/dialogs/color_selector.h"
#include "app/dialogs/dialog_parts.h"
#include "app/dialogs/palette_file_dialog.h"
#include "app/dialogs/select_color_dialog.h"
#include "palette/palette_brands.h"
#include "palette/palette_file.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace pigmenta::dialogs {

namespace {

// The lowest colour count that the spin range and every clamp allow.
constexpr int kMinColors = 2;
// The top of the count range for a fixed palette, used in place of kMaxHandPaletteColors.
constexpr int kFixedPaletteLimit = 256;

// The number of colours as an edit box with a spin: the spin steps within its
// range, but any number may be typed, because the dialog clamps what it reads
// by rules of its own (to the brand's count for one builder, to 32 alone for
// the other) and writes the result back.
class WantedSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

    // Reads the raw edit text, so a number outside the spin range still comes through. toInt gives
    // 0 for empty or unparsable text, which readWanted raises to 2.
    int typedNumber() const { return lineEdit()->text().trimmed().toInt(); }
    void showNumber(int n)
    {
        // QSpinBox would clamp an out-of-range value, so only in-range numbers set it. The text is
        // then written anyway: with range 2..20, n = 32 keeps the value and shows "32".
        if (n >= minimum() && n <= maximum()) setValue(n);
        lineEdit()->setText(QString::number(n));
    }

protected:
    // Any run of up to four digits is accepted regardless of the range, so the spin never corrects
    // a typed number. Empty text is Intermediate so the box can be cleared while typing; signs and
    // inner spaces are Invalid.
    QValidator::State validate(QString& input, int&) const override
    {
        const QString t = input.trimmed();
        if (t.isEmpty()) return QValidator::Intermediate;
        if (t.size() > 4) return QValidator::Invalid;
        for (const QChar c : t)
            if (!c.isDigit()) return QValidator::Invalid;
        return QValidator::Acceptable;
    }
};

QString wantedLabelText(int limit)
{
    return QStringLiteral("&Maximum number of colors (1-%1):").arg(limit);
}

} // namespace

ColorsDialog::ColorsDialog(CTesselParams params, const WA& picture, ColorsDialogSetup setup,
                           QWidget* parent)
    : QDialog(parent), mParams(std::move(params)), mPicture(picture), mSetup(std::move(setup))
{
    setWindowTitle(QStringLiteral("Colors"));
    buildControls();
    // The view mode is set before the first refreshList, so the list appears in the chosen view.
    mDetails->setChecked(mSetup.detailsView);
    mSelector->setDetailsView(mSetup.detailsView);
    refreshList();

    fillBrandCombo(mBrands, mParams.brandFolder(), mParams.brandFile(), this);
    // A fixed palette keeps its colours and only takes the brand's count, with range limit 256.
    // Otherwise brandChanged loads the brand and rebuilds the palette.
    if (mParams.paletteFixed()) {
        if (std::optional<CPaintBrand> brand = loadBrandOrWarn(mParams.brandFile(), this))
            setBrandCount(brand->size(), kFixedPaletteLimit);
    } else {
        brandChanged();
    }
    // Connected only after the fill and the first brandChanged, so filling the combo does not
    // trigger a second rebuild.
    connect(mBrands, &QComboBox::currentIndexChanged, this, &ColorsDialog::brandChanged);
    mForPicture->setEnabled(!mPicture.isNull());
    // Delete stays off until something is selected.
    mDelete->setEnabled(false);
    mSelector->setFocus();
}

void ColorsDialog::buildControls()
{
    auto* wanted = new WantedSpinBox(this);
    mWanted = wanted;
    mWanted->setObjectName(QStringLiteral("wanted"));
    mWanted->setRange(kMinColors, kMaxHandPaletteColors);
    // The clamped value keeps the spin valid; showNumber then displays the stored number even when
    // it lies outside the range.
    mWanted->setValue(std::clamp(mParams.neededNumColors(), kMinColors, kMaxHandPaletteColors));
    wanted->showNumber(mParams.neededNumColors());
    mWantedLabel = new QLabel(wantedLabelText(kMaxHandPaletteColors), this);
    mWantedLabel->setObjectName(QStringLiteral("wantedLabel"));
    mWantedLabel->setBuddy(mWanted);
    mForPicture = pushButton(QStringLiteral("For &picture"), this);
    mForPicture->setObjectName(QStringLiteral("forPicture"));
    mForBrand = pushButton(QStringLiteral("For bra&nd"), this);
    mForBrand->setObjectName(QStringLiteral("forBrand"));

    mSelector = new ColorSelector(this);
    mSelector->setObjectName(QStringLiteral("selector"));
    mSelector->setMinimumSize(420, 240);
    mCountLabel = new QLabel(this);
    mCountLabel->setObjectName(QStringLiteral("count"));

    mBrands = new QComboBox(this);
    mBrands->setObjectName(QStringLiteral("brand"));
    auto* brandLabel = new QLabel(QStringLiteral("Use Colors From &Brand:"), this);
    brandLabel->setBuddy(mBrands);
    mBrandCountLabel = new QLabel(this);
    mBrandCountLabel->setObjectName(QStringLiteral("brandCount"));

    mAdd = pushButton(QStringLiteral("&Add..."), this);
    mAdd->setObjectName(QStringLiteral("add"));
    mDelete = pushButton(QStringLiteral("&Delete"), this);
    mDelete->setObjectName(QStringLiteral("delete"));
    mDetails = checkBox(QStringLiteral("View &Details"), this);
    mDetails->setObjectName(QStringLiteral("details"));
    mSave = pushButton(QStringLiteral("&Save..."), this);
    mSave->setObjectName(QStringLiteral("save"));
    mLoad = pushButton(QStringLiteral("&Load..."), this);
    mLoad->setObjectName(QStringLiteral("load"));
    mLabel = new QLabel(this);
    mLabel->setObjectName(QStringLiteral("label"));
    // Turned off so Enter does not press whichever of these buttons has the focus.
    for (QPushButton* b : {mForPicture, mForBrand, mAdd, mDelete, mSave, mLoad})
        b->setAutoDefault(false);

    auto* optimize = new QGroupBox(QStringLiteral("Optimize"), this);
    auto* optimizeRow = new QHBoxLayout(optimize);
    optimizeRow->addWidget(mWantedLabel);
    optimizeRow->addWidget(mWanted);
    optimizeRow->addStretch();
    optimizeRow->addWidget(mForPicture);
    optimizeRow->addWidget(mForBrand);

    auto* inUse = new QGroupBox(QStringLiteral("Colors in use"), this);
    auto* inUseLayout = new QVBoxLayout(inUse);
    inUseLayout->addWidget(mSelector, 1);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(QStringLiteral("Number of colors:"), this));
    countRow->addWidget(mCountLabel);
    countRow->addStretch();
    countRow->addWidget(mDetails);
    inUseLayout->addLayout(countRow);

    auto* brandRow = new QHBoxLayout;
    brandRow->addWidget(brandLabel);
    brandRow->addWidget(mBrands, 1);
    brandRow->addWidget(new QLabel(QStringLiteral("Colors in Brand:"), this));
    brandRow->addWidget(mBrandCountLabel);

    auto* editRow = new QHBoxLayout;
    for (QPushButton* b : {mAdd, mDelete})
        editRow->addWidget(b);
    editRow->addStretch();
    for (QPushButton* b : {mSave, mLoad})
        editRow->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(optimize);
    layout->addLayout(brandRow);
    layout->addWidget(inUse, 1);
    layout->addLayout(editRow);
    layout->addWidget(mLabel);
    layout->addWidget(okCancelButtons(this));

    connect(mForPicture, &QPushButton::clicked, this, &ColorsDialog::buildForPicture);
    connect(mForBrand, &QPushButton::clicked, this, &ColorsDialog::buildForBrand);
    connect(mAdd, &QPushButton::clicked, this, &ColorsDialog::addColor);
    connect(mDelete, &QPushButton::clicked, this, &ColorsDialog::deleteColor);
    connect(mSave, &QPushButton::clicked, this, &ColorsDialog::savePalette);
    connect(mLoad, &QPushButton::clicked, this, &ColorsDialog::loadPalette);
    connect(mDetails, &QAbstractButton::toggled, mSelector, &ColorSelector::setDetailsView);
    connect(mSelector, &ColorSelector::selectionChanged, this, &ColorsDialog::selectionChanged);
    // A sort rewrites the palette in the order shown.
    connect(mSelector->model(), &QAbstractItemModel::layoutChanged, this, [this] {
        // Rebuilding mParams in the sorted order keeps row numbers equal to palette positions,
        // which deleteColor and addColor index by.
        mParams.clearColors();
        for (const CFlossColor& c : mSelector->colors())
            mParams.appendColor(c);
    });
}

bool ColorsDialog::detailsView() const
{
    return mDetails->isChecked();
}

void ColorsDialog::setBrandCount(int count, int limit)
{
    mBrandCount = count;
    mBrandCountLabel->setText(QString::number(count));
    // The range top is the brand count capped at `limit`, but never below 2. A brand of 12 with
    // limit 32 gives 2..12; a brand of 1 gives 2..2.
    mWanted->setRange(kMinColors, std::max(kMinColors, std::min(count, limit)));
}

int ColorsDialog::readWanted(bool toBrand)
{
    // First clamped to 2..kMaxHandPaletteColors, then with `toBrand` to the brand count. Empty
    // text gives 0 and becomes 2.
    int n = std::clamp(static_cast<WantedSpinBox*>(mWanted)->typedNumber(), kMinColors,
                       kMaxHandPaletteColors);
    if (toBrand) n = std::max(kMinColors, std::min(n, mBrandCount));
    static_cast<WantedSpinBox*>(mWanted)->showNumber(n);
    mParams.setNeededNumColors(n);
    return n;
}

void ColorsDialog::brandChanged()
{
    const std::string path = selectedBrandFile(mBrands);
    // An empty combo gives an empty path and changes nothing.
    if (path.empty()) return;
    std::optional<CPaintBrand> brand = loadBrandOrWarn(path, this);
    if (!brand) {
        // The list goes back to the brand still in use.
        const QSignalBlocker quiet(mBrands);
        mBrands->setCurrentIndex(mBrands->findData(QString::fromStdString(mParams.brandFile())));
        return;
    }
    // The brand file is switched only after the new brand loaded.
    mParams.setBrandFile(path);
    setBrandCount(brand->size(), kMaxHandPaletteColors);
    const int wanted = readWanted(true);
    mWantedLabel->setText(wantedLabelText(std::min(brand->size(), kMaxHandPaletteColors)));
    // A fixed palette keeps its colours. Otherwise the palette is rebuilt at once, for the picture
    // when there is one.
    if (!mParams.paletteFixed()) runBuilder(!mPicture.isNull(), wanted);
}

void ColorsDialog::buildForPicture()
{
    if (mPicture.isNull() || !checkUnsavedChanges()) return;
    // The count here is limited by the brand count; for the brand builder it is not.
    runBuilder(true, readWanted(true));
}

void ColorsDialog::buildForBrand()
{
    if (!checkUnsavedChanges()) return;
    runBuilder(false, readWanted(false));
}

void ColorsDialog::runBuilder(bool forPicture, int wanted)
{
    // The message is collected and shown after the try block, so the wait cursor is gone before
    // the warning opens.
    QString failure;
    try {
        WaitCursor wait;
        if (forPicture)
            mParams.ChooseColorsForPicture(wanted, mPicture, mSetup.percent);
        else
            mParams.ChooseColorsForBrand(wanted);
    } catch (const BrandFileError&) {
        failure = QStringLiteral("The brand file \"%1\" cannot be read.")
                      .arg(QString::fromStdString(mParams.brandFile()));
    } catch (const std::exception&) {
        failure = QStringLiteral("There is not enough memory to choose the colors.");
    }
    if (!failure.isEmpty()) warnInDialog(this, failure);
    // Runs after a failure too, showing whatever the params hold.
    refreshList();
}

void ColorsDialog::refreshList(int select)
{
    // setColors clears the selection; the default -1 then leaves none.
    mSelector->setColors(mParams.colors());
    mCountLabel->setText(QString::number(mParams.colorCount()));
    mSelector->selectPosition(select);
}

void ColorsDialog::selectionChanged(int position)
{
    mDelete->setEnabled(position >= 0);
    mLabel->setText(
        position < 0 ? QString()
                     : QString::fromStdString(mSelector->colors()[size_t(position)].shortLabel()));
}

void ColorsDialog::addColor()
{
    SelectColorDialog dialog(mParams, SelectColorDialog::Mode::Brand, detailsView(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    // chosenPosition indexes the colours of the dialog's own params copy.
    CFlossColor paint = dialog.params().colors()[size_t(dialog.chosenPosition())];
    // A paint already in the palette, by CFlossColor ==, is only selected, never added twice.
    for (int i = 0; i < mParams.colorCount(); ++i)
        if (mParams.colors()[size_t(i)] == paint) {
            mSelector->selectPosition(i);
            return;
        }
    // The new paint takes the next palette index, its position once appended.
    paint.paletteIndex = mParams.colorCount();
    mParams.appendColor(paint);
    mChanged = true;
    refreshList(mParams.colorCount() - 1);
}

void ColorsDialog::keyPressEvent(QKeyEvent* event)
{
    // Delete acts only when the button is enabled, that is, with a selection; other keys go to
    // QDialog.
    if (event->key() == Qt::Key_Delete && mDelete->isEnabled()) {
        deleteColor();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ColorsDialog::deleteColor()
{
    const int pos = mSelector->selectedPosition();
    if (pos < 0) return;
    mParams.removeColorAt(pos);
    mChanged = true;
    // The row that moved up takes the selection; after the last row, the new last row.
    refreshList(std::min(pos, mParams.colorCount() - 1));
}

bool ColorsDialog::saveTo(const std::string& path)
{
    // On failure the file name and the changed flag stay as they were.
    if (!mParams.SavePalette(path)) {
        warnInDialog(this, QStringLiteral("The palette cannot be saved to \"%1\".")
                               .arg(QString::fromStdString(path)));
        return false;
    }
    mPaletteFile = path;
    mChanged = false;
    return true;
}

void ColorsDialog::savePalette()
{
    if (std::optional<std::string> path = askPaletteFile(this, mSetup.appDir, true, mPaletteFile))
        saveTo(*path);
}

void ColorsDialog::loadPalette()
{
    if (!checkUnsavedChanges()) return;
    const std::optional<std::string> path =
        askPaletteFile(this, mSetup.appDir, false, mPaletteFile);
    if (!path) return;
    const QString name = QString::fromStdString(*path);
    // Read into a copy: a damaged file leaves the palette as it was.
    std::vector<CFlossColor> colors;
    // The loader receives the current fixed flag and may replace it.
    bool fixed = mParams.paletteFixed();
    if (!loadPaletteFile(*path, colors, fixed)) {
        warnInDialog(this, QStringLiteral("The palette \"%1\" cannot be read.").arg(name));
        return;
    }
    const size_t stored = colors.size();
    // May drop colours not found in the brand files; `stored` keeps the count read. Example: 10
    // stored, 3 missing → 7 loaded and "3 of the 10" reported.
    const PaletteMatch match = matchPaletteToBrands(colors, mParams.brandFolder());
    // Refused only when every colour was dropped; a palette file with no colours loads as an empty
    // palette.
    if (stored > 0 && colors.empty()) {
        warnInDialog(this, QStringLiteral("None of the %1 colors of the palette \"%2\" is in the "
                                          "brand files here; the palette was not loaded.")
                               .arg(stored)
                               .arg(name));
        return;
    }
    // The current palette is replaced only after every check passed.
    mParams.clearColors();
    for (const CFlossColor& c : colors)
        mParams.appendColor(c);
    mParams.setPaletteFixed(fixed);
    mPaletteFile = *path;
    mChanged = false;
    refreshList();
    if (match.missing > 0)
        warnInDialog(this,
                     QStringLiteral("%1 of the %2 colors of the palette \"%3\" are not in the "
                                    "brand files here and were left out.")
                         .arg(match.missing)
                         .arg(stored)
                         .arg(name));
}

bool ColorsDialog::checkUnsavedChanges()
{
    if (!mChanged) return true;
    switch (askYesNoCancelInDialog(this, QString::fromLatin1(kPaletteChangedText))) {
    case Answer::Cancel: return false;
    case Answer::No: return true;
    case Answer::Yes: break;
    }
    std::optional<std::string> path = mPaletteFile;
    // Saves to the last file without asking; the file dialog opens only when there is none.
    // Cancelling it gives nullopt, which abandons the action.
    if (path->empty()) path = askPaletteFile(this, mSetup.appDir, true, {});
    // A save that failed keeps the changes, and the action waits.
    return path && saveTo(*path);
}

void ColorsDialog::accept()
{
    if (!checkUnsavedChanges()) return;
    // OK asks about unsaved changes first, then refuses an empty palette.
    if (mParams.colorCount() == 0) {
        warnInDialog(this, QStringLiteral("The palette holds no colors. Please add a color or "
                                          "choose the colors for the picture or the brand."));
        return;
    }
    // Stores the brand-clamped count in the params before they are handed back.
    readWanted(true);
    QDialog::accept();
}

std::optional<CTesselParams> chooseColors(QWidget* parent, const CTesselParams& params,
                                          const WA& picture, ColorsDialogSetup& setup)
{
    ColorsDialog dialog(params, picture, setup, parent);
    const bool ok = dialog.exec() == QDialog::Accepted;
    // Written back after OK and Cancel alike, so the view mode is kept for next time.
    setup.detailsView = dialog.detailsView();
    if (!ok) return std::nullopt;
    // The caller gets a copy of the dialog's edited params.
    return dialog.params();
}

} // namespace pigmenta::dialogs
