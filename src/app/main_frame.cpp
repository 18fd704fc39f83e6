/*
 * Builds the main window and routes every command. One QAction per command-table entry is made up
 * front; menus, the three toolbars and popup menus share those actions, while the skinned stage
 * and task bars send command ids directly. Every trigger ends in runCommand, which checks
 * commandState, offers the command to the view, then sends it by its table route to the document,
 * this frame or the application. refreshCommandStates re-derives enabled and checked marks from
 * the same commandState chain after each outer command and before menus open. applyInterfaceMode
 * switches between the standard and the graphical interface, and mToolSet records which task-bar
 * set shows.
 */
#include "app/main_frame.h"

#include "acquire/device_acquirer.h"
#include "acquire/picture_transfer.h"
#include "app/app_commands.h"
#include "app/command_table.h"
#include "app/dialogs/dialog_parts.h"
#include "app/dialogs/paintable_dialog.h"
#include "app/frame_windows.h"
#include "app/pattern_app.h"
#include "app/print_controller.h"
#include "app/progress_window.h"
#include "ui/skin_art.h"
#include "ui/color_swatch.h"
#include "ui/skin_bar.h"
#include "ui/skinned_buttons.h"
#include "ui/skin_layout.h"
#include "view/tessel20_view.h"

#include <algorithm>
#include <new>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace pigmenta {

namespace {

// Skin sets of the task bar (the submenus of the skin layout).
constexpr int kSetStart = 2;
constexpr int kSetPicture = 3;
constexpr int kSetSettings = 4;
constexpr int kSetPattern = 5;
constexpr int kSetFinish = 6;
// The stage bar's own set, whose items become the stage buttons; the other sets fill the task bar.
constexpr int kSetStages = 1;

// Bar thickness in pixels: square buttons of this side.
constexpr int kStageBarWidth = 84;
constexpr int kTaskBarHeight = 76;

// Builds an opaque colour from the floss entry's channels.
QColor colorOf(const CFlossColor& c) { return QColor(c.red, c.green, c.blue); }

} // namespace

CMainFrame::CMainFrame(CPatternApp& app, CTessel20Doc& doc)
    : mApp(app), mDoc(doc), mFolders(std::make_unique<PictureFolders>())
{
    setObjectName(QStringLiteral("mainFrame"));
    setWindowIcon(skin::applicationIcon());
    setAcceptDrops(true);

    const AppSettings& s = mApp.settings();
    // The folder paths are copied from the settings before the picture transfer that is given them
    // is built.
    mFolders->images = QString::fromStdString(s.images);
    mFolders->converted = QString::fromStdString(s.converted);
    mFolders->patterns = QString::fromStdString(s.patterns);
    mTransfer = std::make_unique<PictureTransfer>(mDoc, *mFolders, mApp.environment().appDir, this);
    mAcquirer =
        std::make_unique<DeviceAcquirer>(mDoc, *mTransfer, mApp.settings(), mApp.store(), this);
    // Device acquisition reports its messages through the application's message box.
    mAcquirer->messageSink = [this](const QString& text) { mApp.messageBox(text, 0x30); };
    // hostCommandEnabled disables the device commands while the acquirer is busy, so each change
    // of that state redraws the enabling.
    connect(mAcquirer.get(), &DeviceAcquirer::busyChanged, this, &CMainFrame::refreshCommandStates);

    // Making every action here means mActions covers the whole table, so refreshCommandStates
    // reaches all of them and later makeAction calls only look them up.
    for (const CommandInfo& c : commandTable()) makeAction(c.id);

    // Central area: the stage bar beside a column of the task bar over the view.
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    mStageBar = new CSkinBar(Qt::Vertical, central);
    mStageBar->setObjectName(QStringLiteral("stageBar"));
    mStageBar->setFixedWidth(kStageBarWidth);
    mStageBar->setBackground(skin::bitmap(208));
    row->addWidget(mStageBar);
    mGraphicalColumn = new QWidget(central);
    auto* column = new QVBoxLayout(mGraphicalColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    mTaskBar = new CSkinBar(Qt::Horizontal, mGraphicalColumn);
    mTaskBar->setObjectName(QStringLiteral("taskBar"));
    mTaskBar->setFixedHeight(kTaskBarHeight);
    mTaskBar->setBackground(skin::bitmap(334));
    column->addWidget(mTaskBar);
    // Stretch 1 gives the view all the column's height below the fixed-height task bar.
    mView = new CTessel20View(mDoc, mGraphicalColumn);
    mView->setObjectName(QStringLiteral("projectView"));
    mView->setBackgroundTile(skin::bitmap(221));
    column->addWidget(mView, 1);
    // Made after the view because it is given a reference to it; parented to the frame so it goes
    // with it.
    mWindows = new CFrameWindows(mApp, *mView, this);
    row->addWidget(mGraphicalColumn, 1);
    setCentralWidget(central);

    // A child of the stage bar that stays hidden until refreshColorSwatches places it in the
    // pattern stage.
    mStageSwatch = new CColorSwatch(mStageBar);
    mStageSwatch->setObjectName(QStringLiteral("stageSwatch"));
    mStageSwatch->setToolTip(QStringLiteral("Current color for painting"));
    mStageSwatch->hide();
    // Clicking goes through runCommand, so the same enabled check applies as for the Select Color
    // button.
    connect(mStageSwatch, &CColorSwatch::clicked, this, [this] { runCommand(cmd::SelectColor); });

    connect(mStageBar, &CSkinBar::commandTriggered, this, &CMainFrame::runCommand);
    connect(mTaskBar, &CSkinBar::commandTriggered, this, &CMainFrame::runCommand);
    // The percentage is numerator * 100 / denominator with one decimal: 3/2 shows as "150.0%", 1/4
    // as "25.0%".
    connect(mView, &CTessel20View::zoomChanged, this, [this] {
        mZoomLabel->setText(QStringLiteral("%1%").arg(mView->zoomNumerator() * 100.0 /
                                                       mView->zoomDenominator(), 0, 'f', 1));
    });

    mPrint = new CPrintController(mApp.settings(), mDoc, this);
    mPrint->setMessenger([this](const QString& text, unsigned style) { mApp.messageBox(text, style); });
    // The view's own print request goes straight to the print controller.
    connect(mView, &CTessel20View::printRequested, mPrint, &CPrintController::run);

    buildMenus();
    buildToolBars();

    mZoomLabel = new QLabel(this);
    mZoomLabel->setObjectName(QStringLiteral("zoomIndicator"));
    // Sized for the widest expected text plus 8 pixels, so the status bar does not shift as the
    // zoom changes.
    mZoomLabel->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("3200.0%")) + 8);
    mZoomLabel->setAlignment(Qt::AlignCenter);
    statusBar()->addPermanentWidget(mZoomLabel);
    statusBar()->setObjectName(QStringLiteral("statusBar"));

    // What the clipboard offers is asked once per change, not at every
    // refresh: with another program owning it, each question is a round trip.
    mCanPaste = mTransfer->canPaste();
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        mCanPaste = mTransfer->canPaste();
        refreshCommandStates();
    });
    // Installed on the whole application so Enter and Leave of every widget reach eventFilter;
    // removed again in the destructor.
    qApp->installEventFilter(this);
    setWindowTitleFromDocument();
}

CMainFrame::~CMainFrame()
{
    // Removed first, so no event reaches the filter while the frame's members are torn down.
    qApp->removeEventFilter(this);
    dialogs::setSkinnedButtons(false); // no graphical interface without its frame
}

// --- actions and menus ---------------------------------------------------------------

QAction* CMainFrame::makeAction(int id)
{
    // Returns the existing action for an id, so every menu, toolbar and popup showing a command
    // shares one action and one enabled/checked state.
    if (QAction* existing = mActions.value(id)) return existing;
    // An id missing from the table still gets an action, with only its id, icon and trigger.
    const CommandInfo* info = findCommand(id);
    auto* a = new QAction(this);
    a->setData(id);
    if (info) {
        a->setText(QString::fromUtf8(info->text).trimmed());
        a->setStatusTip(QString::fromUtf8(info->prompt));
        // Toolbar buttons explain themselves with the prompt rather than the
        // bare menu text.
        if (*info->prompt) a->setToolTip(QString::fromUtf8(info->prompt));
        // The table's shortcut text is parsed into a key sequence; entries without one get none.
        if (info->shortcut) a->setShortcut(QKeySequence(QString::fromUtf8(info->shortcut)));
    }
    a->setIcon(skin::commandIcon(id));
    a->setIconVisibleInMenu(false);
    // Every trigger goes through runCommand, which rechecks the command's state before running it.
    connect(a, &QAction::triggered, this, [this, id] { runCommand(id); });
    addAction(a); // shortcuts work while the menu bar is hidden
    mActions.insert(id, a);
    return a;
}

void CMainFrame::addCommands(QMenu* menu, std::initializer_list<int> ids)
{
    for (int id : ids) {
        // An id of zero stands for a separator, the same convention as the toolbar lists below.
        if (id == 0)
            menu->addSeparator();
        else
            menu->addAction(makeAction(id));
    }
}

void CMainFrame::buildMenus()
{
    QMenuBar* bar = menuBar();
    // Connected to each top-level menu's aboutToShow, so enabled states and check marks are
    // current whenever a menu opens.
    const auto refresh = [this] { refreshCommandStates(); };

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    addCommands(file, {cmd::FileNew, cmd::FileOpen, cmd::FileSave, cmd::FileSaveAs, 0});
    QMenu* load = file->addMenu(QStringLiteral("&Load Picture From"));
    addCommands(load, {cmd::LoadPicture, cmd::PastePicture, 0, cmd::Scanner, cmd::Camera,
                       cmd::OtherTwain, 0, cmd::TwainSettings});
    addCommands(file, {cmd::SavePictureAs, cmd::SaveConvertedAs, cmd::SavePatternAs, 0, cmd::Print,
                       cmd::FilePrintPreview, cmd::PrintSetup, 0});
    // Filled and refilled by rebuildRecentMenu.
    mRecentMenu = file->addMenu(QStringLiteral("Recent &Projects"));
    file->addSeparator();
    addCommands(file, {cmd::AppExit});
    connect(file, &QMenu::aboutToShow, this, refresh);

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    addCommands(edit, {cmd::Undo, cmd::Redo, cmd::Reset, 0, cmd::SelectAll, cmd::SelectNone,
                       cmd::SelectInvert, cmd::SelectArea, cmd::SelectRegion});
    connect(edit, &QMenu::aboutToShow, this, refresh);

    QMenu* picture = bar->addMenu(QStringLiteral("&Picture"));
    addCommands(picture, {cmd::EditInitialImage, cmd::StartEditing, cmd::FinishEditing, 0});
    QMenu* rotate = picture->addMenu(QStringLiteral("&Rotate"));
    addCommands(rotate, {cmd::RotateLeft90, cmd::RotateRight90, cmd::RotateByDegree, 0,
                         cmd::FlipHorizontal, cmd::FlipVertical, cmd::FlipBoth});
    QMenu* filter = picture->addMenu(QStringLiteral("&Filter"));
    addCommands(filter, {cmd::SmartTune, cmd::Lighter, cmd::Darker, cmd::MoreContrast,
                         cmd::LessContrast, cmd::Posterize, cmd::ReduceColors, cmd::Sharpen,
                         cmd::Smooth});
    QMenu* size = picture->addMenu(QStringLiteral("Si&ze"));
    addCommands(size, {cmd::CropToSelection, cmd::Resize});
    addCommands(picture, {0, cmd::Properties});
    connect(picture, &QMenu::aboutToShow, this, refresh);

    QMenu* pattern = bar->addMenu(QStringLiteral("P&attern"));
    addCommands(pattern, {cmd::Prepare, 0, cmd::Colors, cmd::BordersColor, cmd::PatternSize,
                          cmd::PatternType, cmd::PaintablePattern, 0, cmd::SelectColor,
                          cmd::RemoveSpots, 0});
    QMenu* draw = pattern->addMenu(QStringLiteral("&Draw"));
    addCommands(draw, {cmd::Pen, cmd::Line, cmd::Rectangle, cmd::Ellipse, 0});
    QMenu* width = draw->addMenu(QStringLiteral("Pen &Width"));
    // Eight consecutive pen-width ids starting at PenWidthFirst.
    for (int id = cmd::PenWidthFirst; id <= cmd::PenWidthFirst + 7; ++id) width->addAction(makeAction(id));
    QMenu* shape = draw->addMenu(QStringLiteral("Pen S&hape"));
    addCommands(shape, {cmd::PenRound, cmd::PenSquare});
    QMenu* fill = pattern->addMenu(QStringLiteral("&Fill"));
    addCommands(fill, {cmd::FillSelection, cmd::ChangeColor});
    addCommands(pattern, {cmd::PickColor, cmd::ColorInfo, cmd::Text, cmd::InsertPicture});
    connect(pattern, &QMenu::aboutToShow, this, refresh);

    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    addCommands(view, {cmd::ViewInitial, cmd::ViewConverted, cmd::ViewPattern,
                       cmd::ViewAsColorBlocks, 0, cmd::ZoomIn, cmd::ZoomOut, cmd::ActualSize,
                       cmd::Scale, 0, cmd::ColorPaletteWindow, cmd::Navigator});
    connect(view, &QMenu::aboutToShow, this, refresh);

    QMenu* options = bar->addMenu(QStringLiteral("&Options"));
    addCommands(options, {cmd::Options});
    // "Interface" holds the switch the first-start dialog points to
    // ("Interface-Standard Windows") and the graphical interface's toggles.
    QMenu* interfaceMenu = options->addMenu(QStringLiteral("&Interface"));
    addCommands(interfaceMenu, {cmd::StandardInterface, 0, cmd::ShowHideMenu, cmd::ShowHideToolbars,
                                cmd::AnimateToolbars});
    connect(interfaceMenu, &QMenu::aboutToShow, this, refresh);
    addCommands(options, {0, cmd::ColorCorrection, cmd::Autosave});
    connect(options, &QMenu::aboutToShow, this, refresh);

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    addCommands(help, {cmd::Help, cmd::Wizard, 0, cmd::AppAbout});
    connect(help, &QMenu::aboutToShow, this, refresh);

    // Only checkable actions take the checked state in refreshCommandStates; these are the
    // commands with a mode or toggle to show.
    for (int id : std::initializer_list<int>{cmd::EditInitialImage, cmd::ViewInitial, cmd::ViewConverted, cmd::ViewPattern,
                   cmd::Pen, cmd::Line, cmd::Rectangle, cmd::Ellipse, cmd::ChangeColor,
                   cmd::SelectArea, cmd::SelectRegion, cmd::PenRound, cmd::PenSquare, cmd::ColorPaletteWindow,
                   cmd::Navigator, cmd::ShowHideMenu, cmd::ShowHideToolbars, cmd::AnimateToolbars,
                   cmd::StandardInterface, cmd::Autosave})
        mActions.value(id)->setCheckable(true);
    for (int id = cmd::PenWidthFirst; id <= cmd::PenWidthLast; ++id)
        if (QAction* a = mActions.value(id)) a->setCheckable(true);
    // Fills the recent submenu for the first time.
    rebuildRecentMenu();
}

void CMainFrame::rebuildRecentMenu()
{
    // Rebuilt from scratch, so each call matches the application's current list.
    mRecentMenu->clear();
    const QStringList files = mApp.recentFiles();
    for (int i = 0; i < files.size(); ++i) {
        // The number becomes the accelerator: the first file shows as "&1 name.mop", the tenth as
        // "&10 ...", whose accelerator is 1.
        QAction* a = mRecentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(
            QFileInfo(files[i]).fileName()));
        a->setStatusTip(files[i]);
        // Each action captures its own copy of the path, so later rebuilds do not change what an
        // existing action opens.
        const QString path = files[i];
        connect(a, &QAction::triggered, this, [this, path] {
            // Opening goes through the application, then the enabling is refreshed for the new
            // document.
            mApp.openProject(path);
            refreshCommandStates();
        });
    }
    // With no recent files the submenu is disabled instead of opening empty.
    mRecentMenu->setEnabled(!files.isEmpty());
}

// The toolbars reuse the actions made from the command table and take them from mActions by id.
void CMainFrame::buildToolBars()
{
    mMainToolBar = new QToolBar(QStringLiteral("Kx Toolbar"), this);
    mMainToolBar->setObjectName(QStringLiteral("kxToolbar"));
    for (int id : std::initializer_list<int>{cmd::FileNew, cmd::FileOpen, cmd::FileSave, 0, cmd::LoadPicture,
                   cmd::PastePicture, 0, cmd::Undo, cmd::Redo, 0, cmd::EditInitialImage,
                   cmd::Prepare, cmd::ViewInitial, cmd::ViewConverted, cmd::ViewPattern, 0,
                   cmd::ZoomIn, cmd::ZoomOut, cmd::ActualSize, cmd::Scale, 0, cmd::Print,
                   cmd::FilePrintPreview, 0, cmd::Help}) {
        if (id == 0)
            mMainToolBar->addSeparator();
        else
            mMainToolBar->addAction(mActions.value(id));
    }
    // Standard-interface bars; applyInterfaceMode shows or hides each of them.
    addToolBar(Qt::TopToolBarArea, mMainToolBar);

    mPictureToolBar = new QToolBar(QStringLiteral("Picture Toolbar"), this);
    mPictureToolBar->setObjectName(QStringLiteral("pictureToolbar"));
    for (int id : std::initializer_list<int>{cmd::RotateLeft90, cmd::RotateRight90, cmd::RotateByDegree, cmd::FlipHorizontal,
                   cmd::FlipVertical, 0, cmd::SmartTune, cmd::Lighter, cmd::Darker,
                   cmd::MoreContrast, cmd::LessContrast, cmd::Sharpen, cmd::Smooth, 0,
                   cmd::CropToSelection, cmd::Resize, 0, cmd::Reset, cmd::FinishEditing}) {
        if (id == 0)
            mPictureToolBar->addSeparator();
        else
            mPictureToolBar->addAction(mActions.value(id));
    }
    addToolBar(Qt::TopToolBarArea, mPictureToolBar);

    // The break puts the brush bar on a second row below the first two toolbars.
    addToolBarBreak(Qt::TopToolBarArea);
    mBrushToolBar = new QToolBar(QStringLiteral("Kx Brushbar"), this);
    mBrushToolBar->setObjectName(QStringLiteral("kxBrushbar"));
    for (int id : std::initializer_list<int>{cmd::SelectColor, 0, cmd::Pen, cmd::Line, cmd::Rectangle, cmd::Ellipse,
                   cmd::PickColor, cmd::ColorInfo, cmd::ChangeColor, cmd::SelectArea, 0,
                   cmd::RemoveSpots, 0, cmd::Colors, cmd::BordersColor, cmd::PatternSize,
                   cmd::PatternType}) {
        if (id == 0)
            mBrushToolBar->addSeparator();
        else
            mBrushToolBar->addAction(mActions.value(id));
    }
    // The current colour lies over the Select Color button and lets every
    // click through to it: one control that shows the colour and changes it.
    mSelectColorButton = mBrushToolBar->widgetForAction(mActions.value(cmd::SelectColor));
    mToolSwatch = new CColorSwatch(mSelectColorButton);
    mToolSwatch->setObjectName(QStringLiteral("toolSwatch"));
    mToolSwatch->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Blue is also the fallback colour refreshColorSwatches uses when no current colour is valid.
    mToolSwatch->setColor(QColor(0, 0, 255));
    mToolSwatch->setEnabled(false);
    // Lets eventFilter resize the swatch whenever the button is resized.
    mSelectColorButton->installEventFilter(this);
    addToolBar(Qt::TopToolBarArea, mBrushToolBar);
}

// --- command routing -------------------------------------------------------------------

void CMainFrame::runCommand(int id)
{
    // An id not in the table is treated as a document command.
    const CommandInfo* info = findCommand(id);
    const CommandRoute route = info ? info->route : CommandRoute::Document;
    // A command that is disabled now, such as a button whose state is stale, is not run; the
    // refresh brings the controls back in line.
    if (!commandState(id).enabled) {
        refreshCommandStates();
        return;
    }
    // Commands can start other commands from inside runCommand; only the outermost call resets the
    // flag and refreshes the title and controls, once, after all of them.
    const bool outer = !mInCommand;
    mInCommand = true;
    // A command that fails with an exception ends there, with a message, as
    // desktop frameworks do at command level; an exception must not leave a
    // Qt slot, which would end the program and lose the user's work.
    try {
        // Scale is only a fit to the window; its state follows ZoomIn.
        if (id == cmd::Scale) {
            mView->fitToWindow();
        } else if (!mView->onCommand(id)) {
            switch (route) {
            case CommandRoute::View:
            // View-routed commands the view declined fall to the document.
            case CommandRoute::Document: mDoc.OnCommand(id); break;
            case CommandRoute::Frame: onCommand(id); break;
            case CommandRoute::App: mApp.onCommand(id); break;
            }
        }
    } catch (const std::bad_alloc&) {
        // Abandoning the progress first keeps no progress display open behind the message.
        mApp.progress().abandon();
        mApp.messageBox(QStringLiteral("There is not enough memory to complete this operation."), 0x30);
    } catch (const std::exception& e) {
        mApp.progress().abandon();
        mApp.messageBox(QString::fromUtf8(e.what()), 0x30);
    }
    // A project saved under its name joins the recent list of the File menu.
    if ((id == cmd::FileSave || id == cmd::FileSaveAs) && !mDoc.isModified() && !mDoc.pathName().empty())
        mApp.addRecentFile(QString::fromStdString(mDoc.pathName()));
    if (outer) {
        mInCommand = false;
        setWindowTitleFromDocument();
        refreshCommandStates();
    }
}

CommandState CMainFrame::commandState(int id) const
{
    // Must match runCommand's order so the state shown is that of the handler that will run:
    // Scale, then the view, then the route.
    if (id == cmd::Scale) return commandState(cmd::ZoomIn);
    if (std::optional<CommandState> s = mView->updateCommand(id)) return *s;
    const CommandInfo* info = findCommand(id);
    const CommandRoute route = info ? info->route : CommandRoute::Document;
    switch (route) {
    case CommandRoute::Frame:
        if (std::optional<CommandState> s = updateCommand(id)) return *s;
        // A frame or application command with no answer gets a default-constructed state.
        return {};
    case CommandRoute::App:
        if (std::optional<CommandState> s = mApp.updateCommand(id)) return *s;
        return {};
    // Both the View and the Document routes end at the document.
    default: return mDoc.UpdateCommand(id);
    }
}

void CMainFrame::refreshCommandStates()
{
    for (auto it = mActions.cbegin(); it != mActions.cend(); ++it) {
        const CommandState s = commandState(it.key());
        it.value()->setEnabled(s.enabled);
        // Non-checkable actions keep no check mark even if the state reports one.
        if (it.value()->isCheckable()) it.value()->setChecked(s.checked);
    }
    // Skinned bar buttons are plain widgets and take only the enabled flag.
    for (CSkinBar* bar : {mStageBar, mTaskBar})
        for (int id : bar->buttonIds())
            if (QWidget* b = bar->button(id)) b->setEnabled(commandState(id).enabled);
    // The swatches follow the current colour and the Select Color enabling.
    refreshColorSwatches();
}

bool CMainFrame::onCommand(int id)
{
    // A stage whose buttons already show keeps them still (no second slide).
    const auto showToolSetOnce = [this](int set) {
        if (mToolSet != set) showToolSet(set);
    };
    switch (id) {
    case cmd::PaintablePattern:
        // The options are applied only when the dialog returns a value.
        if (const auto options = dialogs::paintablePattern(this, mDoc.paintable()))
            mDoc.SetPaintable(*options);
        return true;
    case cmd::StageStart:
    case cmd::StageSettings:
    case cmd::StageFinish:
        mStageSwatch->hide();
        // Maps the stage command to its task-bar set: Start to the start set, Settings to the
        // settings set, Finish to the finish set.
        showToolSetOnce(id == cmd::StageStart      ? kSetStart
                        : id == cmd::StageSettings ? kSetSettings
                                                   : kSetFinish);
        // Leaving the picture stage ends any picture editing and drops the current tool.
        if (mDoc.isEditing()) mDoc.FinishPictureEditing();
        mDoc.setCurrentTool(TOOL_NONE);
        return true;
    case cmd::StagePicture:
        mStageSwatch->hide();
        showToolSetOnce(kSetPicture);
        mDoc.setCurrentTool(TOOL_NONE);
        // The picture stage resets the tool before starting editing, and runs even when its
        // buttons already show.
        mDoc.StartEditing();
        return true;
    case cmd::StagePattern:
        // Refreshed before the set changes so the stage swatch reflects the pattern stage's
        // colour.
        refreshColorSwatches();
        showToolSetOnce(kSetPattern);
        if (mDoc.isEditing()) mDoc.FinishPictureEditing();
        // Pattern editing needs the converted picture and the pattern.
        if (!mDoc.hasConverted() && mDoc.UpdateCommand(cmd::Prepare).enabled)
            mDoc.OnCommand(cmd::Prepare);
        return true;
    // The region window's command is owned by CFrameWindows.
    case cmd::SelectRegion: return mWindows->onCommand(id);
    default: return false;
    }
}

std::optional<CommandState> CMainFrame::updateCommand(int id) const
{
    switch (id) {
    case cmd::StageStart:
    case cmd::StageSettings:
    case cmd::StageFinish:
    case cmd::PaintablePattern:
        // The other stages and the paintable-pattern dialog are always enabled; stage marks come
        // from setMarked, never from a check mark.
        return CommandState{true, false};
    case cmd::StagePicture:
    case cmd::StagePattern:
        // The picture and pattern stages need an initial picture.
        return CommandState{mDoc.hasInitial(), false};
    case cmd::SelectRegion: return mWindows->updateCommand(id);
    default: return std::nullopt;
    }
}

// Returns whether the command was taken here; the device commands count as taken whatever the
// device does.
bool CMainFrame::hostCommand(int id)
{
    switch (id) {
    case cmd::LoadPicture: return mTransfer->loadPicture();
    case cmd::PastePicture: return mTransfer->pastePicture();
    case cmd::SavePictureAs: return mTransfer->savePicture();
    case cmd::SaveConvertedAs: return mTransfer->saveConvertedPicture();
    case cmd::SavePatternAs: return mTransfer->savePattern();
    case cmd::PrintSetup: return mPrint->printSetup();
    case cmd::FilePrint:
    // Both print commands run the print controller on what the view offers for printing.
    case cmd::PrintSymbolChart: mPrint->run(mView->printSubject(), false); return true;
    case cmd::Navigator: return mWindows->onCommand(id);
    case cmd::Scanner: mAcquirer->useDevice(DeviceKind::Scanner); return true;
    case cmd::Camera: mAcquirer->useDevice(DeviceKind::Camera); return true;
    case cmd::OtherTwain: mAcquirer->useDevice(DeviceKind::Other); return true;
    case cmd::TwainSettings: return mAcquirer->deviceSettings();
    default: return false;
    }
}

bool CMainFrame::hostCommandEnabled(int id) const
{
    switch (id) {
    // The cached answer from the clipboard's last change, so refreshing does not ask the clipboard
    // again.
    case cmd::PastePicture: return mCanPaste;
    case cmd::Scanner:
    case cmd::Camera:
    case cmd::OtherTwain:
    // Device commands are disabled while an acquisition is running; any other id reports disabled.
    case cmd::TwainSettings: return !mAcquirer->busy();
    default: return false;
    }
}

bool CMainFrame::hostCommandChecked(int id) const
{
    return id == cmd::Navigator && mWindows->navigatorShown();
}

// --- interface modes -------------------------------------------------------------------

void CMainFrame::applyInterfaceMode()
{
    // Called at start-up and whenever interface settings change; it ends with a full refresh and a
    // redraw of the view.
    const AppSettings& s = mApp.settings();
    const bool standard = s.standardInterface();
    if (standard) {
        menuBar()->show();
        mStageBar->hide();
        mTaskBar->hide();
        mMainToolBar->show();
        mBrushToolBar->show();
        // The picture toolbar shows only while picture editing is going on; editingStarted and
        // editingEnded keep it so afterwards.
        mPictureToolBar->setVisible(mDoc.isEditing());
        statusBar()->show();
    } else {
        mMainToolBar->hide();
        mBrushToolBar->hide();
        mPictureToolBar->hide();
        // In the graphical interface the menu bar and the skinned bars each follow their own
        // setting.
        menuBar()->setVisible(s.menu != 0);
        mStageBar->setVisible(s.graph != 0);
        mTaskBar->setVisible(s.graph != 0);
        // The skinned status bar belongs to the graphic bars: with them off
        // only the menu bar and the picture remain.
        statusBar()->setVisible(s.graph != 0);
    }
    mStageBar->setAnimation(s.animation != 0);
    mTaskBar->setAnimation(s.animation != 0);
    // Empty stage buttons mean the graphical bars are being filled for the first time in this run.
    if (!standard && s.graph && mStageBar->buttonIds().empty()) {
        // First time in the graphical interface this run: the stage buttons
        // and the tool set of the work so far.
        std::vector<int> stages;
        for (const skin::SkinItem& item : skin::skinSet(kSetStages)) stages.push_back(item.commandId);
        mStageBar->showButtons(stages);
        // A tool set chosen while the bars were not filled, as in the standard interface, is shown
        // now on the task bar.
        if (mToolSet >= 0) {
            const int set = mToolSet;
            mToolSet = -1;
            showToolSet(set);
        }
    }
    // The view and the dialogs are told which interface is active so they draw to match.
    mView->setGraphicalInterface(!standard);
    dialogs::setSkinnedButtons(!standard);
    statusBar()->clearMessage();
    mView->viewport()->update();
    refreshCommandStates();
}

void CMainFrame::selectStage(int n)
{
    // Only the graphical interface has stages; otherwise the call does nothing.
    if (!mApp.settings().graph) return;
    static constexpr int kStageCommands[] = {cmd::StageStart, cmd::StagePicture,
                                             cmd::StageSettings, cmd::StagePattern,
                                             cmd::StageFinish};
    // Stage numbers 0 to 4 map to the five stage commands; any other number is ignored.
    if (n < 0 || n > 4) return;
    // Sent even when the stage's buttons already show: loading a picture at
    // "Edit your picture" ends editing, and the stage command starts it again.
    runCommand(kStageCommands[n]);
}

void CMainFrame::showToolSet(int n)
{
    // Indexed by set number: sets 2 to 6 mark their stage button, so set 5 marks StagePattern;
    // entries 0 and 1 are unused.
    static constexpr int kStageOfSet[] = {0, 0, cmd::StageStart, cmd::StagePicture,
                                          cmd::StageSettings, cmd::StagePattern, cmd::StageFinish};
    if (n >= 2 && n <= 6) mStageBar->setMarked(kStageOfSet[n]);
    std::vector<int> ids;
    for (const skin::SkinItem& item : skin::skinSet(n)) ids.push_back(item.commandId);
    // The task bar is refilled with the set's command ids in skin order.
    mTaskBar->showButtons(ids);
    mToolSet = n;
    refreshCommandStates();
}

void CMainFrame::startUp()
{
    applyInterfaceMode();
    // Cleared after applyInterfaceMode so the Start stage's once-only check always shows its set.
    mToolSet = -1;
    runCommand(cmd::StageStart);
}

void CMainFrame::editingStarted()
{
    if (mApp.settings().standardInterface()) mPictureToolBar->show();
}

void CMainFrame::editingEnded()
{
    if (mApp.settings().standardInterface()) mPictureToolBar->hide();
}

void CMainFrame::refreshColorSwatches()
{
    const CTesselParams& p = mDoc.params();
    // Blue stands in when the current colour index is negative or past the palette, such as with
    // no colours yet.
    QColor color(0, 0, 255);
    const int current = p.curColor();
    if (current >= 0 && current < p.colorCount()) color = colorOf(p.colors()[size_t(current)]);
    mToolSwatch->setColor(color);
    mToolSwatch->setEnabled(commandState(cmd::SelectColor).enabled);
    mStageSwatch->setColor(color);
    // Below the last stage button, where the bar is long enough.
    const int count = int(mStageBar->buttonIds().size());
    // 12 pixels below the last stage button; with no stage buttons the top is 0.
    const int top = count > 0 ? mStageBar->buttonGeometry(count - 1).bottom() + 12 : 0;
    // Shown only in the pattern set with a converted picture, and only if 36 pixels of swatch plus
    // 8 fit: top 400 on a 450-pixel bar gives 444 < 450, so it shows.
    if (mToolSet == kSetPattern && mDoc.hasConverted() && top + 44 < mStageBar->height()) {
        // Inset 10 pixels on each side of the 84-pixel bar, so 64 pixels wide.
        mStageSwatch->setGeometry(10, top, kStageBarWidth - 20, 36);
        mStageSwatch->show();
    } else {
        mStageSwatch->hide();
    }
}

void CMainFrame::documentEmptied()
{
    setWindowTitleFromDocument();
    // The view is told only once it exists.
    if (mView) mView->documentChanged();
    refreshCommandStates(); // the emptied document enables fewer commands
}

void CMainFrame::setWindowTitleFromDocument()
{
    // The document name, an asterisk when modified, then " - " and the application's display name.
    setWindowTitle(QString::fromStdString(mDoc.displayName()) +
                   (mDoc.isModified() ? QStringLiteral("*") : QString()) + QStringLiteral(" - ") +
                   QGuiApplication::applicationDisplayName());
}

// --- popup menus -----------------------------------------------------------------------

QMenu* CMainFrame::popupFor(int menu)
{
    // Deleted when closed, so each popup is built fresh; its entries are the shared actions from
    // makeAction.
    auto* m = new QMenu(this);
    m->setAttribute(Qt::WA_DeleteOnClose);
    switch (menu) {
    case POPUP_ROTATE:
        addCommands(m, {cmd::RotateLeft90, cmd::RotateRight90, cmd::RotateByDegree,
                        cmd::FlipHorizontal, cmd::FlipVertical, cmd::FlipBoth});
        break;
    case POPUP_FILTERS:
        addCommands(m, {cmd::SmartTune, cmd::Lighter, cmd::Darker, cmd::MoreContrast,
                        cmd::LessContrast, cmd::Posterize, cmd::ReduceColors, cmd::Sharpen,
                        cmd::Smooth});
        break;
    case POPUP_SIZE: addCommands(m, {cmd::CropToSelection, cmd::Resize}); break;
    case POPUP_WHAT_VIEW: addCommands(m, {cmd::ViewInitial, cmd::ViewConverted, cmd::ViewPattern}); break;
    case POPUP_DRAW: {
        addCommands(m, {cmd::Pen, cmd::Line, cmd::Rectangle, cmd::Ellipse, 0});
        QMenu* width = m->addMenu(QStringLiteral("Pen Width"));
        for (int id = cmd::PenWidthFirst; id <= cmd::PenWidthFirst + 7; ++id) width->addAction(makeAction(id));
        QMenu* shape = m->addMenu(QStringLiteral("Pen Shape"));
        addCommands(shape, {cmd::PenRound, cmd::PenSquare});
        break;
    }
    case POPUP_FILL: addCommands(m, {cmd::FillSelection, cmd::ChangeColor}); break;
    case POPUP_CONTEXT:
        addCommands(m, {cmd::Undo, cmd::Redo, 0, cmd::Pen, cmd::Line, cmd::Rectangle, cmd::Ellipse});
        break;
    case POPUP_PEN_SIZE:
        for (int id = cmd::PenWidthFirst; id <= cmd::PenWidthFirst + 7; ++id) m->addAction(makeAction(id));
        break;
    case POPUP_PEN_SHAPE: addCommands(m, {cmd::PenRound, cmd::PenSquare}); break;
    // An unknown popup id builds nothing and returns nullptr.
    default: delete m; return nullptr;
    }
    return m;
}

void CMainFrame::popupMenu(int menu)
{
    QMenu* m = popupFor(menu);
    if (!m) return;
    // Popups have no aboutToShow connection, so the states are refreshed here before opening.
    refreshCommandStates();
    m->popup(QCursor::pos());
}

// --- window events ---------------------------------------------------------------------

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // The document decides; when SaveModified returns false the window stays open.
    if (!mDoc.SaveModified()) {
        event->ignore();
        return;
    }
    event->accept();
}

bool CMainFrame::acceptsDrop(const QMimeData* data)
{
    // Accepted when at least one local file ends in ".mop", in any letter case.
    if (!data || !data->hasUrls()) return false;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && url.toLocalFile().endsWith(QStringLiteral(".mop"), Qt::CaseInsensitive))
            return true;
    return false;
}

void CMainFrame::openDropped(const QList<QUrl>& urls)
{
    // Each matching file is opened in turn; non-local and other files are skipped.
    for (const QUrl& url : urls) {
        const QString path = url.toLocalFile();
        if (!url.isLocalFile() || !path.endsWith(QStringLiteral(".mop"), Qt::CaseInsensitive)) continue;
        mApp.openProject(path);
    }
    refreshCommandStates();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (acceptsDrop(event->mimeData())) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    // dragEnterEvent already accepted only drags carrying a project file.
    openDropped(event->mimeData()->urls());
    event->acceptProposedAction();
}

QString CMainFrame::promptFor(QWidget* widget) const
{
    // The idle text where no control with a prompt is under the mouse:
    // outside the window, over a bar's background, over a prompt-less control.
    const QString idle = QStringLiteral("Ready");
    // Null widgets and widgets of other windows give the idle text.
    if (!widget || widget->window() != this) return idle;
    // Walks from the widget up through its parents until the frame, so a child inside a button
    // still finds the button's command.
    for (QWidget* w = widget; w && w != this; w = w->parentWidget()) {
        // Over the view the status message is cleared rather than set.
        if (w == mView || w == mView->viewport()) return QString();
        int id = 0;
        if (auto* b = qobject_cast<CMyAnimButton*>(w))
            id = b->commandId();
        else if (auto* b = qobject_cast<CMyButton*>(w))
            id = b->commandId();
        else if (w == mStageSwatch || w == mToolSwatch)
            id = cmd::SelectColor;
        // A command with an empty prompt shows the idle text.
        if (id != 0) {
            const CommandInfo* info = findCommand(id);
            return info && *info->prompt ? QString::fromUtf8(info->prompt) : idle;
        }
    }
    return idle;
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mSelectColorButton && event->type() == QEvent::Resize) {
        // The inset is a sixth of the button's height, at least 3: a 24-pixel button gives 4,
        // leaving a 16-pixel swatch, while a 12-pixel one keeps 3.
        const int inset = std::max(3, mSelectColorButton->height() / 6);
        mToolSwatch->setGeometry(mSelectColorButton->rect().adjusted(inset, inset, -inset, -inset));
    }
    // In the graphical interface the status bar follows the mouse over the
    // skinned bars. Entering a widget names it; leaving one names whatever is
    // under the mouse now, since going from a button back onto its bar (or
    // out of the window) enters nothing.
    const bool enter = event->type() == QEvent::Enter;
    // Prompts follow the mouse only in the graphical interface; the standard one uses the actions'
    // status tips.
    if ((enter || event->type() == QEvent::Leave) && !mApp.settings().standardInterface()) {
        // Only widgets of this window change the status bar.
        if (auto* w = qobject_cast<QWidget*>(watched); w && w->window() == this) {
            // On Leave the widget now under the cursor is named, or the idle text when there is
            // none.
            const QString prompt = promptFor(enter ? w : QApplication::widgetAt(QCursor::pos()));
            if (prompt.isEmpty())
                statusBar()->clearMessage();
            else
                statusBar()->showMessage(prompt);
        }
    }
    // The filter only watches; every event is passed on to the base class.
    return QMainWindow::eventFilter(watched, event);
}

} // namespace pigmenta
