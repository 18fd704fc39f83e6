#pragma once
// CPatternApp: the application object. It starts the program in a fixed
// order (settings, interface choice, document and main frame, command line,
// tools, wizard), owns the application settings for the run and writes them
// at exit, and offers the message box and the progress window every part
// uses.

#include "app/app_settings.h"
#include "app/qt_settings.h"
#include "doc/tessel20_doc.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QSplashScreen;

namespace pigmenta {

class AutosaveIdle;
class CMainFrame;
class CWizard;
class ProgressStep;
class QtDocHost;
class ToolSite;

// Where the program keeps and finds its files. Empty fields are worked out
// at start; tests point every one at a temporary folder.
struct AppEnvironment {
    QString settingsFile; // INI file of the settings; empty: the user's own
    QString appDir;       // brand files, "Palettes", default "Projects", "CONVERT.INI"
    QString brandDir;     // shipped brand files
    bool splash = true;   // the splash screen may show
    // Monotonic milliseconds for autosave; empty: the system's clock.
    std::function<qint64()> clock;
    // The wizard's window may open at start (the program, and tests that drive it).
    bool wizardOnStart = false;
};

// The folders of a build or portable install (the executable's folder holds
// brands/ or *.dat files), otherwise the installed data folder for brands and
// the user's data folder for what the program writes.
AppEnvironment defaultEnvironment();

class CPatternApp : public QObject {
    Q_OBJECT
public:
    explicit CPatternApp(AppEnvironment env);
    ~CPatternApp() override;

    // The start order; false ends the program before the window is used.
    bool start(const QStringList& arguments);
    // Writes the application settings and releases what start took.
    void exit();

    // Every message of the program: a plain message box in the standard
    // interface, the skinned one in the graphical interface. `style` is the
    // classic bit set (buttons 0 OK, 3 Yes/No/Cancel, 4 Yes/No; icons 0x10,
    // 0x20, 0x30, 0x40). Returns 1 OK, 2 Cancel, 6 Yes, 7 No.
    int messageBox(const QString& text, unsigned style);

    // Application commands (options, interface toggles, new/open, exit).
    bool onCommand(int id);
    std::optional<CommandState> updateCommand(int id) const;

    // Opens a project the way the framework does (".mop" only), with the
    // save question first; false when nothing was opened.
    bool openProject(const QString& path);
    bool newProject();

    AppSettings& settings() { return mSettings; }
    const AppSettings& settings() const { return mSettings; }
    QtSettings& store() { return *mStore; }
    const AppEnvironment& environment() const { return mEnv; }
    CTessel20Doc* document() const { return mDoc.get(); }
    CMainFrame* frame() const { return mFrame; }
    ProgressStep& progress() { return *mProgress; }
    QtDocHost& host() { return *mHost; }
    AutosaveIdle* autosave() const { return mAutosave.get(); }
    CWizard* wizard() const { return mWizard.get(); }
    // The wizard's start dialog (at start only when the environment allows).
    void runWizard();
    bool splashShown() const { return mSplashShown; }
    bool wizardSent() const { return mWizardSent; }

    // Tests answer the interface question and the messages here instead of
    // showing windows.
    std::function<std::optional<int>()> interfaceChooser;
    std::function<int(const QString& text, unsigned style)> messageHook;

    // Recent projects of the File menu (newest first, at most four).
    QStringList recentFiles() const { return mRecentFiles; }
    void addRecentFile(const QString& path);

private:
    void readRecentFiles();
    void writeRecentFiles();
    void showSplash();

    AppEnvironment mEnv;
    std::unique_ptr<QtSettings> mStore;
    AppSettings mSettings;
    std::unique_ptr<QtDocHost> mHost;
    std::unique_ptr<ToolSite> mToolSite;
    std::unique_ptr<CTessel20Doc> mDoc;
    CMainFrame* mFrame = nullptr; // owned; deleted before the document
    std::unique_ptr<ProgressStep> mProgress;
    QPointer<QSplashScreen> mSplash;
    QStringList mRecentFiles;
    std::unique_ptr<AutosaveIdle> mAutosave;
    std::unique_ptr<CWizard> mWizard;
    bool mSplashShown = false;
    bool mWizardSent = false;
    bool mStarted = false;
};

} // namespace pigmenta
