/*
 * Implements the pattern size dialog and patternRemakeNeeded. The constructor fills the paper,
 * pages and resolution lists and the two radio pairs from PatternSizeSettings, and replaces stored
 * indices that fall outside a list with a fallback. settings() reads the widgets back into the
 * same integer encoding. Each change to a list or to the orientation runs updateWarning, and each
 * change of printer choice runs updateEnabling, which then calls updateWarning. updateWarning
 * passes the current settings to the optional PatternSizeCheck; when the check returns a message,
 * the message is shown in red and OK is disabled. patternSize runs the dialog modally and returns
 * the settings on OK.
 */
#include "app/dialogs/pattern_size_dialog.h"

#include "app/dialogs/dialog_parts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pigmenta::dialogs {

namespace {

// The position in this array is the stored pageSize. Index 3, the A4 entry, is the fallback used
// below.
constexpr const char* kPapers[] = {"Letter (8 1/2 x 11 in)", "Legal (8 1/2 x 14 in)",
                                   "Executive (7 1/2 x 10 1/2 in)", "A4 (210 x 297 mm)",
                                   "A5 (148 x 210 mm)"};
// The position in this array is the stored resolution. The constructor falls back to index 1.
constexpr const char* kResolutions[] = {"150 DPI",  "300 DPI",  "600 DPI",
                                        "1200 DPI", "2400 DPI", "4800 DPI"};
// There is one entry per pages-per-side count, so the stored numPages is the count minus one.
constexpr int kShortPagesList = 3; // "1 page" … "3x3 (9 pages)"
constexpr int kLongPagesList = 10; // … "10x10 (100 pages)"

// A stored index outside a list opens on a sensible entry rather than none.
int clampedIndex(int value, int count, int fallback)
{
    // For example, clampedIndex(7, 5, 3) gives 3, and clampedIndex(-1, 6, 1) gives 1.
    return value >= 0 && value < count ? value : fallback;
}

} // namespace

bool patternRemakeNeeded(const PatternSizeSettings& before, const PatternSizeSettings& after)
{
    // The values are compared as booleans, so 1 and 2 both mean the default printer and do not
    // count as a change.
    if ((before.useCurrentPrinter != 0) != (after.useCurrentPrinter != 0)) return true;
    if (before.numPages != after.numPages) return true;
    // Both sides use the default printer and the same pages here, so paper, orientation and
    // resolution do not matter.
    if (after.useCurrentPrinter != 0) return false;
    return before.pageSize != after.pageSize || before.orientation != after.orientation ||
           before.resolution != after.resolution;
}

PatternSizeDialog::PatternSizeDialog(const PatternSizeSettings& settings,
                                     bool defaultPrinterAvailable, QWidget* parent,
                                     PatternSizeCheck check)
    : QDialog(parent), mCheck(std::move(check))
{
    setWindowTitle(QStringLiteral("Size of Painting Pattern"));

    mPaper = new QComboBox(this);
    mPaper->setObjectName(QStringLiteral("paper"));
    for (const char* paper : kPapers) mPaper->addItem(QString::fromLatin1(paper));
    // std::size(kPapers) is 5, so a stored pageSize of 7 opens on A4.
    mPaper->setCurrentIndex(clampedIndex(settings.pageSize, std::size(kPapers), 3));

    const std::vector<QRadioButton*> orientation =
        radioChoice({QStringLiteral("&Portrait"), QStringLiteral("&Landscape")}, this);
    mPortrait = orientation.at(0);
    mPortrait->setObjectName(QStringLiteral("portrait"));
    mLandscape = orientation.at(1);
    mLandscape->setObjectName(QStringLiteral("landscape"));
    (settings.orientation != 0 ? mLandscape : mPortrait)->setChecked(true);

    mPages = new QComboBox(this);
    mPages->setObjectName(QStringLiteral("pages"));
    // A stored numPages of 3 or more (beyond 3×3) selects the ten-entry list. For example,
    // numPages 4 selects "5x5", while numPages 2 gets the three-entry list.
    const int listed = settings.numPages >= kShortPagesList ? kLongPagesList : kShortPagesList;
    for (int perSide = 1; perSide <= listed; ++perSide) mPages->addItem(pagesText(perSide));
    // The fallback of 0 applies only to negative values or values beyond the long list.
    mPages->setCurrentIndex(clampedIndex(settings.numPages, listed, 0));

    const std::vector<QRadioButton*> printer =
        radioChoice({QStringLiteral("Prepare pattern for current &default printer"),
                     QStringLiteral("Prepare pattern for &custom printer")},
                    this);
    mDefaultPrinter = printer.at(0);
    mDefaultPrinter->setObjectName(QStringLiteral("defaultPrinter"));
    mCustomPrinter = printer.at(1);
    mCustomPrinter->setObjectName(QStringLiteral("customPrinter"));
    // A stored default-printer choice falls back to custom when no default printer is available,
    // and the disabled button keeps it from being chosen again.
    const bool useDefault = settings.useCurrentPrinter != 0 && defaultPrinterAvailable;
    (useDefault ? mDefaultPrinter : mCustomPrinter)->setChecked(true);
    mDefaultPrinter->setEnabled(defaultPrinterAvailable);

    mResolution = new QComboBox(this);
    mResolution->setObjectName(QStringLiteral("resolution"));
    for (const char* dpi : kResolutions) mResolution->addItem(QString::fromLatin1(dpi));
    mResolution->setCurrentIndex(clampedIndex(settings.resolution, std::size(kResolutions), 1));

    auto* pagesForm = new QFormLayout;
    auto* pagesLabel = new QLabel(QStringLiteral("Number of pages:"), this);
    pagesLabel->setBuddy(mPages);
    pagesForm->addRow(pagesLabel, mPages);

    auto* customForm = new QFormLayout;
    auto* paperLabel = new QLabel(QStringLiteral("Page &size:"), this);
    paperLabel->setBuddy(mPaper);
    customForm->addRow(paperLabel, mPaper);
    auto* orientationRow = new QHBoxLayout;
    orientationRow->addWidget(mPortrait);
    orientationRow->addWidget(mLandscape);
    orientationRow->addStretch();
    // The empty label puts the orientation buttons in the field column, lined up under the paper
    // box.
    customForm->addRow(QString(), orientationRow);
    auto* resolutionLabel = new QLabel(QStringLiteral("Resolution:"), this);
    resolutionLabel->setBuddy(mResolution);
    customForm->addRow(resolutionLabel, mResolution);
    customForm->setContentsMargins(fontMetrics().averageCharWidth() * 3, 0, 0, 0);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pagesForm);
    layout->addWidget(mDefaultPrinter);
    layout->addWidget(mCustomPrinter);
    layout->addLayout(customForm);
    // A choice too large to hold is said before OK, which it disables.
    mWarning = new QLabel(this);
    mWarning->setObjectName(QStringLiteral("sizeWarning"));
    mWarning->setWordWrap(true);
    mWarning->setStyleSheet(QStringLiteral("color: #b00000"));
    mWarning->hide();
    layout->addWidget(mWarning);
    QDialogButtonBox* buttons = okCancelButtons(this);
    layout->addWidget(buttons);
    // The OK button is kept so updateWarning can switch it. mOk starts out null in the class, and
    // updateWarning checks for that.
    mOk = buttons->button(QDialogButtonBox::Ok);
    setMinimumWidthInChars(this, 44);

    // Clicks, keys and the skinned buttons all end in a toggle of the pair.
    connect(mCustomPrinter, &QRadioButton::toggled, this, &PatternSizeDialog::updateEnabling);
    // Switching the printer toggles both buttons, so updateEnabling runs once for each of them.
    connect(mDefaultPrinter, &QRadioButton::toggled, this, &PatternSizeDialog::updateEnabling);
    // The pages list is watched too, because the pages change the pattern's size under either
    // printer.
    for (QComboBox* box : {mPaper, mPages, mResolution})
        connect(box, &QComboBox::currentIndexChanged, this, &PatternSizeDialog::updateWarning);
    // Only mLandscape is connected: a switch of orientation toggles it either way, so this one
    // connection sees every change.
    connect(mLandscape, &QRadioButton::toggled, this, &PatternSizeDialog::updateWarning);
    // This runs once, after mOk is set, so the warning and OK already match the loaded choice when
    // the dialog opens.
    updateEnabling();
    mPages->setFocus();
}

void PatternSizeDialog::updateEnabling()
{
    const bool custom = mCustomPrinter->isChecked();
    // The list type is named explicitly because the braces mix QComboBox* and QRadioButton*, and
    // no single element type could be deduced from them.
    for (QWidget* w : std::initializer_list<QWidget*>{mPaper, mPortrait, mLandscape, mResolution})
        w->setEnabled(custom);
    // The printer choice is part of settings(), so the size check must run again.
    updateWarning();
}

void PatternSizeDialog::updateWarning()
{
    // Without a check there is never a problem: the warning stays hidden and OK stays enabled.
    const std::optional<QString> problem = mCheck ? mCheck(settings()) : std::nullopt;
    mWarning->setText(problem.value_or(QString()));
    mWarning->setVisible(problem.has_value());
    if (mOk) mOk->setEnabled(!problem);
}

PatternSizeSettings PatternSizeDialog::settings() const
{
    PatternSizeSettings s;
    // The index is stored as is, so index 2 means 3×3 pages.
    s.numPages = mPages->currentIndex();
    // This is the reverse of the constructor: custom checked gives 0, anything else gives 1.
    s.useCurrentPrinter = mCustomPrinter->isChecked() ? 0 : 1;
    s.pageSize = mPaper->currentIndex();
    s.orientation = mLandscape->isChecked() ? 1 : 0;
    s.resolution = mResolution->currentIndex();
    return s;
}

std::optional<PatternSizeSettings> patternSize(QWidget* parent, const PatternSizeSettings& settings,
                                               bool defaultPrinterAvailable, PatternSizeCheck check)
{
    PatternSizeDialog dialog(settings, defaultPrinterAvailable, parent, std::move(check));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.settings();
}

} // namespace pigmenta::dialogs
