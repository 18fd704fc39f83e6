// Autosave in the running program: the interval runs on the program's own
// clock, which the test moves; the check runs where the event loop goes idle.
#include "acquire/image_file.h"
#include "app/app_commands.h"
#include "app/autosave.h"
#include "app_run.h"
#include "temp_dir.h"

#include <QAction>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTimer>

#include <gtest/gtest.h>

using namespace pigmenta;
using pigmenta::test::ProgramRun;
using pigmenta::test::q;
using pigmenta::test::TempDir;

namespace {

WA picture()
{
    QImage img(64, 48, QImage::Format_RGB888);
    img.fill(Qt::darkYellow);
    return fromQImage(img);
}

// Lets the event loop reach its idle point once.
void idleOnce()
{
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

TEST(Autosave, SavesAModifiedTitledProjectWhenTheIntervalHasRunOut)
{
    TempDir dir;
    ProgramRun run(dir);
    run.preset(QStringLiteral("AUTOSAVE/AUTOSAVE"), 1);
    ASSERT_TRUE(run.start());
    const std::string project = dir.file("kept.mop");
    ASSERT_TRUE(run.doc().ReplacePicture(picture(), ORIGIN_FILE, ""));
    ASSERT_TRUE(run.doc().OnSaveDocument(project));
    ASSERT_TRUE(QFile::remove(q(project)));
    run.doc().setModified(true);
    AutosaveIdle& autosave = *run.app->autosave();
    EXPECT_EQ(autosave.intervalMs(), 5 * 60 * 1000);
    QSignalSpy status(run.frame().statusBar(), &QStatusBar::messageChanged);

    // One millisecond short of five minutes: still waiting.
    run.now += autosave.intervalMs() - 1;
    idleOnce();
    EXPECT_TRUE(run.doc().isModified());
    EXPECT_FALSE(QFile::exists(q(project)));

    run.now += 1;
    idleOnce();
    EXPECT_FALSE(run.doc().isModified());
    EXPECT_TRUE(QFile::exists(q(project)));
    EXPECT_EQ(autosave.autosaveCount(), 1);
    bool announced = false;
    for (const QList<QVariant>& args : status)
        announced |= args.at(0).toString() == QStringLiteral("Autosave in progress");
    EXPECT_TRUE(announced);
    EXPECT_TRUE(run.messages.empty());

    // Unmodified: the next interval writes nothing.
    ASSERT_TRUE(QFile::remove(q(project)));
    run.now += autosave.intervalMs();
    idleOnce();
    EXPECT_EQ(autosave.autosaveCount(), 2);
    EXPECT_FALSE(QFile::exists(q(project)));
}

TEST(Autosave, OffDoesNothingAndTheCommandTicksItsMenuItem)
{
    TempDir dir;
    ProgramRun run(dir);
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.doc().ReplacePicture(picture(), ORIGIN_FILE, ""));
    ASSERT_TRUE(run.doc().OnSaveDocument(dir.file("p.mop")));
    run.doc().setModified(true);
    AutosaveIdle& autosave = *run.app->autosave();
    QAction* item = run.frame().action(cmd::Autosave);
    EXPECT_FALSE(item->isChecked());
    run.now += 3 * autosave.intervalMs();
    EXPECT_FALSE(autosave.idleCheck()); // no more idle time wanted
    EXPECT_TRUE(run.doc().isModified());

    // Switched on: the count did not restart, so the next idle point saves.
    run.frame().runCommand(cmd::Autosave);
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(run.app->settings().autosave, 1);
    idleOnce();
    EXPECT_FALSE(run.doc().isModified());
    run.frame().runCommand(cmd::Autosave);
    EXPECT_FALSE(item->isChecked());
}

// Inside a command or a modal window the check waits: a save must never
// land in the middle of something the user is doing.
TEST(Autosave, WaitsWhileACommandOrAModalWindowRuns)
{
    TempDir dir;
    ProgramRun run(dir);
    run.preset(QStringLiteral("AUTOSAVE/AUTOSAVE"), 1);
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.doc().ReplacePicture(picture(), ORIGIN_FILE, ""));
    ASSERT_TRUE(run.doc().OnSaveDocument(dir.file("p.mop")));
    run.doc().setModified(true);
    AutosaveIdle& autosave = *run.app->autosave();
    run.now += autosave.intervalMs();

    QDialog modal(&run.frame());
    modal.setModal(true);
    modal.show();
    EXPECT_TRUE(autosave.idleCheck()); // more idle time wanted: it will come
    EXPECT_TRUE(run.doc().isModified());
    modal.hide();
    idleOnce();
    EXPECT_FALSE(run.doc().isModified());
}
