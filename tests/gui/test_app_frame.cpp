// The desktop program as a user meets it: start-up with fresh settings, both
// interface modes, commands from menus and bars, Prepare with progress,
// projects opened from the command line and by dropping. Settings, folders
// and projects live in a temporary folder.
#include "acquire/image_file.h"
#include "acquire/picture_transfer.h"
#include "app/app_commands.h"
#include "app/command_table.h"
#include "app/dialogs/dialog_parts.h"
#include "app/dialogs/general_options_dialog.h"
#include "app/dialogs/pattern_size_dialog.h"
#include "app/dialogs/rotate_dialog.h"
#include "app/frame_windows.h"
#include "app/main_frame.h"
#include "app/pattern_app.h"
#include "app/progress_window.h"
#include "app_run.h"
#include "temp_dir.h"
#include "test_dialogs_driver.h"
#include "ui/skin_bar.h"
#include "ui/skin_layout.h"
#include "ui/skinned_buttons.h"
#include "ui/skinned_message_box.h"
#include "view/tessel20_view.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace pigmenta;
using pigmenta::test::ProgramRun;
using pigmenta::test::q;
using pigmenta::test::TempDir;

namespace {

WA samplePicture(int w = 320, int h = 200)
{
    QImage img(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixelColor(x, y, QColor(x * 255 / w, y * 255 / h, (x < w / 2) ? 40 : 220));
    return fromQImage(img);
}

// cat.mop of a sample picture, saved by one run of the program; with the
// pattern made when `prepared`.
std::string savedProject(const TempDir& dir, bool prepared)
{
    const std::string project = dir.file("cat.mop");
    ProgramRun run(dir);
    EXPECT_TRUE(run.start());
    EXPECT_TRUE(run.doc().ReplacePicture(samplePicture(), ORIGIN_FILE, dir.file("cat.png")));
    if (prepared) run.doc().OnCommand(cmd::Prepare);
    EXPECT_EQ(run.doc().hasConverted(), prepared);
    std::string error;
    EXPECT_TRUE(run.doc().OnSaveDocument(project, &error)) << error;
    return project;
}

} // namespace

TEST(AppStart, FirstStartAsksForTheInterfaceAndWritesTheSettingsAtExit)
{
    TempDir dir;
    {
        ProgramRun run(dir, 0, false, true);
        ASSERT_TRUE(run.start());
        EXPECT_EQ(run.interfaceAsked, 1);
        EXPECT_TRUE(run.app->splashShown());
        EXPECT_TRUE(run.app->wizardSent());
        EXPECT_EQ(run.app->settings().projects, dir.path() + "/Projects");
        EXPECT_TRUE(QFile::exists(q(dir.path() + "/Projects")));
        EXPECT_EQ(run.frame().currentToolSet(), 2); // "Start your work"
    }
    QSettings ini(q(dir.file("settings.ini")), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("INTERFACE/WININTERFACE")).toInt(), 0);
    EXPECT_EQ(ini.value(QStringLiteral("INTERFACE/MENU")).toInt(), 1);
    EXPECT_EQ(ini.value(QStringLiteral("PRINT/MARKEACH")).toInt(), 10);
    EXPECT_EQ(ini.value(QStringLiteral("PATHS/PROJECTS")).toString(), q(dir.path() + "/Projects"));

    // The second start does not ask again.
    ProgramRun again(dir, std::nullopt);
    ASSERT_TRUE(again.start());
    EXPECT_EQ(again.interfaceAsked, 0);
}

TEST(AppStart, CancellingTheInterfaceChoiceEndsTheStart)
{
    TempDir dir;
    ProgramRun run(dir, std::nullopt);
    EXPECT_FALSE(run.start());
    EXPECT_EQ(run.interfaceAsked, 1);
}

TEST(AppStart, AProjectOnTheCommandLineOpensWithoutSplashOrWizard)
{
    TempDir dir;
    const std::string project = savedProject(dir, false);
    ProgramRun run(dir, std::nullopt, false, true);
    ASSERT_TRUE(run.start({q(project)}));
    EXPECT_FALSE(run.app->splashShown());
    EXPECT_FALSE(run.app->wizardSent());
    EXPECT_EQ(run.doc().pathName(), project);
    EXPECT_TRUE(run.doc().hasInitial());
    EXPECT_TRUE(run.frame().action(cmd::ZoomIn)->isEnabled());

    // A project that cannot be opened ends the start with a message.
    ProgramRun bad(dir, std::nullopt);
    EXPECT_FALSE(bad.start({q(dir.file("missing.mop"))}));
    ASSERT_EQ(bad.messages.size(), 1u);
    EXPECT_TRUE(bad.messages[0].contains(QStringLiteral("missing.mop"))); // names the file
}

// A prepared project given on the command line shows its pattern, and the
// stage bar marks that stage rather than "Start your work".
TEST(AppStart, APreparedProjectFromTheCommandLineMarksItsStage)
{
    TempDir dir;
    const std::string project = savedProject(dir, true);
    ProgramRun run(dir, std::nullopt);
    ASSERT_TRUE(run.start({q(project)}));
    EXPECT_EQ(run.frame().currentToolSet(), 5); // "Make your pattern"
}

// A pasted picture exists nowhere else: closing the window asks first, and
// Cancel keeps it.
TEST(AppFrame, ClosingWithAPastedPictureAsks)
{
    TempDir dir;
    ProgramRun run(dir);
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.doc().ReplacePicture(samplePicture(), ORIGIN_CLIPBOARD, std::string()));
    run.messages.clear();
    run.answer = 2; // Cancel
    EXPECT_FALSE(run.frame().close());
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_TRUE(run.messages[0].startsWith(QStringLiteral("Save changes to ")));
    EXPECT_TRUE(run.doc().hasInitial());
    run.answer = 7; // No: the test's own end closes without asking again
    run.doc().setModified(false);
}

TEST(AppFrame, BothInterfaceModesShowTheirOwnBars)
{
    TempDir dir;
    ProgramRun run(dir, 0);
    ASSERT_TRUE(run.start());
    CMainFrame& f = run.frame();
    struct Case {
        int winInterface, menu, graph;
        bool menuBar, stageBar, mainToolBar, statusBar;
    };
    const Case cases[] = {
        {0, 1, 1, true, true, false, true},   {0, 0, 1, false, true, false, true},
        {0, 1, 0, true, false, false, false}, // only the menu and the picture
        {1, 0, 1, true, false, true, true},   // the standard interface always has its menu
        {1, 1, 0, true, false, true, true},
    };
    for (const Case& c : cases) {
        run.app->settings().winInterface = c.winInterface;
        run.app->settings().menu = c.menu;
        run.app->settings().graph = c.graph;
        f.applyInterfaceMode();
        EXPECT_EQ(f.menuBar()->isVisibleTo(&f), c.menuBar) << c.winInterface << c.menu << c.graph;
        EXPECT_EQ(f.stageBar()->isVisibleTo(&f), c.stageBar) << c.winInterface << c.menu << c.graph;
        EXPECT_EQ(f.taskBar()->isVisibleTo(&f), c.stageBar);
        EXPECT_EQ(f.mainToolBar()->isVisibleTo(&f), c.mainToolBar);
        EXPECT_EQ(f.brushToolBar()->isVisibleTo(&f), c.mainToolBar);
        EXPECT_EQ(f.statusBar()->isVisibleTo(&f), c.statusBar);
    }
}

TEST(AppFrame, MenuAndToolbarTogglesNeverLeaveBothOff)
{
    TempDir dir;
    ProgramRun run(dir, 0);
    ASSERT_TRUE(run.start());
    AppSettings& s = run.app->settings();
    run.frame().runCommand(cmd::ShowHideToolbars); // graph off, menu stays on
    EXPECT_EQ(s.graph, 0);
    EXPECT_EQ(s.menu, 1);
    run.frame().runCommand(cmd::ShowHideMenu); // menu off while the bars are off: bars back on
    EXPECT_EQ(s.menu, 0);
    EXPECT_EQ(s.graph, 1);
    EXPECT_FALSE(run.frame().menuBar()->isVisibleTo(&run.frame()));

    // The standard interface shows the menu even with MENU off, and the
    // graphical toggles are disabled there.
    run.frame().runCommand(cmd::StandardInterface);
    EXPECT_EQ(s.winInterface, 1);
    EXPECT_TRUE(run.frame().menuBar()->isVisibleTo(&run.frame()));
    EXPECT_FALSE(run.frame().action(cmd::ShowHideMenu)->isEnabled());
    EXPECT_TRUE(run.frame().action(cmd::StandardInterface)->isChecked());
}

TEST(AppFrame, SelectStageDoesNothingWithoutTheGraphicBars)
{
    TempDir dir;
    ProgramRun run(dir, 0);
    ASSERT_TRUE(run.start());
    run.app->settings().graph = 0;
    run.frame().applyInterfaceMode();
    const int before = run.frame().currentToolSet();
    ASSERT_TRUE(run.doc().ReplacePicture(samplePicture(), ORIGIN_CLIPBOARD, ""));
    EXPECT_EQ(run.frame().currentToolSet(), before);
    EXPECT_FALSE(run.doc().isEditing());
}

TEST(AppFrame, CommandsFollowTheDocumentFromPictureToPattern)
{
    TempDir dir;
    ProgramRun run(dir, 1); // standard interface: menus and toolbars
    ASSERT_TRUE(run.start());
    CMainFrame& f = run.frame();
    for (int id : std::initializer_list<int>{cmd::Prepare, cmd::ZoomIn, cmd::ViewConverted, cmd::SavePatternAs})
        EXPECT_FALSE(f.action(id)->isEnabled()) << id;

    ASSERT_TRUE(run.doc().ReplacePicture(samplePicture(), ORIGIN_FILE, dir.file("p.png")));
    f.refreshCommandStates();
    EXPECT_TRUE(f.action(cmd::Prepare)->isEnabled());
    EXPECT_TRUE(f.action(cmd::ZoomIn)->isEnabled());
    EXPECT_FALSE(f.action(cmd::SavePatternAs)->isEnabled());

    // Prepare from the menu, with the progress window on the way.
    f.action(cmd::Prepare)->trigger();
    ASSERT_TRUE(run.doc().hasConverted());
    EXPECT_EQ(run.doc().stage(), 1);
    EXPECT_TRUE(f.action(cmd::SavePatternAs)->isEnabled());
    EXPECT_TRUE(f.action(cmd::ViewConverted)->isChecked());
    EXPECT_EQ(run.app->progress().window(), nullptr); // closed again

    f.action(cmd::ViewPattern)->trigger();
    EXPECT_EQ(run.doc().stage(), 2);
    EXPECT_TRUE(f.action(cmd::ViewPattern)->isChecked());
    EXPECT_FALSE(f.action(cmd::ViewConverted)->isChecked());

    // Preparing again while the pattern shows keeps the user's zoom; only
    // leaving the picture stage fits.
    f.action(cmd::ZoomIn)->trigger();
    const int zoom = f.view()->zoomNumerator();
    f.action(cmd::Prepare)->trigger(); // the "convert again?" question answers Yes
    ASSERT_TRUE(run.doc().hasConverted());
    EXPECT_EQ(run.doc().stage(), 2);
    EXPECT_EQ(f.view()->zoomNumerator(), zoom);
    f.action(cmd::Undo)->trigger();

    // Undo brings the picture stage back.
    f.action(cmd::Undo)->trigger();
    f.action(cmd::Undo)->trigger();
    EXPECT_FALSE(run.doc().hasConverted());
}

// Picture editing from a converted stage fits the picture to the view as it
// is once the picture toolbar has taken its room: no bar appears.
TEST(AppFrame, EditingFromThePatternFitsBelowThePictureToolbar)
{
    TempDir dir;
    ProgramRun run(dir, 1);
    ASSERT_TRUE(run.start());
    CMainFrame& f = run.frame();
    f.resize(900, 600);
    QCoreApplication::processEvents();
    ASSERT_TRUE(
        run.doc().ReplacePicture(samplePicture(1600, 1000), ORIGIN_FILE, dir.file("p.png")));
    f.refreshCommandStates();
    f.action(cmd::Prepare)->trigger();
    ASSERT_EQ(run.doc().stage(), 1);
    ASSERT_FALSE(f.pictureToolBar()->isVisibleTo(&f));
    f.action(cmd::StartEditing)->trigger();
    ASSERT_TRUE(f.pictureToolBar()->isVisibleTo(&f));
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.view()->verticalScrollBar()->isVisible());
    EXPECT_FALSE(f.view()->horizontalScrollBar()->isVisible());
}

// "Size of painting pattern" from the menu: more pages make the pattern
// again, larger, after the usual question; the sizes are stored at once,
// since Prepare reads them from the settings.
TEST(AppFrame, MorePagesMakeALargerPattern)
{
    TempDir dir;
    ProgramRun run(dir, 1);
    ASSERT_TRUE(run.start());
    CMainFrame& f = run.frame();
    ASSERT_TRUE(run.doc().ReplacePicture(samplePicture(400, 300), ORIGIN_FILE, dir.file("p.png")));
    run.app->settings().useCurrentPrinter = 0; // the same size on every machine
    run.app->settings().printerResolution = 0; // 150 DPI keeps the test quick
    run.app->settings().writePatternSize(run.app->store());
    f.refreshCommandStates();
    f.action(cmd::Prepare)->trigger();
    ASSERT_TRUE(run.doc().hasConverted());
    const int before = run.doc().convertedPicture().width();

    test::onModal<dialogs::PatternSizeDialog>([](dialogs::PatternSizeDialog* d) {
        d->findChild<QComboBox*>(QStringLiteral("pages"))->setCurrentIndex(1); // 2x2
        test::clickButton(d, QDialogButtonBox::Ok);
    });
    run.messages.clear();
    f.action(cmd::PatternSize)->trigger();
    EXPECT_EQ(run.messages.size(), 1u); // "Your work will be reconverted!..."
    EXPECT_EQ(run.app->settings().numPages, 1);
    EXPECT_EQ(run.app->store().getInt("SETTINGS", "NUMPAGES", 0), 1);
    ASSERT_TRUE(run.doc().hasConverted());
    EXPECT_NEAR(run.doc().convertedPicture().width(), 2 * before, 2);

    // Cancel changes nothing and makes nothing.
    test::onModal<dialogs::PatternSizeDialog>([](dialogs::PatternSizeDialog* d) {
        d->findChild<QComboBox*>(QStringLiteral("pages"))->setCurrentIndex(2);
        test::clickButton(d, QDialogButtonBox::Cancel);
    });
    run.messages.clear();
    f.action(cmd::PatternSize)->trigger();
    EXPECT_TRUE(run.messages.empty());
    EXPECT_EQ(run.app->settings().numPages, 1);
}

TEST(AppFrame, StageButtonsDriveTheDocumentInTheGraphicalInterface)
{
    TempDir dir;
    ProgramRun run(dir, 0);
    ASSERT_TRUE(run.start());
    CMainFrame& f = run.frame();
    EXPECT_EQ(f.stageBar()->buttonIds().size(), 5u);
    ASSERT_TRUE(run.doc().ReplacePicture(samplePicture(), ORIGIN_FILE, dir.file("p.png")));
    // A picture from a file in the graphical interface leads to "Edit your picture".
    EXPECT_EQ(f.currentToolSet(), 3);
    EXPECT_TRUE(run.doc().isEditing());

    EXPECT_EQ(f.stageBar()->marked(), cmd::StagePicture);
    f.runCommand(cmd::StageSettings);
    EXPECT_EQ(f.currentToolSet(), 4);
    EXPECT_EQ(f.stageBar()->marked(), cmd::StageSettings);
    EXPECT_FALSE(run.doc().isEditing());

    f.runCommand(cmd::StagePattern); // makes the pattern when there is none
    EXPECT_EQ(f.currentToolSet(), 5);
    EXPECT_TRUE(run.doc().hasConverted());

    f.runCommand(cmd::StageFinish);
    EXPECT_EQ(f.currentToolSet(), 6);
    const std::vector<int> finish = f.taskBar()->buttonIds();
    EXPECT_NE(std::find(finish.begin(), finish.end(), cmd::FileSave), finish.end());

    // A new picture while "Edit your picture" already shows: replacing the
    // picture ends editing, and the stage starts it again.
    f.runCommand(cmd::StagePicture);
    ASSERT_TRUE(run.doc().isEditing());
    run.doc().setModified(false);
    ASSERT_TRUE(run.doc().ReplacePicture(samplePicture(40, 30), ORIGIN_FILE, dir.file("q.png")));
    EXPECT_EQ(f.currentToolSet(), 3);
    EXPECT_TRUE(run.doc().isEditing());
    EXPECT_TRUE(f.action(cmd::RotateLeft90)->isEnabled());
}

TEST(AppFrame, ADroppedProjectOpensAndADroppedPictureDoesNot)
{
    TempDir dir;
    const std::string project = dir.file("dropped.mop");
    ProgramRun run(dir, 1);
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.doc().ReplacePicture(samplePicture(), ORIGIN_FILE, dir.file("p.png")));
    std::string error;
    ASSERT_TRUE(run.doc().OnSaveDocument(project, &error)) << error;
    run.doc().OnNewDocument();
    ASSERT_FALSE(run.doc().hasInitial());

    QImage(8, 8, QImage::Format_RGB888).save(q(dir.file("p.png")));
    QMimeData picture;
    picture.setUrls({QUrl::fromLocalFile(q(dir.file("p.png")))});
    EXPECT_FALSE(CMainFrame::acceptsDrop(&picture));
    run.frame().openDropped(picture.urls());
    EXPECT_FALSE(run.doc().hasInitial());

    QMimeData both;
    both.setUrls({QUrl::fromLocalFile(q(dir.file("p.png"))), QUrl::fromLocalFile(q(project))});
    EXPECT_TRUE(CMainFrame::acceptsDrop(&both));
    run.frame().openDropped(both.urls());
    EXPECT_EQ(run.doc().pathName(), project);
    EXPECT_TRUE(run.doc().hasInitial());
    EXPECT_TRUE(run.messages.empty());
}

TEST(ProgressStep, EscapeCancelsWhileAPercentageShows)
{
    QWidget main;
    ProgressStep progress(&main);
    progress.begin(1);
    progress.nextPass();
    ASSERT_NE(progress.window(), nullptr);
    EXPECT_FALSE(progress.step(10, 100)); // first step: nothing to cancel yet
    EXPECT_EQ(progress.window()->text(), QStringLiteral("Processed: 9%"));
    EXPECT_TRUE(progress.window()->cancelLineVisible());

    // Other keys and clicks are swallowed; a released Escape cancels.
    QApplication::postEvent(&main, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
    EXPECT_FALSE(progress.step(20, 100));
    QApplication::postEvent(&main, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
    EXPECT_TRUE(progress.step(30, 100));
    EXPECT_EQ(progress.window(), nullptr);
}

// While the work runs the window cannot be closed: its save question could
// not be answered while input is held back, and closing would pull the
// project from under the work.
TEST(ProgressStep, TheWindowCannotBeClosedWhileTheWorkRuns)
{
    QWidget main;
    main.show();
    ProgressStep progress(&main);
    progress.begin(1);
    progress.nextPass();
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(main.isVisible());
    progress.end();
    EXPECT_TRUE(main.close());
    EXPECT_FALSE(main.isVisible());
}

// An operation ended by an exception leaves nothing behind: no window, no
// swallowed input, no wait cursor.
TEST(ProgressStep, AnAbandonedOperationLeavesNothingBehind)
{
    QWidget main;
    main.show();
    ProgressStep progress(&main);
    progress.beginBusy();
    progress.begin(2);
    progress.nextPass();
    progress.step(1, 10);
    ASSERT_NE(progress.window(), nullptr);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    progress.abandon();
    EXPECT_EQ(progress.window(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(main.close());
    progress.begin(1); // the next operation opens its window again
    EXPECT_NE(progress.window(), nullptr);
    progress.end();
}

// An operation that ends its progress twice (once in its failure path, once
// after it) keeps the wait cursor its caller holds until the caller ends it.
TEST(ProgressStep, ASecondEndLeavesTheCallersWaitCursor)
{
    QWidget main;
    ProgressStep progress(&main);
    progress.beginBusy(); // the caller's
    progress.begin(3);
    progress.end();
    progress.end();
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    progress.endBusy();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    progress.begin(0); // a plain wait, ended once
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    progress.end();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(ProgressStep, TheLastStretchCannotBeCancelled)
{
    QWidget main;
    ProgressStep progress(&main);
    progress.begin(1);
    progress.nextPass();
    progress.step(100, 100);
    ASSERT_NE(progress.window(), nullptr);
    EXPECT_EQ(progress.window()->text(), QStringLiteral("Generating template"));
    EXPECT_FALSE(progress.window()->cancelLineVisible());
    QApplication::postEvent(&main, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
    EXPECT_FALSE(progress.step(100, 100));
    progress.end();
    EXPECT_EQ(progress.window(), nullptr);
}

TEST(AppStart, ExportFoldersChosenDuringTheRunAreStoredAtExit)
{
    TempDir dir;
    const std::string elsewhere = dir.file("exports");
    std::filesystem::create_directories(elsewhere);
    {
        ProgramRun run(dir, 1);
        ASSERT_TRUE(run.start());
        ASSERT_TRUE(run.doc().ReplacePicture(samplePicture(), ORIGIN_FILE, dir.file("p.png")));
        run.frame().runCommand(cmd::Prepare);
        ASSERT_TRUE(run.doc().hasConverted());
        run.frame().transfer().setSaveChooser(
            [&](QWidget*, const QString&, const QString&) { return q(elsewhere + "/pattern.png"); });
        run.frame().runCommand(cmd::SavePatternAs);
        EXPECT_TRUE(QFile::exists(q(elsewhere + "/pattern.png")));
    }
    QSettings ini(q(dir.file("settings.ini")), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("PATHS/PATTERNS")).toString(), q(elsewhere));
    EXPECT_EQ(ini.value(QStringLiteral("PATHS/CONVERTED")).toString(), q(dir.path() + "/Projects/"));
}

// The road a new user takes: a photo from disk, Prepare, the pattern, both
// interface modes. With PIGMENTA_SHOTS set to a folder, each step leaves a
// screenshot there for a person to look at.
TEST(AppWalkthrough, PhotoToPatternInBothModes)
{
    TempDir dir;
    const QString shots = qEnvironmentVariable("PIGMENTA_SHOTS");
    ProgramRun run(dir, 0);
    ASSERT_TRUE(run.start());
    CMainFrame& f = run.frame();
    f.resize(1280, 800);
    const auto shot = [&](const char* name) {
        f.taskBar()->finishAnimation();
        f.stageBar()->finishAnimation();
        if (!shots.isEmpty()) f.grab().save(shots + QLatin1Char('/') + QLatin1String(name));
    };
    shot("1-start.png");

    const QString photo = QStringLiteral(PIGMENTA_SAMPLES_DIR "/coffee.png");
    f.transfer().setOpenChooser([&](QWidget*, const QString&) { return photo; });
    f.runCommand(cmd::LoadPicture);
    ASSERT_TRUE(run.doc().hasInitial());
    EXPECT_EQ(run.doc().originPath(), photo.toStdString());
    EXPECT_EQ(f.currentToolSet(), 3); // "Edit your picture"
    shot("2-picture.png");

    f.runCommand(cmd::StagePattern);
    ASSERT_TRUE(run.doc().hasConverted());
    f.runCommand(cmd::ViewPattern);
    EXPECT_EQ(run.doc().stage(), 2);
    shot("3-pattern.png");
    f.runCommand(cmd::ActualSize);
    EXPECT_EQ(f.view()->zoomNumerator(), 1000);
    shot("4-pattern-actual-size.png");

    if (!shots.isEmpty()) {
        dialogs::GeneralOptionsDialog options({true, true, true, false}, {}, &f);
        options.show();
        options.grab().save(shots + QStringLiteral("/4b-options-graphical.png"));
        CSkinMessageBox box(&f, QStringLiteral("Your work will be reconverted!\nAll edits will be lost!\nContinue?"), 0x24);
        box.show();
        box.grab().save(shots + QStringLiteral("/4c-message-graphical.png"));
    }

    f.runCommand(cmd::StandardInterface);
    EXPECT_TRUE(f.mainToolBar()->isVisibleTo(&f));
    shot("5-standard.png");
}

// Every button of every skinned set, and every command with a menu entry,
// has one entry in the command table: a text, a status prompt, and a route.
TEST(CommandTable, EveryBarButtonHasItsTextAndPrompt)
{
    std::set<int> seen;
    for (const CommandInfo& c : commandTable()) {
        EXPECT_TRUE(seen.insert(c.id).second) << "twice: " << c.id;
        EXPECT_NE(std::string(c.text), "") << c.id;
        EXPECT_NE(std::string(c.prompt), "") << c.id;
    }
    for (int set : {1, 2, 3, 4, 5, 6, 9, 10}) {
        for (const skin::SkinItem& item : skin::skinSet(set)) {
            EXPECT_NE(findCommand(item.commandId), nullptr) << "set " << set << " id " << item.commandId;
        }
    }
    // The texts the program has always shown stand exactly.
    EXPECT_STREQ(findCommand(cmd::PastePicture)->prompt, "Paste picture frome clipboard");
    EXPECT_STREQ(findCommand(cmd::PastePicture)->shortcut, "Ctrl+P");
    EXPECT_STREQ(findCommand(cmd::Prepare)->prompt, "Create drawing pattern");
    EXPECT_STREQ(findCommand(cmd::SelectNone)->shortcut, "Ctrl+R");
}

// In the graphical interface the status bar follows the mouse: a bar
// button's prompt over the button, nothing over the picture.
TEST(AppFrame, GraphicalStatusBarFollowsTheMouse)
{
    TempDir dir;
    ProgramRun run(dir, 0);
    ASSERT_TRUE(run.start());
    CMainFrame& f = run.frame();
    f.taskBar()->finishAnimation();
    QWidget* load = f.taskBar()->button(cmd::LoadPicture);
    ASSERT_NE(load, nullptr);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(load, &enter);
    EXPECT_EQ(f.statusBar()->currentMessage(), QStringLiteral("Load picture from disk"));
    QApplication::sendEvent(f.view()->viewport(), &enter);
    EXPECT_EQ(f.statusBar()->currentMessage(), QString());

    // Leaving a button for the bar's background, or the window, shows the
    // idle text rather than keeping the button's prompt.
    QApplication::sendEvent(load, &enter);
    f.show();
    QCursor::setPos(f.taskBar()->mapToGlobal(QPoint(f.taskBar()->width() - 5, 5)));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(load, &leave);
    EXPECT_EQ(f.statusBar()->currentMessage(), QStringLiteral("Ready"));
    EXPECT_EQ(f.promptFor(nullptr), QStringLiteral("Ready"));
}

// Escape during Prepare, as a user presses it: the key waits in the queue
// until the progress window offers cancelling, then the project rolls back.
TEST(AppFrame, EscapeDuringPrepareRollsTheProjectBack)
{
    TempDir dir;
    ProgramRun run(dir, 1);
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.doc().ReplacePicture(samplePicture(1600, 1200), ORIGIN_FILE, dir.file("p.png")));
    run.frame().refreshCommandStates();
    ASSERT_TRUE(run.frame().action(cmd::Prepare)->isEnabled());

    QApplication::postEvent(&run.frame(),
                            new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
    run.frame().action(cmd::Prepare)->trigger();
    EXPECT_FALSE(run.doc().hasConverted());
    EXPECT_EQ(run.doc().stage(), 0);
    EXPECT_EQ(run.app->progress().window(), nullptr);

    // Without Escape the same command goes through.
    run.frame().action(cmd::Prepare)->trigger();
    EXPECT_TRUE(run.doc().hasConverted());
}

// The graphical interface's dialogs carry its own skinned OK and Cancel; the
// standard interface keeps the platform's.
TEST(AppFrame, DialogButtonsFollowTheInterface)
{
    TempDir dir;
    ProgramRun run(dir, 0);
    ASSERT_TRUE(run.start());
    for (int standard : {0, 1}) {
        run.app->settings().winInterface = standard;
        run.frame().applyInterfaceMode();
        QDialog dialog;
        QDialogButtonBox* box = dialogs::okCancelButtons(&dialog);
        const QList<QAbstractButton*> buttons = box->buttons();
        ASSERT_EQ(buttons.size(), 2);
        for (QAbstractButton* b : buttons)
            EXPECT_EQ(qobject_cast<CDlgButton*>(b) != nullptr, standard == 0) << standard;
        // Either way OK accepts.
        QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        for (QAbstractButton* b : buttons)
            if (box->buttonRole(b) == QDialogButtonBox::AcceptRole) b->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);

        // General options keeps its Apply logic with either kind of button.
        int applied = 0;
        dialogs::GeneralOptionsDialog options({true, true, true, false},
                                              [&](const dialogs::GeneralOptions&) { ++applied; });
        const QList<QCheckBox*> boxes = options.findChildren<QCheckBox*>();
        ASSERT_EQ(boxes.size(), 4);
        EXPECT_EQ(qobject_cast<CDlgCheckBtn*>(boxes[0]) != nullptr, standard == 0);
        EXPECT_FALSE(options.applyEnabled());
        boxes.back()->click();
        EXPECT_TRUE(options.applyEnabled());
        QPushButton* apply = options.findChild<QPushButton*>(QStringLiteral("apply"));
        ASSERT_NE(apply, nullptr);
        apply->click();
        EXPECT_EQ(applied, 1);
        EXPECT_FALSE(options.applyEnabled());

        // A choice keeps exactly one button checked, whichever kind it is.
        dialogs::RotateDialog rotate;
        auto* right = rotate.findChild<QRadioButton*>(QStringLiteral("right"));
        auto* left = rotate.findChild<QRadioButton*>(QStringLiteral("left"));
        ASSERT_TRUE(right && left);
        EXPECT_EQ(qobject_cast<CDlgRadioBtn*>(left) != nullptr, standard == 0);
        EXPECT_TRUE(right->isChecked());
        left->click();
        EXPECT_TRUE(left->isChecked());
        EXPECT_FALSE(right->isChecked());
        EXPECT_FALSE(rotate.choice().right);
        right->click();
        right->click(); // a second click on the checked one keeps it checked
        EXPECT_TRUE(right->isChecked());
        EXPECT_FALSE(left->isChecked());
        EXPECT_TRUE(rotate.choice().right);

        // Messages from inside a dialog use the interface's message box.
        bool skinnedBox = false;
        test::onModal<QDialog>([&skinnedBox](QDialog* box) {
            skinnedBox = qobject_cast<CSkinMessageBox*>(box) != nullptr;
            box->reject();
        });
        dialogs::warnInDialog(&dialog, QStringLiteral("Please enter an integer between 2 and 256."));
        EXPECT_EQ(skinnedBox, standard == 0);

        // A choice set by the dialog's code shows one check mark too.
        dialogs::PatternSizeDialog custom({0, 0, 3, 1, 2}, true);
        EXPECT_TRUE(custom.findChild<QRadioButton*>(QStringLiteral("customPrinter"))->isChecked());
        EXPECT_FALSE(custom.findChild<QRadioButton*>(QStringLiteral("defaultPrinter"))->isChecked());
        EXPECT_FALSE(custom.findChild<QRadioButton*>(QStringLiteral("portrait"))->isChecked());

        // Two choices in one dialog keep their own check marks.
        dialogs::PatternSizeDialog size({0, 1, 3, 1, 2}, true);
        size.findChild<QRadioButton*>(QStringLiteral("customPrinter"))->click();
        EXPECT_TRUE(size.findChild<QRadioButton*>(QStringLiteral("landscape"))->isChecked());
        EXPECT_FALSE(size.findChild<QRadioButton*>(QStringLiteral("defaultPrinter"))->isChecked());
        EXPECT_EQ(size.settings(), (dialogs::PatternSizeSettings{0, 0, 3, 1, 2}));
    }
}

TEST(AppFrame, ASavedProjectJoinsTheRecentList)
{
    TempDir dir;
    const std::string project = dir.file("kept.mop");
    ProgramRun run(dir, 1);
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.doc().ReplacePicture(samplePicture(), ORIGIN_FILE, dir.file("p.png")));
    std::string error;
    ASSERT_TRUE(run.doc().OnSaveDocument(project, &error)) << error;
    EXPECT_TRUE(run.app->recentFiles().isEmpty());
    run.doc().setModified();
    run.frame().runCommand(cmd::FileSave);
    EXPECT_FALSE(run.doc().isModified());
    ASSERT_FALSE(run.app->recentFiles().isEmpty());
    EXPECT_EQ(run.app->recentFiles().front(), q(project));
}

TEST(AppFrame, SelectRegionWindowTakesTheViewsGesturesUntilADrawingToolIsChosen)
{
    TempDir dir;
    ProgramRun run(dir, 1);
    ASSERT_TRUE(run.start());
    CMainFrame& f = run.frame();
    EXPECT_FALSE(f.action(cmd::SelectRegion)->isEnabled());
    ASSERT_TRUE(run.doc().ReplacePicture(samplePicture(), ORIGIN_FILE, dir.file("p.png")));
    f.refreshCommandStates();
    f.action(cmd::Prepare)->trigger();
    ASSERT_TRUE(run.doc().hasConverted());
    f.refreshCommandStates();
    ASSERT_TRUE(f.action(cmd::SelectRegion)->isEnabled());

    f.action(cmd::SelectRegion)->trigger();
    ASSERT_TRUE(f.windows().regionWindowShown());
    EXPECT_TRUE(f.action(cmd::SelectRegion)->isChecked());
    CTessel20View* view = f.view();
    ASSERT_NE(view->regionSelector(), nullptr);
    const QPoint a = view->imageToWindow(QRect(10, 10, 1, 1)).center();
    const QPoint b = view->imageToWindow(QRect(60, 40, 1, 1)).center();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, a);
    QTest::mouseMove(view->viewport(), b);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, b);
    ASSERT_NE(run.doc().selection(), nullptr);
    EXPECT_TRUE(run.doc().selection()->contains(30, 20));
    f.refreshCommandStates(); // as when a menu opens
    EXPECT_TRUE(f.action(cmd::FillSelection)->isEnabled());

    f.action(cmd::Pen)->trigger();
    EXPECT_FALSE(f.windows().regionWindowShown());
    EXPECT_EQ(view->regionSelector(), nullptr);
}

TEST(AppFrame, NavigatorCommandTogglesTheWindowAndKeepsItsPlace)
{
    TempDir dir;
    ProgramRun run(dir, 1);
    ASSERT_TRUE(run.start());
    CMainFrame& f = run.frame();
    ASSERT_TRUE(run.doc().ReplacePicture(samplePicture(), ORIGIN_FILE, dir.file("p.png")));
    f.refreshCommandStates();
    if (f.windows().navigatorShown()) f.action(cmd::Navigator)->trigger(); // shown as last time
    EXPECT_FALSE(f.windows().navigatorShown());
    EXPECT_FALSE(f.action(cmd::Navigator)->isChecked());

    f.action(cmd::Navigator)->trigger();
    ASSERT_TRUE(f.windows().navigatorShown());
    EXPECT_TRUE(f.action(cmd::Navigator)->isChecked());
    f.windows().navigator()->move(123, 77);
    const QPoint placed = f.windows().navigator()->pos();
    f.action(cmd::Navigator)->trigger();
    EXPECT_FALSE(f.windows().navigatorShown());
    EXPECT_EQ(run.app->store().getInt("NAVIGATORPAL", "POSX", -1), placed.x());
    f.action(cmd::Navigator)->trigger();
    EXPECT_EQ(f.windows().navigator()->pos(), placed);
}

TEST(AppFrame, InsertPictureReadsTheChosenFileIntoTheSelectionOrSaysWhyNot)
{
    TempDir dir;
    ProgramRun run(dir, 1);
    ASSERT_TRUE(run.start());
    CMainFrame& f = run.frame();
    ASSERT_TRUE(run.doc().ReplacePicture(samplePicture(), ORIGIN_FILE, dir.file("p.png")));
    f.refreshCommandStates();
    f.action(cmd::Prepare)->trigger();
    ASSERT_TRUE(run.doc().hasConverted());
    run.doc().setSelection(CreateRectFrg(Rect{10, 10, 50, 40}));
    std::vector<QString> errors;
    QString chosen;
    f.transfer().setErrorSink([&](const QString& m) { errors.push_back(m); });
    f.transfer().setOpenChooser([&](QWidget*, const QString&) { return chosen; });

    // A file that only looks like a picture: the usual message, nothing changes.
    chosen = q(dir.file("broken.png"));
    {
        QFile out(chosen);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("\x89PNG not really");
    }
    const WA pattern = run.doc().paintingPattern();
    const int steps = run.doc().projectHistory().undoStack().size();
    f.refreshCommandStates();
    f.action(cmd::InsertPicture)->trigger();
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(run.doc().projectHistory().undoStack().size(), steps);
    EXPECT_TRUE(run.doc().paintingPattern().sharesPixelsWith(pattern));

    // A real picture in the colour of a paint: the selection takes that paint.
    const CFlossColor& paint = run.doc().params().colors().at(1);
    QImage solid(30, 30, QImage::Format_RGB888);
    solid.fill(QColor(paint.red, paint.green, paint.blue));
    chosen = q(dir.file("solid.png"));
    ASSERT_TRUE(solid.save(chosen));
    f.action(cmd::InsertPicture)->trigger();
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(run.doc().projectHistory().undoStack().size(), steps + 1);
    const WA& index = run.doc().indexMap();
    EXPECT_EQ(index.row(30)[30], 1);
}
