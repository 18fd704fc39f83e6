/*
 * Carries the document's requests into the Qt program: messages go to CPatternApp::messageBox,
 * dialogs open over the main frame and read or write the application settings, and notices reach
 * the main frame only while it exists, each one checking for null first. Progress calls pass
 * straight to the application's ProgressStep. The colours palette window is made on first need and
 * kept in mColorsWindow, which the toggle, the refresh and the command state all share, while the
 * settings' colorsWindow field records whether it should reopen.
 */
#include "app/qt_doc_host.h"

#include "acquire/picture_transfer.h"
#include "app/dialogs/add_text_dialog.h"
#include "app/dialogs/colors_palette_window.h"
#include "app/dialogs/dialogs.h"
#include "app/frame_windows.h"
#include "app/main_frame.h"
#include "app/pattern_app.h"
#include "app/progress_window.h"
#include "app/wizard/wizard.h"
#include "doc/doc_pattern_pipeline.h"
#include "doc/strings.h"
#include "pattern/imaging/true_color.h"
#include "pattern/resource_limits.h"
#include "view/tessel20_view.h"

#include <QApplication>
#include <QDir>
#include <QLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace pigmenta {

QtDocHost::QtDocHost(CPatternApp& app) : mApp(app) {}

QtDocHost::~QtDocHost() = default;

// Yes/No gives 0x04 and Yes/No/Cancel 0x03; Ok gives 0x00, the OK button alone. No icon bits are
// ever set here.
unsigned messageStyleBits(MsgStyle style)
{
    // The document's messages carry a button group and no icon: the skinned
    // box then shows the information icon, the standard one picks the usual
    // icon for the buttons (CPatternApp::messageBox).
    switch (style) {
    case MsgStyle::YesNo: return 0x04;
    case MsgStyle::YesNoCancel: return 0x03;
    case MsgStyle::Ok: break;
    }
    return 0x00;
}

// Every "%1" in the loaded string is replaced by arg; an empty arg leaves "%1" standing in the
// text. A returned 1, or any answer not listed, maps to Ok.
MsgAnswer QtDocHost::messageBox(int stringId, MsgStyle style, const std::string& arg)
{
    QString text = QString::fromUtf8(LoadString(stringId));
    if (!arg.empty()) text.replace(QStringLiteral("%1"), QString::fromStdString(arg));
    switch (mApp.messageBox(text, messageStyleBits(style))) {
    case 6: return MsgAnswer::Yes;
    case 7: return MsgAnswer::No;
    case 2: return MsgAnswer::Cancel;
    default: return MsgAnswer::Ok;
    }
}

bool QtDocHost::standardInterface() const { return mApp.settings().standardInterface(); }

void QtDocHost::showError(const std::string& text)
{
    // An OK box with icon bits 0x30, the value the print controller names kWarning.
    mApp.messageBox(QString::fromStdString(text), 0x30);
}

// --- dialogs -------------------------------------------------------------------------

std::optional<CTesselParams> QtDocHost::runColorsDialog(const CTesselParams& params,
                                                        const WA& picture)
{
    // The list-view choice is written back after the dialog whether it was accepted or cancelled,
    // so the user's view persists.
    AppSettings& s = mApp.settings();
    dialogs::ColorsDialogSetup setup{mApp.environment().appDir.toStdString(), s.percent,
                                     s.listView != 0};
    std::optional<CTesselParams> chosen =
        dialogs::chooseColors(mApp.frame(), params, picture, setup);
    s.listView = setup.detailsView ? 1 : 0;
    return chosen;
}

std::optional<CTesselParams> QtDocHost::runSelectColorDialog(const CTesselParams& params)
{
    AppSettings& s = mApp.settings();
    // details is passed by reference and stored whatever the dialog's outcome.
    bool details = s.listView != 0;
    std::optional<CTesselParams> chosen = dialogs::selectColor(mApp.frame(), params, details);
    s.listView = details ? 1 : 0;
    return chosen;
}

std::optional<int> QtDocHost::runPatternTypeDialog(int method)
{
    return dialogs::patternType(mApp.frame(), method);
}

std::optional<bool> QtDocHost::runPatternSizeDialog()
{
    AppSettings& s = mApp.settings();
    // The five values before the dialog are kept to decide whether the pattern must be remade; a
    // cancelled dialog returns nullopt and leaves the settings untouched.
    const dialogs::PatternSizeSettings before{s.numPages, s.useCurrentPrinter, s.printerPageSize,
                                              s.printerOrientation, s.printerResolution};
    const std::optional<dialogs::PatternSizeSettings> after = dialogs::patternSize(
        mApp.frame(), before, defaultPrinterPage().has_value(),
        [this](const dialogs::PatternSizeSettings& chosen) { return patternSizeProblem(chosen); });
    if (!after) return std::nullopt;
    s.numPages = after->numPages;
    s.useCurrentPrinter = after->useCurrentPrinter;
    s.printerPageSize = after->pageSize;
    s.printerOrientation = after->orientation;
    s.printerResolution = after->resolution;
    // Prepare sizes the pattern from the stored values, so they are stored
    // now rather than at exit.
    s.writePatternSize(mApp.store());
    return dialogs::patternRemakeNeeded(before, *after);
}

// The size Prepare would make of the current picture with these settings,
// checked against the memory limit as Prepare itself does.
std::optional<QString> QtDocHost::patternSizeProblem(const dialogs::PatternSizeSettings& chosen)
{
    // A copy of the settings, so the trial values never reach the real ones.
    AppSettings asChosen = mApp.settings();
    asChosen.numPages = chosen.numPages;
    asChosen.useCurrentPrinter = chosen.useCurrentPrinter;
    asChosen.printerPageSize = chosen.pageSize;
    asChosen.printerOrientation = chosen.orientation;
    asChosen.printerResolution = chosen.resolution;
    MemorySettings page;
    asChosen.writePatternSize(page);
    GridSize grid = PatternGridSize(page, defaultPrinterPage());
    const CTessel20Doc* doc = mApp.document();
    // The grid is in printer dots; dividing by dots per pattern pixel, at least 1 and 1 without a
    // document, gives pattern cells: 1200 by 900 dots at 3 dots per cell give 400 by 300.
    const int dots = std::max(doc ? doc->params().dotsPerPatternPixel() : 1, 1);
    grid = GridSize{grid.width / dots, grid.height / dots};
    // With a picture loaded, the grid is fitted to the picture's width and height before the
    // memory check.
    if (doc && doc->hasInitial())
        grid = FitPatternGrid(grid, doc->initialPicture().width(), doc->initialPicture().height());
    const std::optional<std::string> problem =
        pigmenta::patternSizeProblem(grid.width, grid.height);
    if (!problem) return std::nullopt;
    return QString::fromStdString(*problem);
}

std::optional<int32_t> QtDocHost::runBorderColorDialog(int32_t colorRef)
{
    // The standard interface offers the platform's colour chooser, the
    // graphical one its own cube of 216 colours.
    if (standardInterface()) return dialogs::borderColor(mApp.frame(), colorRef);
    return dialogs::chooseBorderColor(mApp.frame(), colorRef);
}

std::optional<RotateChoice> QtDocHost::runRotateDialog() { return dialogs::rotate(mApp.frame()); }

std::optional<uint32_t> QtDocHost::runBackgroundColorDialog(int titleId)
{
    return dialogs::backgroundColor(mApp.frame(), QString::fromUtf8(LoadString(titleId)));
}

std::optional<ResizeChoice> QtDocHost::runResizeDialog(int width, int height)
{
    return dialogs::resize(mApp.frame(), width, height);
}

std::optional<int> QtDocHost::runSmartTuneDialog(
    const std::array<ToneCurve, kSmartTuneMethodCount>& curves)
{
    // The dialog hands preview tables to the view while the user tries the curves.
    return dialogs::smartTune(mApp.frame(), curves,
                              [this](const PreviewTable* t) { setPreviewTable(t); });
}

std::optional<PosterizeLevels> QtDocHost::runPosterizeDialog()
{
    return dialogs::posterize(mApp.frame(), [this](const PreviewTable* t) { setPreviewTable(t); });
}

std::optional<int> QtDocHost::runReduceColorsDialog(int start)
{
    return dialogs::reduceColors(mApp.frame(), start);
}

void QtDocHost::showPictureInfo(const PictureInfo& info) { dialogs::pictureInfo(mApp.frame(), info); }

void QtDocHost::showPatternInfo(const PatternInfo& info) { dialogs::patternInfo(mApp.frame(), info); }

void QtDocHost::showApplicationInfo() { mApp.onCommand(32798); }

std::optional<std::string> QtDocHost::askProjectPath(const std::string& suggested)
{
    // The projects folder of the settings is passed along with the suggested path.
    return dialogs::askProjectPath(mApp.frame(), suggested,
                                   QString::fromStdString(mApp.settings().projects));
}

// --- notifications -------------------------------------------------------------------

void QtDocHost::selectStage(int stageValue)
{
    if (CMainFrame* f = mApp.frame()) f->selectStage(stageValue);
}

void QtDocHost::editingStarts()
{
    if (CMainFrame* f = mApp.frame()) f->editingStarted();
}

void QtDocHost::editingEnds()
{
    if (CMainFrame* f = mApp.frame()) f->editingEnded();
}

void QtDocHost::refreshTaskBar()
{
    if (CMainFrame* f = mApp.frame()) f->refreshCommandStates();
}

void QtDocHost::updateAllViews()
{
    if (CMainFrame* f = mApp.frame()) {
        // The view, then the navigator, then the window title, so the title reflects the document
        // just drawn.
        f->view()->documentChanged();
        f->windows().refreshNavigator();
        f->setWindowTitleFromDocument();
    }
    // Undo, Redo and opened projects bring other palettes along.
    refreshColorsWindow();
}

void QtDocHost::resetScrollSizes()
{
    if (CMainFrame* f = mApp.frame()) {
        // A toolbar shown a moment ago (picture editing starting) takes its
        // room only at the next layout; fit to the view's size after it.
        if (QLayout* layout = f->layout()) layout->activate();
        f->view()->fitToWindow();
    }
}

void QtDocHost::documentEmptied()
{
    if (CMainFrame* f = mApp.frame()) f->documentEmptied();
}

void QtDocHost::releaseMouseCapture()
{
    // Releases the grab of whichever widget holds the mouse; with none, nothing happens.
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
}

void QtDocHost::imageRectChanged(const Rect& r)
{
    if (CMainFrame* f = mApp.frame())
        f->view()->imageRectChanged(QRect(r.x, r.y, r.width, r.height));
}

void QtDocHost::beep()
{
    QApplication::beep();
}

void QtDocHost::currentColorChanged()
{
    if (CMainFrame* f = mApp.frame()) f->refreshColorSwatches();
}

void QtDocHost::showColorInformation(const CFlossColor& c)
{
    // String 14 of the table, filled as the program always has.
    const QString text =
        QStringLiteral("Name: %1\nCatalog No: %2\nBrand: %3\nRed: %4, Green: %5, Blue: %6")
            .arg(QString::fromStdString(c.name))
            .arg(c.catalogNumber)
            .arg(QString::fromStdString(c.brand))
            .arg(int(c.red))
            .arg(int(c.green))
            .arg(int(c.blue));
    mApp.messageBox(text, 0x40);
}

WA QtDocHost::askInsertPicture()
{
    CMainFrame* f = mApp.frame();
    if (!f) return WA();
    // A null picture, nothing chosen, gives an empty WA; any other is converted to true colour
    // first.
    const WA picture = f->transfer().choosePicture();
    return picture.isNull() ? WA() : toTrueColor(picture);
}

bool QtDocHost::controlKeyDown() const
{
    // Asks for the keyboard's state now, not the modifiers of the last event delivered.
    return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
}

std::optional<TextChoice> QtDocHost::runAddTextDialog(const TextChoice& start)
{
    return dialogs::addText(mApp.frame(), start);
}

WA QtDocHost::renderTextMask(const TextChoice& text)
{
    return dialogs::renderTextMask(text);
}

void QtDocHost::closeRegionWindow()
{
    if (CMainFrame* f = mApp.frame()) f->windows().closeRegionWindow();
}

void QtDocHost::refreshNavigator()
{
    if (CMainFrame* f = mApp.frame()) f->windows().refreshNavigator();
}

void QtDocHost::closeNavigator()
{
    if (CMainFrame* f = mApp.frame()) f->windows().closeNavigator();
}

void QtDocHost::showNavigatorIfWanted()
{
    if (CMainFrame* f = mApp.frame()) f->windows().showNavigatorIfWanted();
}

void QtDocHost::setPreviewTable(const PreviewTable* table)
{
    if (CMainFrame* f = mApp.frame()) f->view()->setPreviewTable(table);
}

void QtDocHost::popupMenu(int menu)
{
    if (CMainFrame* f = mApp.frame()) f->popupMenu(menu);
}

dialogs::ColorsPaletteWindow* QtDocHost::colorsWindow(bool create)
{
    CMainFrame* f = mApp.frame();
    CTessel20Doc* doc = mApp.document();
    // Made once, only when creation is asked for and both frame and document exist; it is parented
    // to the frame.
    if (!mColorsWindow && create && f && doc) {
        mColorsWindow = new dialogs::ColorsPaletteWindow(*doc, mApp.store(), f);
        QObject::connect(mColorsWindow, &dialogs::ColorsPaletteWindow::currentColorChanged, f, [f] {
            f->refreshColorSwatches();
            f->refreshCommandStates();
        });
        // A window the user closes records 0, so showWindowsIfWanted does not reopen it, and the
        // command's check mark follows.
        QObject::connect(mColorsWindow, &dialogs::ColorsPaletteWindow::closedByUser, f, [this, f] {
            mApp.settings().colorsWindow = 0;
            f->refreshCommandStates();
        });
    }
    return mColorsWindow;
}

void QtDocHost::toggleColorsWindow()
{
    dialogs::ColorsPaletteWindow* w = colorsWindow(true);
    if (!w) return;
    // Visibility decides the toggle, and the setting mirrors the new state: hidden gives 0, shown
    // gives 1.
    const bool show = !w->isVisible();
    mApp.settings().colorsWindow = show ? 1 : 0;
    if (show)
        w->open();
    else
        w->hide();
}

void QtDocHost::closeColorsWindow()
{
    // create is false here and in refreshColorsWindow, so closing or refreshing never makes the
    // window.
    if (dialogs::ColorsPaletteWindow* w = colorsWindow(false)) w->hide();
}

void QtDocHost::refreshColorsWindow()
{
    if (dialogs::ColorsPaletteWindow* w = colorsWindow(false)) w->refresh();
}

void QtDocHost::showWindowsIfWanted()
{
    const CTessel20Doc* doc = mApp.document();
    // Reopens the palette only when the settings ask for it and the document has a converted
    // picture.
    if (mApp.settings().colorsWindow == 0 || !doc || !doc->hasConverted()) return;
    if (dialogs::ColorsPaletteWindow* w = colorsWindow(true); w && !w->isVisible()) w->open();
}

bool QtDocHost::handleCommand(int id)
{
    // The palette command is handled here; any other goes to the frame, and without a frame the
    // answer is false.
    if (id == cmd::ColorPaletteWindow) {
        toggleColorsWindow();
        return true;
    }
    CMainFrame* f = mApp.frame();
    return f && f->hostCommand(id);
}

bool QtDocHost::commandEnabled(int id) const
{
    CMainFrame* f = mApp.frame();
    return f && f->hostCommandEnabled(id);
}

bool QtDocHost::commandChecked(int id) const
{
    // The palette command's check mark follows the window's visibility; without a window it is
    // unchecked.
    if (id == cmd::ColorPaletteWindow) return mColorsWindow && mColorsWindow->isVisible();
    CMainFrame* f = mApp.frame();
    return f && f->hostCommandChecked(id);
}

void QtDocHost::postCommand(int id)
{
    // Queued, so the command runs from the event loop after the current handler has returned;
    // without a frame nothing is queued.
    if (CMainFrame* f = mApp.frame())
        QMetaObject::invokeMethod(f, [f, id] { f->runCommand(id); }, Qt::QueuedConnection);
}

void QtDocHost::runWizard()
{
    mApp.runWizard();
}

void QtDocHost::pictureReplaced(int origin)
{
    // The wizard, if one exists, learns where the new picture came from.
    if (CWizard* w = mApp.wizard()) w->pictureArrived(origin);
}

std::optional<std::pair<int, int>> QtDocHost::defaultPrinterPage() const
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return std::nullopt;
    // The printable area in the printer's own dots, as it will print: its
    // default paper, orientation and margins at its full resolution.
    QPrinter printer(info, QPrinter::HighResolution);
    // The paint rectangle at the printer's full resolution; an empty one is treated like having no
    // default printer.
    const QRect r = printer.pageLayout().paintRectPixels(printer.resolution());
    if (r.isEmpty()) return std::nullopt;
    return std::make_pair(r.width(), r.height());
}

// --- progress --------------------------------------------------------------------------

void QtDocHost::progressBegin(int passes) { mApp.progress().begin(passes); }
// These pass straight through; a true step means the user cancelled and the progress window is
// already gone.
void QtDocHost::progressEnd() { mApp.progress().end(); }
void QtDocHost::progressPass() { mApp.progress().nextPass(); }
bool QtDocHost::progressStep(int done, int total) { return mApp.progress().step(done, total); }
void QtDocHost::beginBusy() { mApp.progress().beginBusy(); }
void QtDocHost::endBusy() { mApp.progress().endBusy(); }

} // namespace pigmenta
