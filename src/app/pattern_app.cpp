/*
 * The application object builds and runs the program: start parses the command line, opens the
 * settings store, settles folders and the interface choice, then creates the document, main frame,
 * wizard and progress step in that order, opens a new or named project and shows the window. exit
 * writes settings and the recent list back only after a successful start, and clears mStarted so a
 * second call does nothing. Project opening, the recent-project list and message boxes serve the
 * frame. onCommand and updateCommand answer the application's share of the frame's command chain,
 * and settings toggles there end in applyInterfaceMode.
 */
#include "app/pattern_app.h"

#include "acquire/data_folders.h"
#include "acquire/picture_transfer.h"
#include "app/app_commands.h"
#include "app/autosave.h"
#include "app/dialogs/dialogs.h"
#include "app/main_frame.h"
#include "app/progress_window.h"
#include "app/qt_doc_host.h"
#include "app/qt_settings.h"
#include "app/wizard/wizard.h"
#include "doc/strings.h"
#include "palette/paint_brand.h"
#include "pattern/imaging/tool_host.h"
#include "pattern/imaging/tools/standard_tools.h"
#include "ui/skin_art.h"
#include "ui/skinned_message_box.h"
#include "view/tessel20_view.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>
#include <QSplashScreen>
#include <QStandardPaths>
#include <QTimer>

#include <clocale>
#include <cstdio>

namespace pigmenta {

namespace {

// The File menu keeps this many recent projects, stored as keys File1 to File4 of kRecentSection.
constexpr int kRecentCount = 4;
const QString kRecentSection = QStringLiteral("Recent File List");

// Hides the splash screen at the first key or mouse press anywhere.
class SplashCloser : public QObject {
public:
    // The filter is a child of the splash and dies with it; the QPointer goes null once the splash
    // deletes itself on close, so a later press does not touch a freed widget.
    explicit SplashCloser(QSplashScreen* splash) : QObject(splash), mSplash(splash) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress:
            if (mSplash) mSplash->close();
            break;
        default: break;
        }
        // The press is never swallowed: the click that closes the splash still reaches its target.
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QSplashScreen> mSplash;
};

} // namespace

// Fills only appDir, brandDir and wizardOnStart; start takes from it just the folders the caller
// left blank.
AppEnvironment defaultEnvironment()
{
    AppEnvironment env;
    const QString exeDir = QCoreApplication::applicationDirPath();
    // A portable folder keeps what the program writes beside it; an installed
    // program writes to the user's data folder.
    env.appDir = isPortableFolder(exeDir)
                     ? exeDir
                     : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    env.brandDir = shippedBrandFolder();
    env.wizardOnStart = true;
    return env;
}

CPatternApp::CPatternApp(AppEnvironment env) : mEnv(std::move(env)) {}

// Teardown order is explicit: autosave and wizard first, then splash and frame, and the document
// last, since the frame was built holding a reference to it.
CPatternApp::~CPatternApp()
{
    mAutosave.reset();
    mWizard.reset();
    delete mSplash; // still up when the run was shorter than its three seconds
    delete mFrame;
    mDoc.reset();
}

// Returns false when the interface choice is cancelled, the document cannot be built or the named
// project fails to open. QCommandLineParser::process itself ends the program for --help, --version
// or an unknown option.
bool CPatternApp::start(const QStringList& arguments)
{
    // The title of the main window, the message boxes and every dialog.
    QGuiApplication::setApplicationDisplayName(QString::fromLatin1(QtSettings::kApplication));

    // 1. The user's locale for texts and dates; numbers in files stay "C".
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");

    // 2. The command line: nothing (new project) or one project to open.
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Turns a picture into a numbered painting pattern."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("project"), QStringLiteral("Project file (*.mop) to open."),
                                 QStringLiteral("[PROJECT.mop]"));
    const QCommandLineOption settingsOption(
        QStringLiteral("settings"), QStringLiteral("Keep the settings in <file> instead of the user's."),
        QStringLiteral("file"));
    const QCommandLineOption screenshotOption(
        QStringLiteral("screenshot"),
        QStringLiteral("Save a picture of the main window to <file> once it is shown, then quit."),
        QStringLiteral("file"));
    parser.addOption(settingsOption);
    parser.addOption(screenshotOption);
    parser.process(arguments);
    if (parser.isSet(settingsOption)) mEnv.settingsFile = parser.value(settingsOption);
    const QStringList positional = parser.positionalArguments();
    const QString openPath = positional.isEmpty() ? QString() : positional.first();
    // The splash shows only when the environment allows it and no project is named, so opening a
    // file goes straight to the window.
    const bool splash = mEnv.splash && openPath.isEmpty();

    // 3–4. Settings store and the application folder.
    if (mEnv.appDir.isEmpty() || mEnv.brandDir.isEmpty()) {
        const AppEnvironment def = defaultEnvironment();
        if (mEnv.appDir.isEmpty()) mEnv.appDir = def.appDir;
        if (mEnv.brandDir.isEmpty()) mEnv.brandDir = def.brandDir;
    }
    // mkpath also creates missing parent folders and succeeds when the folder already exists.
    QDir().mkpath(mEnv.appDir);
    mStore = mEnv.settingsFile.isEmpty() ? std::make_unique<QtSettings>()
                                         : std::make_unique<QtSettings>(mEnv.settingsFile);

    // 5–7. Folders, interface (asked once), options.
    mSettings.readPaths(*mStore, mEnv.appDir.toStdString());
    mSettings.readInterfaceAndOptions(*mStore);
    // -1 means no interface was ever chosen; the interfaceChooser hook, when set, replaces the
    // dialog, and an empty answer aborts start.
    if (mSettings.winInterface == -1) {
        const std::optional<int> choice =
            interfaceChooser ? interfaceChooser() : dialogs::chooseInterface(nullptr);
        if (!choice) return false;
        mSettings.winInterface = *choice;
    }

    // 8. Recent projects of the File menu.
    readRecentFiles();

    // 9. The document, the main frame and its view.
    mHost = std::make_unique<QtDocHost>(*this);
    // The tool site comes before the document, whose constructor takes it as a pointer.
    mToolSite = std::make_unique<ToolSite>();
    registerStandardTools(*mToolSite);
    // The document throws when it cannot load the brand files; the message names the folder and
    // the exception text, and 0x10 gives the critical icon in the standard interface.
    try {
        mDoc = std::make_unique<CTessel20Doc>(*mHost, *mStore, DocPaths{mEnv.brandDir.toStdString()},
                                              mToolSite.get());
    } catch (const std::exception& e) {
        messageBox(QStringLiteral("No paint brand files were found in %1.\n%2")
                       .arg(mEnv.brandDir, QString::fromUtf8(e.what())),
                   0x10);
        return false;
    }
    mFrame = new CMainFrame(*this, *mDoc);
    mWizard = std::make_unique<CWizard>(*this);
    mProgress = std::make_unique<ProgressStep>(mFrame);
    // The busy-cursor hooks forward to the progress step, so they may only be set after mProgress
    // exists.
    mToolSite->beginBusyCursor = [this] { mProgress->beginBusy(); };
    mToolSite->endBusyCursor = [this] { mProgress->endBusy(); };
    if (splash) showSplash();

    // 11. The command line's command.
    if (openPath.isEmpty()) {
        // With no project named, the run starts on a new document; a failed open of a named one
        // aborts start.
        mDoc->OnNewDocument();
    } else if (!openProject(openPath)) {
        return false;
    }

    // 12. The window, in the chosen interface, at "Start your work"; a
    // project opened from the command line then shows its pattern's stage
    // (the open's own stage change came before the bars existed).
    mFrame->startUp();
    if (!openPath.isEmpty() && mDoc->hasConverted()) mFrame->selectStage(FRAME_STAGE_PATTERN);
    // Without a window manager (a virtual display) maximising does nothing:
    // start with the screen's working area so the window is usable there too.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        mFrame->setGeometry(screen->availableGeometry());
    mFrame->showMaximized();
    // Fitting after showMaximized lets the view measure its real size; keepFitWhileSettling keeps
    // refitting while the window finishes resizing.
    if (mDoc->hasInitial()) {
        mFrame->view()->fitToWindow();
        mFrame->view()->keepFitWhileSettling(2000);
    }

    // 14. The late sections.
    mSettings.readLateSections(*mStore);

    // 16. Autosave counts from here.
    mAutosave = std::make_unique<AutosaveIdle>(*this, mEnv.clock);

    // 17. The wizard, unless switched off or a project was opened.
    if (mStore->getInt("WIZARD", "SHOWONSTART", 0) == 0 && openPath.isEmpty()) {
        // mStarted is still false here, so runWizard launches only because wizardOnStart allows
        // it. The key defaults to 0, so the wizard shows unless the store holds another value.
        mWizardSent = true;
        mFrame->runCommand(cmd::Wizard);
    }
    // Refreshing after the wizard command lets the actions reflect whatever it changed.
    mFrame->refreshCommandStates();
    mStarted = true;

    // After 1500 ms the splash is closed, the frame grabbed and saved, and the program quits
    // whether or not the save worked; a failure is only printed on stderr.
    if (parser.isSet(screenshotOption)) {
        const QString file = parser.value(screenshotOption);
        QTimer::singleShot(1500, mFrame, [this, file] {
            if (mSplash) mSplash->close();
            if (!mFrame->grab().save(file))
                std::fprintf(stderr, "pigmenta: cannot write %s\n", qPrintable(file));
            QApplication::quit();
        });
    }
    return true;
}

void CPatternApp::exit()
{
    // Nothing is written unless start finished, so a run that was cancelled or failed leaves the
    // stored settings untouched.
    if (!mStarted || !mStore) return;
    if (mFrame) {
        // The export commands remember their folders in the frame for the run.
        const PictureFolders& f = mFrame->folders();
        mSettings.images = f.images.toStdString();
        mSettings.converted = f.converted.toStdString();
        mSettings.patterns = f.patterns.toStdString();
    }
    // Settings, then recent files, then sync forces the store out to disk.
    mSettings.write(*mStore);
    writeRecentFiles();
    mStore->sync();
    mStarted = false;
}

void CPatternApp::runWizard()
{
    // Before start finishes, the wizard runs only if the environment allows it at start-up.
    if (!mWizard || (!mStarted && !mEnv.wizardOnStart)) return;
    mWizard->launch();
}

void CPatternApp::showSplash()
{
    const QPixmap picture = skin::bitmap(211);
    mSplash = new QSplashScreen(picture, Qt::WindowStaysOnTopHint);
    // With WA_DeleteOnClose, closing by timer, by keypress or from the screenshot path deletes the
    // splash.
    mSplash->setAttribute(Qt::WA_DeleteOnClose);
    auto* closer = new SplashCloser(mSplash);
    // Installed on the whole application, so a press in any window closes the splash.
    qApp->installEventFilter(closer);
    mSplash->show();
    // The splash is the timer's context, so the timer is dropped if the splash was deleted
    // earlier.
    QTimer::singleShot(3000, mSplash, &QWidget::close);
    mSplashShown = true;
}

// The low nibble of style picks the buttons and the high nibble the icon; the result is 6 for Yes,
// 7 for No, 2 for Cancel and 1 otherwise. Example: 0x30 gives a warning with Ok alone and returns
// 1; 3 with no icon gives a question with Yes, No and Cancel. messageHook, when set, answers
// instead, and the graphical interface uses the skinned box.
int CPatternApp::messageBox(const QString& text, unsigned style)
{
    if (messageHook) return messageHook(text, style);
    QWidget* parent = mFrame;
    if (!mSettings.standardInterface()) return CSkinMessageBox::run(parent, text, style);

    QMessageBox box(parent);
    box.setWindowTitle(QGuiApplication::applicationDisplayName());
    box.setText(text);
    switch (style & 0xF0) {
    case 0x10: box.setIcon(QMessageBox::Critical); break;
    case 0x20: box.setIcon(QMessageBox::Question); break;
    case 0x30: box.setIcon(QMessageBox::Warning); break;
    case 0x40: box.setIcon(QMessageBox::Information); break;
    default:
        // No icon asked for: a question for Yes/No choices, else a warning,
        // as desktop message boxes usually do.
        box.setIcon((style & 0x0F) == 3 || (style & 0x0F) == 4 ? QMessageBox::Question
                                                               : QMessageBox::Warning);
        break;
    }
    switch (style & 0x0F) {
    case 3: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    case 4: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case 1: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return 6;
    case QMessageBox::No: return 7;
    case QMessageBox::Cancel: return 2;
    default: return 1;
    }
}

// --- projects --------------------------------------------------------------------------

bool CPatternApp::newProject()
{
    // SaveModified returning false stops here with the current project untouched; otherwise the
    // view is reset and the frame goes to the start stage.
    if (!mDoc->SaveModified()) return false;
    mDoc->OnNewDocument();
    if (mFrame) {
        mFrame->view()->documentChanged();
        mFrame->runCommand(cmd::StageStart);
    }
    return true;
}

// Names not ending in .mop are refused before any save prompt, with the generic failure text. The
// view is refreshed and the title reset whether or not the open succeeded.
bool CPatternApp::openProject(const QString& path)
{
    // The message names the file: the user may not know which one failed
    // (a recent-list entry, a file given on the command line).
    const auto openFailed = [&](const std::string& error) {
        QString why = error.empty() ? QString::fromUtf8(LoadString(str::FailedToOpen))
                                    : QString::fromStdString(error);
        const QString name = QDir::toNativeSeparators(path);
        // The file name is prepended only when the error text does not already contain it.
        if (!why.contains(name)) why = QStringLiteral("%1\n\n%2").arg(name, why);
        messageBox(why, 0x30);
    };
    if (!path.endsWith(QStringLiteral(".mop"), Qt::CaseInsensitive)) {
        openFailed({});
        return false;
    }
    if (!mDoc->SaveModified()) return false;
    std::string error;
    // The absolute path is used both for opening and for the recent list, so one file reached by
    // different relative paths makes one entry.
    const bool ok = mDoc->OnOpenDocument(QFileInfo(path).absoluteFilePath().toStdString(), &error);
    if (!ok) {
        openFailed(error);
    } else {
        addRecentFile(QFileInfo(path).absoluteFilePath());
    }
    if (mFrame) {
        mFrame->view()->documentChanged();
        mFrame->view()->fitToWindow();
        mFrame->setWindowTitleFromDocument();
    }
    return ok;
}

// An existing entry moves to the front and the list is cut to four. Example: a,b,c,d plus c gives
// c,a,b,d; then e gives e,c,a,b.
void CPatternApp::addRecentFile(const QString& path)
{
    mRecentFiles.removeAll(path);
    mRecentFiles.prepend(path);
    while (mRecentFiles.size() > kRecentCount) mRecentFiles.removeLast();
    if (mFrame) mFrame->rebuildRecentMenu();
}

void CPatternApp::readRecentFiles()
{
    mRecentFiles.clear();
    for (int i = 1; i <= kRecentCount; ++i) {
        const std::string p =
            mStore->getString(kRecentSection.toStdString(), "File" + std::to_string(i), "");
        // Blank entries are skipped, so gaps in the stored list close up.
        if (!p.empty()) mRecentFiles.append(QString::fromStdString(p));
    }
}

void CPatternApp::writeRecentFiles()
{
    // All four keys are written, unused ones blanked, so a shorter list leaves no old entries
    // behind.
    for (int i = 1; i <= kRecentCount; ++i)
        mStore->setString(kRecentSection.toStdString(), "File" + std::to_string(i),
                          i <= mRecentFiles.size() ? mRecentFiles[i - 1].toStdString() : std::string());
}

// --- application commands --------------------------------------------------------------

bool CPatternApp::onCommand(int id)
{
    // Returns false for ids it does not handle. Cases that return true act on their own; cases
    // that break only toggle a setting and then share the applyInterfaceMode call at the end.
    AppSettings& s = mSettings;
    switch (id) {
    case cmd::FileNew: newProject(); return true;
    case cmd::FileOpen: {
        const QString start = QString::fromStdString(s.projects);
        const QString path = QFileDialog::getOpenFileName(mFrame, QStringLiteral("Open Project"), start,
                                                          QStringLiteral("Pigmenta Files (*.mop)"));
        if (!path.isEmpty()) openProject(path);
        return true;
    }
    case cmd::AppExit:
        if (mFrame) mFrame->close();
        return true;
    case cmd::Options: {
        dialogs::GeneralOptions values{s.animation != 0, s.menu != 0, s.graph != 0, s.autosave != 0};
        // The dialog's callback stores the values and reapplies the interface mode.
        dialogs::GeneralOptionsDialog dlg(values, [this](const dialogs::GeneralOptions& v) {
            mSettings.animation = v.animation;
            mSettings.menu = v.menu;
            mSettings.graph = v.graph;
            mSettings.autosave = v.autosave;
            if (mFrame) mFrame->applyInterfaceMode();
        }, mFrame);
        dlg.exec();
        return true;
    }
    case cmd::ShowHideMenu:
        // The menu and the bars are never both off: hiding the menu while the bars are off turns
        // the bars on first, so menu 1 and graph 0 become menu 0 and graph 1.
        if (s.menu && !s.graph) s.graph = 1;
        s.menu = !s.menu;
        break;
    case cmd::AnimateToolbars: s.animation = !s.animation; break;
    case cmd::ShowHideToolbars:
        // Mirrors ShowHideMenu: hiding the bars while the menu is off turns the menu on first.
        if (!s.menu && s.graph) s.menu = 1;
        s.graph = !s.graph;
        break;
    // Flips between 0 and 1, where 1 is the standard interface, as updateCommand's check shows.
    case cmd::StandardInterface: s.winInterface = s.winInterface == 1 ? 0 : 1; break;
    case cmd::ColorCorrection:
        if (std::optional<int> p = dialogs::colorCorrection(mFrame, s.percent)) {
            s.percent = *p;
            // Prepare reads the percent from the store, so it takes effect
            // now rather than at the next start.
            s.writeColorCorrection(*mStore);
        }
        return true;
    // Returns without applyInterfaceMode, since autosave changes nothing on screen.
    case cmd::Autosave: s.autosave = !s.autosave; return true;
    case cmd::Help:
    case cmd::AppAbout:
        messageBox(QStringLiteral("Pigmenta 2.0\n\nTurns a photograph or drawing into a numbered "
                                  "painting pattern.\n\n1. Load a picture (Start your work).\n"
                                  "2. Edit it if you like (Edit your picture).\n3. Choose colors, "
                                  "size and type (Settings).\n4. Prepare and touch up the pattern "
                                  "(Edit painting pattern).\n5. Save, print and share."),
                   0x40);
        return true;
    default: return false;
    }
    if (mFrame) mFrame->applyInterfaceMode();
    return true;
}

std::optional<CommandState> CPatternApp::updateCommand(int id) const
{
    // Unknown ids give nullopt so other handlers in the chain decide. The menu, animation and
    // toolbar toggles are enabled only in the graphical interface; the toggles show their setting
    // as checked.
    const AppSettings& s = mSettings;
    const bool graphical = !s.standardInterface();
    switch (id) {
    case cmd::FileNew:
    case cmd::FileOpen:
    case cmd::AppExit:
    case cmd::Options:
    case cmd::ColorCorrection:
    case cmd::Help:
    case cmd::AppAbout:
        return CommandState{true, false};
    case cmd::ShowHideMenu: return CommandState{graphical, s.menu != 0};
    case cmd::AnimateToolbars: return CommandState{graphical, s.animation != 0};
    case cmd::ShowHideToolbars: return CommandState{graphical, s.graph != 0};
    case cmd::StandardInterface: return CommandState{true, s.winInterface == 1};
    case cmd::Autosave: return CommandState{true, s.autosave != 0};
    default: return std::nullopt;
    }
}

} // namespace pigmenta
