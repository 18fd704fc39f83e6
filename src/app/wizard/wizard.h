#pragma once
// CWizard: leads a new user from a picture (or a saved project) to a
// pattern. The start dialog offers the last project, the projects browser, a
// picture file and a device; once a picture is in, the chain "Adjust Image"
// -> "Filter Image" -> "Painting pattern settings" ends in pattern creation.
//
// Its windows are modal to the main window but opened without a nested event
// loop: each button's work runs from the main loop, as any command does.
// While a device is scanning for it, the wizard waits with "Get Picture"
// open and continues when the picture has arrived.

#include "app/dialogs/pattern_size_dialog.h"
#include "app/wizard/projects_browser.h"
#include "app/wizard/wizard_dialogs.h"

#include <QObject>
#include <QPointer>

namespace pigmenta {

class CPatternApp;

class CWizard : public QObject {
    Q_OBJECT
public:
    explicit CWizard(CPatternApp& app);
    ~CWizard() override;

    // The start dialog (the document is already empty and untitled).
    void launch();
    // A new initial picture is in the document.
    void pictureArrived(int origin);
    // Adjust, filter, pattern settings.
    void startPictureChain();

    // The projects browser, modal; true when a project was opened.
    bool browseProjects();

    // The windows on show (null once closed).
    WizardStartDialog* startDialog() const { return shown(mStart); }
    GetPictureDialog* getPictureDialog() const { return shown(mGetPicture); }
    WizardStepDialog* stepDialog() const { return shown(mStep); }
    PatternSettingsSheet* patternSheet() const { return shown(mSheet); }
    bool waitingForDevice() const { return mWaitingForDevice; }
    // Tests look at the browser while it is open.
    ProjectsBrowserDialog* browser() const { return mBrowser; }

private:
    template <class D> static D* shown(const QPointer<D>& d)
    {
        return d && d->isVisible() ? d.data() : nullptr;
    }
    void openLastProject();
    void openPictureFromDisk();
    void acquirePicture();
    void closeStart();
    void showStep(const QString& title, const QString& intro,
                  const WizardStepDialog::Commands& commands, const QString& name,
                  void (CWizard::*next)());
    void showAdjust();
    void showFilter();
    void showPatternSettings();
    void finishPattern(const PatternSettingsSheet::Values& v,
                       const dialogs::PatternSizeSettings& size);
    void dropStep();

    CPatternApp& mApp;
    QPointer<WizardStartDialog> mStart;
    QPointer<GetPictureDialog> mGetPicture;
    QPointer<WizardStepDialog> mStep;
    QPointer<PatternSettingsSheet> mSheet;
    QPointer<ProjectsBrowserDialog> mBrowser;
    bool mWaitingForDevice = false;
};

} // namespace pigmenta
