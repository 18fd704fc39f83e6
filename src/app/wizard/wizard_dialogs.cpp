/*
 * Builds the wizard's windows from shared helpers for intro text, buttons and the skinned tile
 * background. The start and Get Picture dialogs only expose buttons for CWizard to connect.
 * WizardStepDialog lays out its command buttons two per row, runs each one through `run`, and sets
 * every button's enabled state from `enabled` after each command. PatternSettingsSheet puts a
 * colours page beside three settings dialogs embedded as tabs. It copies a page's values into
 * mValues when that tab is left or Finish is pressed.
 */
#include "app/wizard/wizard_dialogs.h"

#include "app/dialogs/dialog_parts.h"
#include "app/dialogs/paintable_dialog.h"
#include "app/dialogs/pattern_size_dialog.h"
#include "app/dialogs/pattern_type_dialog.h"
#include "ui/skinned_buttons.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace pigmenta {

namespace {

QLabel* introLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    // A wrapped label in a dialog sized from its hints gets the height of one
    // wrapping at an unknown width; reserve the lines it takes at the
    // narrowest width the dialogs allow, so no line is cut off.
    const int width = label->fontMetrics().averageCharWidth() * 36;
    label->setMinimumWidth(width);
    label->setMinimumHeight(label->heightForWidth(width));
    return label;
}

// The row at the bottom of a step: the way on (the default) and Close.
QHBoxLayout* forwardAndClose(QPushButton* forward, QPushButton* close)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    // Enter presses the forward button. wizardButton turned autoDefault off, so this explicit
    // default is the only one in the row.
    forward->setDefault(true);
    row->addWidget(forward);
    row->addWidget(close);
    return row;
}

// A dialog shown as a page: no frame of its own, no OK and Cancel.
void embed(QDialog* page)
{
    // Qt::Widget makes the dialog an ordinary child widget that can sit in a tab instead of a
    // separate window.
    page->setWindowFlags(Qt::Widget);
    // The embedded dialog's own button box is hidden only when it has the object name "buttons";
    // otherwise it stays.
    if (auto* buttons = page->findChild<QDialogButtonBox*>(QStringLiteral("buttons")))
        buttons->hide();
}

// The skin's page tiles behind a window of the graphical interface; the
// window's own painting follows.
class TileBackground : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter is installed only through skinBackground, which takes a QWidget, so the cast
        // holds.
        auto* w = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint) {
            QPainter p(w);
            CPgHelpPage::paintTiles(p, w->rect());
        } else if (event->type() == QEvent::Show && w->layout()) {
            // Clear of the tiles' frame.
            w->layout()->setContentsMargins(18, 18, 18, 18);
        }
        // The base returns false, so each event, including Paint, still reaches the widget.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void skinBackground(QWidget* window)
{
    // The tiles appear only when skinned buttons are in use. The filter is parented to the window
    // and goes with it.
    if (dialogs::skinnedButtons()) window->installEventFilter(new TileBackground(window));
}

QPushButton* wizardButton(const QString& text, const QString& name, QWidget* parent)
{
    // The skinned class is used through the QPushButton pointer, so callers connect to the same
    // signals either way.
    QPushButton* b =
        dialogs::skinnedButtons() ? new CDlgButton(text, parent) : new QPushButton(text, parent);
    b->setObjectName(name);
    // Without autoDefault a focused button does not catch Enter; only forwardAndClose sets a
    // default.
    b->setAutoDefault(false);
    return b;
}

// --- start -------------------------------------------------------------------------------

WizardStartDialog::WizardStartDialog(bool hasLastProject, bool dontShowOnStart, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("wizardStart"));
    setWindowTitle(QStringLiteral("Pigmenta Wizard"));
    skinBackground(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(introLabel(QStringLiteral("Start with a project you made before, or with a "
                                                "picture: from a file, a scanner or a camera."),
                                 this));
    lastProject =
        wizardButton(QStringLiteral("Open &Last Project"), QStringLiteral("lastProject"), this);
    anotherProject = wizardButton(QStringLiteral("Select &Another Project"),
                                  QStringLiteral("anotherProject"), this);
    pictureFromDisk = wizardButton(QStringLiteral("Open &Picture From Disk"),
                                   QStringLiteral("pictureFromDisk"), this);
    acquirePicture =
        wizardButton(QStringLiteral("&Acquire Picture"), QStringLiteral("acquirePicture"), this);
    for (QPushButton* b : {lastProject, anotherProject, pictureFromDisk, acquirePicture})
        layout->addWidget(b);
    // Disabled when no last project is stored.
    lastProject->setEnabled(hasLastProject);
    dontShow = dialogs::checkBox(QStringLiteral("Don't show this Wizard on start"), this);
    dontShow->setObjectName(QStringLiteral("dontShow"));
    // The box starts from the stored setting; CWizard writes it back on each click.
    dontShow->setChecked(dontShowOnStart);
    layout->addWidget(dontShow);
    closeWizard = wizardButton(QStringLiteral("Close Wizard"), QStringLiteral("closeWizard"), this);
    layout->addWidget(closeWizard);
    // The dialog is opened with WA_DeleteOnClose, so reject also deletes it.
    connect(closeWizard, &QPushButton::clicked, this, &QDialog::reject);
    // Room for the longest line, the check box's text, beside the skinned frame.
    dialogs::setMinimumWidthInChars(this, 48);
    // Focus goes to the picture-file button rather than the first button in the list.
    pictureFromDisk->setFocus();
}

// --- get picture ---------------------------------------------------------------------------

GetPictureDialog::GetPictureDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("getPicture"));
    setWindowTitle(QStringLiteral("Get Picture"));
    skinBackground(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(introLabel(QStringLiteral("Where does the picture come from?"), this));
    scanner = wizardButton(QStringLiteral("Use My &Scanner..."), QStringLiteral("scanner"), this);
    camera =
        wizardButton(QStringLiteral("Use My Digital &Camera..."), QStringLiteral("camera"), this);
    other =
        wizardButton(QStringLiteral("Use Other &Device..."), QStringLiteral("otherDevice"), this);
    settings = wizardButton(QStringLiteral("S&ettings..."), QStringLiteral("deviceSettings"), this);
    cancel = wizardButton(QStringLiteral("Cancel"), QStringLiteral("cancel"), this);
    for (QPushButton* b : {scanner, camera, other, settings, cancel})
        layout->addWidget(b);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    dialogs::setMinimumWidthInChars(this, 36);
}

void GetPictureDialog::setDevicesBusy(bool busy)
{
    // Settings and Cancel stay usable while a device is busy.
    for (QPushButton* b : {scanner, camera, other})
        b->setEnabled(!busy);
}

// --- picture steps -------------------------------------------------------------------------

WizardStepDialog::WizardStepDialog(const QString& title, const QString& intro,
                                   const Commands& commands, std::function<void(int)> run,
                                   std::function<bool(int)> enabled, QWidget* parent)
    : QDialog(parent), mEnabled(std::move(enabled))
{
    setWindowTitle(title);
    skinBackground(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(introLabel(intro, this));
    auto* grid = new QGridLayout;
    int at = 0;
    for (const auto& [text, id] : commands) {
        // The object name carries the command id, for example id 12 gives "command12".
        QPushButton* b = wizardButton(text, QStringLiteral("command%1").arg(id), this);
        // The buttons fill two columns: 0 goes to (0,0), 1 to (0,1), 2 to (1,0). The eight filter
        // commands take four rows and the six adjust commands take three.
        grid->addWidget(b, at / 2, at % 2);
        ++at;
        // Each button runs its command and then updates every button, since one command (Undo, for
        // example) can change what the others may do.
        connect(b, &QPushButton::clicked, this, [this, run, id] {
            run(id);
            refresh();
        });
        mButtons.emplace_back(b, id);
    }
    layout->addLayout(grid);
    next = wizardButton(QStringLiteral("&Next >"), QStringLiteral("next"), this);
    closeButton = wizardButton(QStringLiteral("Close"), QStringLiteral("close"), this);
    layout->addLayout(forwardAndClose(next, closeButton));
    connect(next, &QPushButton::clicked, this, &WizardStepDialog::nextRequested);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    dialogs::setMinimumWidthInChars(this, 44);
    // The first refresh gives the buttons the commands' states as the step opens.
    refresh();
}

void WizardStepDialog::refresh()
{
    for (auto& [button, id] : mButtons)
        button->setEnabled(!mEnabled || mEnabled(id));
}

QPushButton* WizardStepDialog::commandButton(int id) const
{
    for (const auto& [button, commandId] : mButtons)
        if (commandId == id) return button;
    // Null when the id is not on the step; with duplicate ids the first button is returned.
    return nullptr;
}

// --- pattern settings ------------------------------------------------------------------------

PatternSettingsSheet::PatternSettingsSheet(const Values& values,
                                           const dialogs::PatternSizeSettings& size,
                                           bool defaultPrinter, bool standardLayout,
                                           QWidget* parent)
    : QDialog(parent), mValues(values)
{
    setObjectName(QStringLiteral("patternSettings"));
    setWindowTitle(QStringLiteral("Painting pattern settings"));
    skinBackground(this);
    auto* layout = new QVBoxLayout(this);
    mTabs = new QTabWidget(this);
    mTabs->setObjectName(QStringLiteral("tabs"));
    // The graphical interface shows its pages as flat sheets under plain
    // tabs, the standard one as framed pages.
    mTabs->setDocumentMode(!standardLayout);
    // With scroll buttons off, the tab bar asks for the width of all four tabs.
    mTabs->setUsesScrollButtons(false); // the sheet grows to show every tab
    auto* colors = new QWidget(mTabs);
    auto* colorsForm = new QFormLayout(colors);
    colorsForm->addRow(introLabel(QStringLiteral("How many paint colors the pattern uses. The "
                                                 "colors themselves are chosen from the picture."),
                                  colors));
    mColors = new QSpinBox(colors);
    mColors->setObjectName(QStringLiteral("neededColors"));
    // QSpinBox clamps a starting value outside 2 to 255 into that range.
    mColors->setRange(2, 255);
    mColors->setValue(values.neededColors);
    colorsForm->addRow(QStringLiteral("&Number of colors:"), mColors);
    mTabs->addTab(colors, QStringLiteral("Colors"));

    mSize = new dialogs::PatternSizeDialog(size, defaultPrinter, mTabs);
    embed(mSize);
    mTabs->addTab(mSize, QStringLiteral("Size of Painting Pattern"));
    mType = new dialogs::PatternTypeDialog(values.method, mTabs);
    embed(mType);
    mTabs->addTab(mType, QStringLiteral("Type of pattern"));
    mPaintable = new dialogs::PaintableDialog(values.paintable, mTabs);
    embed(mPaintable);
    mTabs->addTab(mPaintable, QStringLiteral("Paintable"));
    layout->addWidget(mTabs);

    finish = wizardButton(QStringLiteral("Finish"), QStringLiteral("finish"), this);
    closeButton = wizardButton(QStringLiteral("Close"), QStringLiteral("close"), this);
    layout->addLayout(forwardAndClose(finish, closeButton));
    // currentChanged reports the new index, so the page being left is taken from mCurrent before
    // mCurrent is updated.
    connect(mTabs, &QTabWidget::currentChanged, this, [this](int index) {
        takePage(mCurrent);
        mCurrent = index;
    });
    connect(finish, &QPushButton::clicked, this, [this] {
        // The page on show has not been left, so Finish takes it before accepting.
        takePage(mCurrent);
        accept();
    });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    dialogs::setMinimumWidthInChars(this, 66);
}

PatternSettingsSheet::~PatternSettingsSheet() = default;

void PatternSettingsSheet::takePage(int index)
{
    // Pages by index: 0 colours, 2 type, 3 paintable. Page 1, the size, is not copied;
    // sizeSettings reads it directly.
    if (index == 0) mValues.neededColors = mColors->value();
    // Without a picture there is no pattern whose type could change.
    if (index == 2 && mValues.hasPicture) mValues.method = mType->method();
    if (index == 3) mValues.paintable = mPaintable->options();
}

PatternSettingsSheet::Values PatternSettingsSheet::values() const
{
    return mValues;
}

dialogs::PatternSizeSettings PatternSettingsSheet::sizeSettings() const
{
    // Read from the size page on each call rather than kept in mValues.
    return mSize->settings();
}

} // namespace pigmenta
