/*
 * Leads the user through the wizard windows. launch opens the start dialog, whose buttons open the
 * last project, the projects browser, a picture file or "Get Picture". A picture from a file, or
 * one that arrives while a device was started from Get Picture, leads to startPictureChain. That
 * runs Adjust then Filter, where each Next opens the following window, then the pattern settings
 * sheet, whose acceptance schedules finishPattern. Each window is held in a QPointer and deletes
 * itself when closed, so a closed window reads as null; mWaitingForDevice links acquirePicture to
 * pictureArrived.
 */
#include "app/wizard/wizard.h"

#include "acquire/device_acquirer.h"
#include "acquire/picture_transfer.h"
#include "app/app_commands.h"
#include "app/dialogs/pattern_size_dialog.h"
#include "app/main_frame.h"
#include "app/pattern_app.h"
#include "app/wizard/projects_browser.h"
#include "app/wizard/wizard_dialogs.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>

namespace pigmenta {

namespace {

constexpr const char* kSection = "WIZARD";

// Opened without a nested event loop; gone when closed.
template <class D> D* openModal(D* dialog)
{
    // With this flag a close, accept or reject deletes the dialog, which turns the QPointer
    // members null; shown() and the null checks below rely on that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open() shows the dialog window-modal and returns at once, so the caller keeps running in the
    // main loop.
    dialog->open();
    return dialog;
}

} // namespace

CWizard::CWizard(CPatternApp& app) : mApp(app) {}

CWizard::~CWizard()
{
    // Windows already closed are null here through QPointer, and deleting null does nothing.
    for (QDialog* d : std::initializer_list<QDialog*>{mStart, mGetPicture, mStep, mSheet})
        delete d;
}

void CWizard::launch()
{
    CMainFrame* frame = mApp.frame();
    if (!frame) return;
    // A repeated launch first closes the earlier start, Get Picture and step windows, so only one
    // set is on show.
    closeStart();
    dropStep();
    Settings& store = mApp.store();
    // The box shows what start-up reads: unticked (0) until the user ticks it.
    const bool dontShow = store.getInt(kSection, "SHOWONSTART", 0) != 0;
    // Only checks that a path is stored; openLastProject checks the file still exists before
    // enabling anything to happen.
    const bool hasLast = !store.getString(kSection, "LASTPROJECT", "").empty();
    frame->runCommand(cmd::StageStart); // leaves picture and pattern editing

    mStart = openModal(new WizardStartDialog(hasLast, dontShow, frame));
    connect(mStart->lastProject, &QPushButton::clicked, this, &CWizard::openLastProject);
    connect(mStart->anotherProject, &QPushButton::clicked, this, [this] {
        // The start dialog stays open when the browser ends without a project open.
        if (browseProjects()) closeStart();
    });
    connect(mStart->pictureFromDisk, &QPushButton::clicked, this, &CWizard::openPictureFromDisk);
    connect(mStart->acquirePicture, &QPushButton::clicked, this, &CWizard::acquirePicture);
    connect(mStart->dontShow, &QCheckBox::clicked, this,
            [this](bool on) { mApp.store().setInt(kSection, "SHOWONSTART", on ? 1 : 0); });
}

void CWizard::closeStart()
{
    // Cleared first, so a picture that a device delivers after the start windows are gone no
    // longer starts the chain.
    mWaitingForDevice = false;
    // Get Picture is accepted before the start dialog; with WA_DeleteOnClose each one is deleted.
    if (mGetPicture) mGetPicture->accept();
    if (mStart) mStart->accept();
}

void CWizard::openLastProject()
{
    const QString path =
        QString::fromStdString(mApp.store().getString(kSection, "LASTPROJECT", ""));
    // An empty or missing path does nothing and the start dialog stays open; a failed openProject
    // does the same below.
    if (path.isEmpty() || !QFileInfo(path).isFile()) return;
    if (mApp.openProject(path)) closeStart();
}

bool CWizard::browseProjects()
{
    CMainFrame* frame = mApp.frame();
    CTessel20Doc& doc = *mApp.document();
    // Unlike the other windows, the browser lives on the stack and runs its own event loop through
    // exec().
    ProjectsBrowserDialog dialog(
        mApp.store(), mApp.environment().brandDir,
        [this](const QString& path) { return mApp.openProject(path); },
        [this, &doc] {
            mApp.onCommand(cmd::FileOpen);
            // The open dialog counts as a success when the document has a path name afterwards.
            return !doc.pathName().empty();
        },
        frame);
    // The QPointer turns null when the dialog is destroyed at the end of this function.
    mBrowser = &dialog;
    const bool opened = dialog.exec() == QDialog::Accepted;
    if (frame) frame->refreshCommandStates();
    return opened;
}

void CWizard::openPictureFromDisk()
{
    CMainFrame* frame = mApp.frame();
    // Without a frame, or when no picture is loaded, the start dialog stays open.
    if (!frame || !frame->transfer().loadPicture()) return;
    closeStart();
    startPictureChain();
}

void CWizard::acquirePicture()
{
    CMainFrame* frame = mApp.frame();
    // A second Acquire click while Get Picture is open does nothing.
    if (!frame || mGetPicture) return;
    DeviceAcquirer& acquirer = frame->acquirer();
    mGetPicture = openModal(new GetPictureDialog(frame));
    mGetPicture->setDevicesBusy(acquirer.busy());
    // The connection has the dialog as receiver, so it ends when the dialog is deleted.
    connect(&acquirer, &DeviceAcquirer::busyChanged, mGetPicture,
            &GetPictureDialog::setDevicesBusy);
    // The flag is set before useDevice, so a picture reported while the call runs is already
    // awaited; when the acquirer is not busy afterwards no scan started and the flag drops back.
    const auto use = [this, &acquirer](DeviceKind kind) {
        mWaitingForDevice = true;
        acquirer.useDevice(kind);
        if (!acquirer.busy()) mWaitingForDevice = false; // nothing started
    };
    connect(mGetPicture->scanner, &QPushButton::clicked, this, [use] { use(DeviceKind::Scanner); });
    connect(mGetPicture->camera, &QPushButton::clicked, this, [use] { use(DeviceKind::Camera); });
    connect(mGetPicture->other, &QPushButton::clicked, this, [use] { use(DeviceKind::Other); });
    connect(mGetPicture->settings, &QPushButton::clicked, this,
            [&acquirer] { acquirer.deviceSettings(); });
    // Cancel or closing Get Picture stops the wait, so a later picture does not start the chain.
    connect(mGetPicture, &QDialog::rejected, this, [this] { mWaitingForDevice = false; });
}

void CWizard::pictureArrived(int)
{
    // Only pictures awaited through Get Picture continue the wizard.
    if (!mWaitingForDevice) return;
    closeStart();
    // After the document has finished taking the picture.
    QTimer::singleShot(0, this, &CWizard::startPictureChain);
}

void CWizard::startPictureChain()
{
    CMainFrame* frame = mApp.frame();
    CTessel20Doc& doc = *mApp.document();
    // Without an initial picture in the document there is nothing to adjust.
    if (!frame || !doc.hasInitial()) return;
    if (!doc.isEditing()) frame->runCommand(cmd::StartEditing);
    showAdjust();
}

void CWizard::dropStep()
{
    // close() deletes each window, so there is at most one picture step or sheet on show.
    if (mStep) mStep->close();
    if (mSheet) mSheet->close();
}

void CWizard::showStep(const QString& title, const QString& intro,
                       const WizardStepDialog::Commands& commands, const QString& name,
                       void (CWizard::*next)())
{
    dropStep();
    CMainFrame* frame = mApp.frame();
    // Each step button runs the frame's own command, and its enabled state comes from the frame's
    // command state.
    const auto run = [frame](int id) { frame->runCommand(id); };
    const auto enabled = [frame](int id) { return frame->commandState(id).enabled; };
    mStep = openModal(new WizardStepDialog(title, intro, commands, run, enabled, frame));
    mStep->setObjectName(name);
    // Beside the picture rather than over it: the user watches each change.
    const QRect area = frame->geometry();
    // The size is laid out first so width() is the real one. Example: frame right edge 1279, top
    // 0, height 960, step width 300: x = 1279 - 300 - 24 = 955, y = 0 + 160 = 160.
    mStep->adjustSize();
    mStep->move(area.right() - mStep->width() - 24, area.top() + area.height() / 6);
    // The step's Next calls the given member, so Adjust leads to showFilter and Filter leads to
    // showPatternSettings.
    connect(mStep, &WizardStepDialog::nextRequested, this, next);
}

void CWizard::showAdjust()
{
    showStep(QStringLiteral("Adjust Image"),
             QStringLiteral("Turn the picture the right way up. Then press Next."),
             {{QStringLiteral("Rotate &Left"), cmd::RotateLeft90},
              {QStringLiteral("Rotate &Right"), cmd::RotateRight90},
              {QStringLiteral("Flip &Horizontal"), cmd::FlipHorizontal},
              {QStringLiteral("Flip &Vertical"), cmd::FlipVertical},
              {QStringLiteral("&Undo"), cmd::Undo},
              {QStringLiteral("Re&do"), cmd::Redo}},
             QStringLiteral("adjustImage"), &CWizard::showFilter);
}

void CWizard::showFilter()
{
    showStep(QStringLiteral("Filter Image"),
             QStringLiteral("Make the picture clearer if it needs it. Then press Next."),
             {{QStringLiteral("Smart &Tune..."), cmd::SmartTune},
              {QStringLiteral("&Lighter"), cmd::Lighter},
              {QStringLiteral("&Darker"), cmd::Darker},
              {QStringLiteral("&More Contrast"), cmd::MoreContrast},
              {QStringLiteral("Le&ss Contrast"), cmd::LessContrast},
              {QStringLiteral("S&harpen"), cmd::Sharpen},
              {QStringLiteral("Sm&ooth"), cmd::Smooth},
              {QStringLiteral("&Undo"), cmd::Undo}},
             QStringLiteral("filterImage"), &CWizard::showPatternSettings);
}

void CWizard::showPatternSettings()
{
    dropStep();
    CMainFrame* frame = mApp.frame();
    const CTessel20Doc& doc = *mApp.document();
    const AppSettings& s = mApp.settings();
    // The sheet starts from the document's current colour count, method, picture state and
    // paintable options.
    const PatternSettingsSheet::Values values{doc.params().neededNumColors(),
                                              doc.params().tesselMethod(), doc.hasInitial(),
                                              doc.paintable()};
    const dialogs::PatternSizeSettings size{s.numPages, s.useCurrentPrinter, s.printerPageSize,
                                            s.printerOrientation, s.printerResolution};
    mSheet = openModal(new PatternSettingsSheet(
        values, size, doc.host().defaultPrinterPage().has_value(), s.standardInterface(), frame));
    connect(mSheet, &QDialog::accepted, this, [this] {
        // Pattern creation runs its own event processing: it starts once the
        // sheet has finished closing, with the sheet's values.
        const PatternSettingsSheet::Values v = mSheet->values();
        const dialogs::PatternSizeSettings size = mSheet->sizeSettings();
        QTimer::singleShot(0, this, [this, v, size] { finishPattern(v, size); });
    });
}

void CWizard::finishPattern(const PatternSettingsSheet::Values& v,
                            const dialogs::PatternSizeSettings& size)
{
    CMainFrame* frame = mApp.frame();
    CTessel20Doc& doc = *mApp.document();
    AppSettings& s = mApp.settings();
    // The sheet's size choices replace the application's settings and are then written to the
    // store.
    s.numPages = size.numPages;
    s.useCurrentPrinter = size.useCurrentPrinter;
    s.printerPageSize = size.pageSize;
    s.printerOrientation = size.orientation;
    s.printerResolution = size.resolution;
    s.writePatternSize(mApp.store());

    doc.params().setNeededNumColors(v.neededColors);
    // An existing pattern is made or drawn again for new options.
    doc.SetPaintable(v.paintable);
    // The method changes only when it differs; with a converted pattern SetPatternMethod draws it
    // again, otherwise only the parameter is set.
    if (v.method != doc.params().tesselMethod()) {
        if (doc.hasConverted())
            doc.SetPatternMethod(v.method); // draws the existing pattern again
        else
            doc.params().setTesselMethod(v.method);
    }
    // Pattern editing makes the converted picture and the pattern when needed.
    frame->runCommand(cmd::StagePattern);
    // The parameters, including the new colour count and method, are saved once pattern editing
    // has run.
    doc.params().writeSettings(doc.settings());
    frame->refreshCommandStates();
}

} // namespace pigmenta
