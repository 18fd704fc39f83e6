// The wizard and the projects browser as a new user meets them: driven
// through their buttons, with real picture and project files and the
// scanner library's test backend.
#include "acquire/device_acquirer.h"
#include "acquire/image_file.h"
#include "acquire/picture_transfer.h"
#include "app/app_commands.h"
#include "app/dialogs/paintable_dialog.h"
#include "app/dialogs/pattern_type_dialog.h"
#include "app/wizard/projects_browser.h"
#include "app/wizard/wizard.h"
#include "app/wizard/wizard_dialogs.h"
#include "app_run.h"
#include "sane_test_backend.h"
#include "temp_dir.h"
#include "test_dialogs_driver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace pigmenta;
using pigmenta::test::ProgramRun;
using pigmenta::test::q;
using pigmenta::test::SaneTestBackend;
using pigmenta::test::TempDir;
using pigmenta::test::waitFor;

namespace {

// Fails the test at once if the button is missing or disabled, with the button's text in the
// message, so later steps never run against a dialog in the wrong state.
void click(QAbstractButton* b)
{
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isEnabled()) << b->text().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
}

// Builds a gradient picture: red rises with x and green with y (for w = 90, x = 45 gives 45*255/90
// = 127), and blue alternates 30/200 in a checkerboard. Width and height differ, so a rotation
// shows up as swapped sizes.
std::string writePhoto(const TempDir& dir, const std::string& name, int w, int h)
{
    QImage img(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixelColor(x, y, QColor(x * 255 / w, y * 255 / h, (x + y) % 2 ? 30 : 200));
    const std::string path = dir.file(name);
    img.save(q(path));
    return path;
}

// Reads settings.ini straight from disk, so callers must sync the store first; a key that was
// never written comes back as an invalid QVariant.
QVariant iniValue(const TempDir& dir, const char* key)
{
    QSettings ini(q(dir.file("settings.ini")), QSettings::IniFormat);
    return ini.value(QString::fromLatin1(key));
}

} // namespace

TEST(Wizard, OpensAtFirstStartWithItsBoxShowingWhatStartUpReads)
{
    TempDir dir;
    {
        // The inner block ends this run before the second one starts on the same directory, so the
        // second run reads what the first one wrote.
        ProgramRun run(dir, 0, true);
        ASSERT_TRUE(run.start());
        WizardStartDialog* start = run.app->wizard()->startDialog();
        ASSERT_NE(start, nullptr);
        EXPECT_TRUE(start->isVisible());
        EXPECT_EQ(start->windowTitle(), QStringLiteral("Pigmenta Wizard"));
        EXPECT_FALSE(start->lastProject->isEnabled());
        // The wizard shows at start, so the box does not claim otherwise.
        EXPECT_FALSE(start->dontShow->isChecked());
        run.app->store().sync();
        // Syncing first makes the file match the store, so a missing key means the start-up read
        // did not write it back.
        EXPECT_FALSE(iniValue(dir, "WIZARD/SHOWONSTART").isValid()); // not written until clicked
        pigmenta::test::clickBox(start->dontShow);
        run.app->store().sync();
        // Clicking the box stores 1 under this key, and the second run below then starts without
        // the wizard.
        EXPECT_EQ(iniValue(dir, "WIZARD/SHOWONSTART").toInt(), 1);
        click(start->closeWizard);
        // Closing the wizard clears the start dialog, so the accessor returns null.
        EXPECT_EQ(run.app->wizard()->startDialog(), nullptr);
    }

    // Switched off: the next start shows no wizard.
    ProgramRun again(dir, 0, true);
    ASSERT_TRUE(again.start());
    EXPECT_EQ(again.app->wizard()->startDialog(), nullptr);
}

// From "Open Picture From Disk" to Finish, in both interfaces: a pattern of
// the chosen number of colours and type.
TEST(Wizard, ThePictureChainEndsInAPattern)
{
    for (int standard : {0, 1}) {
        TempDir dir;
        const std::string photo = writePhoto(dir, "photo.png", 90, 60);
        ProgramRun run(dir, standard);
        ASSERT_TRUE(run.start());
        CWizard& wizard = *run.app->wizard();
        run.frame().runCommand(cmd::Wizard);
        ASSERT_NE(wizard.startDialog(), nullptr);
        // Replaces the file chooser with one that returns the photo path, so no file dialog blocks
        // the test.
        run.frame().transfer().setOpenChooser([&](QWidget*, const QString&) { return q(photo); });
        click(wizard.startDialog()->pictureFromDisk);
        EXPECT_EQ(wizard.startDialog(), nullptr);
        ASSERT_TRUE(run.doc().hasInitial());
        EXPECT_EQ(run.doc().originPath(), photo);
        EXPECT_TRUE(run.doc().isEditing());

        WizardStepDialog* adjust = wizard.stepDialog();
        ASSERT_NE(adjust, nullptr);
        EXPECT_EQ(adjust->windowTitle(), QStringLiteral("Adjust Image"));
        // Undo starts disabled because the picture has not been edited yet.
        EXPECT_FALSE(adjust->commandButton(cmd::Undo)->isEnabled());
        click(adjust->commandButton(cmd::RotateRight90));
        // Rotating the 90x60 photo by 90 degrees swaps its sides to 60x90.
        EXPECT_EQ(run.doc().editedPicture().width(), 60);
        EXPECT_EQ(run.doc().editedPicture().height(), 90);
        click(adjust->commandButton(cmd::Undo));
        EXPECT_EQ(run.doc().editedPicture().width(), 90);
        // Redo puts the rotation back, which is why the finished pattern is taller than it is wide
        // at the end.
        click(adjust->commandButton(cmd::Redo));
        click(adjust->next);

        WizardStepDialog* filter = wizard.stepDialog();
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->windowTitle(), QStringLiteral("Filter Image"));
        click(filter->commandButton(cmd::Lighter));
        click(filter->next);

        PatternSettingsSheet* sheet = wizard.patternSheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->tabs()->documentMode(), standard == 0);
        sheet->colorsSpin()->setValue(6);
        // Tab 2 holds the type page and tab 3 the paintable page; each tab is made current before
        // its controls are looked up.
        sheet->tabs()->setCurrentIndex(2);
        auto* type = sheet->typePage()->findChild<QComboBox*>();
        ASSERT_NE(type, nullptr);
        type->setCurrentIndex(2); // borders only
        sheet->tabs()->setCurrentIndex(3);
        auto* labelAll = sheet->paintablePage()->findChild<QCheckBox*>(QStringLiteral("labelAll"));
        auto* merge = sheet->paintablePage()->findChild<QCheckBox*>(QStringLiteral("merge"));
        ASSERT_TRUE(labelAll && merge);
        labelAll->setChecked(true);
        merge->setChecked(true);
        click(sheet->finish);
        EXPECT_EQ(wizard.patternSheet(), nullptr);
        // The conversion finishes after Finish returns, so the test polls until a converted
        // picture exists.
        ASSERT_TRUE(waitFor([&] { return run.doc().hasConverted(); }));
        EXPECT_FALSE(run.doc().isEditing());
        ASSERT_TRUE(run.doc().hasConverted()) << standard;
        EXPECT_EQ(run.doc().convertedPicture().width() > 0, true);
        EXPECT_EQ(run.doc().params().colorCount(), 6);
        EXPECT_EQ(run.doc().params().tesselMethod(), 0);
        // The chosen colour count is also written to the store under SETTINGS/NEEDEDNUMCOLORS.
        EXPECT_EQ(run.app->store().getInt("SETTINGS", "NEEDEDNUMCOLORS", 0), 6);
        EXPECT_TRUE(run.doc().paintable().labelEveryArea);
        // Only the two boxes were changed, so the minimum area keeps its default.
        EXPECT_EQ(run.doc().paintable().minAreaMm2, PaintableParams::kDefaultMinAreaMm2);
        // The rotation made it through: the pattern is upright.
        EXPECT_GT(run.doc().convertedPicture().height(), run.doc().convertedPicture().width());
    }
}

// Three saved projects, one deleted and one broken: the browser lists what
// exists, writes the list back, previews in the background and opens a row.
TEST(ProjectsBrowser, ListsExistingProjectsAndOpensOne)
{
    TempDir dir;
    ProgramRun run(dir, 1);
    ASSERT_TRUE(run.start());
    std::vector<std::string> projects;
    // The names are saved out of alphabetical order, so the browser's first listing can be told
    // apart from a sort by name. Each pass overwrites p.png with a new photo.
    for (const char* name : {"b-second.mop", "a-first.mop", "c-gone.mop"}) {
        ASSERT_TRUE(run.doc().ReplacePicture(
            fromQImage(QImage(q(writePhoto(dir, "p.png", 40, 30)))), ORIGIN_FILE, ""));
        ASSERT_TRUE(run.doc().OnSaveDocument(dir.file(name)));
        projects.push_back(dir.file(name));
        run.doc().setModified(false);
    }
    // c-gone is deleted after saving, so its entry points to no file.
    ASSERT_TRUE(QFile::remove(q(projects[2])));
    const std::string broken = dir.write("d-broken.mop", "not a project at all");
    // The broken file sits in slot LAST3, after the deleted project's slot.
    run.app->store().setString("WIZARD", "LAST3", broken);
    // A new document leaves no project open when the browser appears.
    run.doc().OnNewDocument();

    run.frame().runCommand(cmd::Wizard);
    CWizard& wizard = *run.app->wizard();
    bool checked = false;
    // The callback is registered before the click at the end, because the browser runs modally and
    // the click does not return until it closes; checked proves the callback ran.
    pigmenta::test::onModal<ProjectsBrowserDialog>([&](ProjectsBrowserDialog* b) {
        checked = true;
        EXPECT_EQ(b->windowTitle(), QStringLiteral("Projects Browser"));
        // The list keeps save order (b-second, a-first), drops the deleted project and keeps the
        // broken file, because that file exists.
        EXPECT_EQ(b->paths(), (QStringList{q(projects[0]), q(projects[1]), q(broken)}));
        EXPECT_EQ(b->list()->columnCount(), 4);
        EXPECT_EQ(b->list()->topLevelItem(0)->text(0), QStringLiteral("b-second"));
        Settings& store = run.app->store();
        // The list written back is compacted: the broken file moves up from LAST3 to LAST2 and
        // LAST3 is emptied.
        EXPECT_EQ(store.getString("WIZARD", "LAST0", ""), projects[0]);
        EXPECT_EQ(store.getString("WIZARD", "LAST1", ""), projects[1]);
        EXPECT_EQ(store.getString("WIZARD", "LAST2", ""), broken);
        EXPECT_EQ(store.getString("WIZARD", "LAST3", ""), "");

        // The first row's preview arrives from the worker.
        ASSERT_TRUE(waitFor([&] { return !b->previewPending(); }));
        EXPECT_FALSE(b->preview().isNull());
        // A file that is no project: no preview, and the list stays usable.
        b->list()->setCurrentItem(b->list()->topLevelItem(2));
        ASSERT_TRUE(waitFor([&] { return !b->previewPending(); }));
        EXPECT_TRUE(b->preview().isNull());
        // Without "Show Preview" the area stays empty, even when the read
        // started before the box was cleared comes back.
        b->list()->setCurrentItem(b->list()->topLevelItem(0));
        // Clearing "Show Preview" right after changing rows leaves a read in flight; the wait then
        // covers its result coming back.
        pigmenta::test::clickBox(b->previewBox());
        ASSERT_TRUE(waitFor([&] { return !b->previewPending(); }));
        EXPECT_TRUE(b->preview().isNull());

        // Every header sorts by path; a second click on it reverses.
        QHeaderView* header = b->list()->header();
        // Sorted by path: a-first (projects[1]), b-second (projects[0]), d-broken.
        const QStringList ascending{q(projects[1]), q(projects[0]), q(broken)};
        const QStringList descending{q(broken), q(projects[0]), q(projects[1])};
        // Clicks 5 pixels into the section, halfway down the header, which lands on that column's
        // header.
        const auto clickHeader = [&](int column) {
            QTest::mouseClick(
                header->viewport(), Qt::LeftButton, {},
                QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
        };
        // Two clicks on column 3 give ascending and then descending; column 0 then starts again
        // from ascending.
        clickHeader(3);
        EXPECT_EQ(b->paths(), ascending);
        clickHeader(3);
        EXPECT_EQ(b->paths(), descending);
        clickHeader(0);
        EXPECT_EQ(b->paths(), ascending);

        // Opening the broken one: the document's own message, and the browser stays.
        b->list()->setCurrentItem(b->list()->topLevelItem(2));
        pigmenta::test::clickButton(b, QDialogButtonBox::Ok);
        // The failed open adds exactly one message to those the run records.
        EXPECT_EQ(run.messages.size(), 1u);
        EXPECT_TRUE(b->isVisible());
        // A double click on a good row opens it and closes the browser.
        QTreeWidgetItem* first = b->list()->topLevelItem(0);
        // Emits the signal directly instead of simulating a double click; row 0 is a-first after
        // the ascending sort.
        emit b->list()->itemDoubleClicked(first, 0);
    });
    click(wizard.startDialog()->anotherProject);
    EXPECT_TRUE(checked);
    // The opened document is a-first, the row double-clicked above.
    EXPECT_EQ(run.doc().pathName(), projects[1]);
    EXPECT_EQ(wizard.startDialog(), nullptr); // the wizard closed with the browser
}

TEST(Wizard, APictureFromADeviceContinuesTheWizard)
{
    // Configures the test backend with one device, colour mode, 8-bit depth, 50 dpi and a
    // colour-pattern test picture.
    SaneTestBackend backend("number_of_devices 1\nmode Color\ndepth 8\nresolution 50.0\n"
                            "test-picture \"Color pattern\"\n");
    TempDir dir;
    ProgramRun run(dir);
    // Set before start, so the program finds the test device already chosen as its scanner.
    run.preset(QStringLiteral("TWAIN/SCANNER"), QStringLiteral("test:0"));
    ASSERT_TRUE(run.start());
    CWizard& wizard = *run.app->wizard();
    run.frame().runCommand(cmd::Wizard);
    click(wizard.startDialog()->acquirePicture);
    GetPictureDialog* get = wizard.getPictureDialog();
    ASSERT_NE(get, nullptr);
    EXPECT_EQ(get->windowTitle(), QStringLiteral("Get Picture"));
    click(get->scanner);
    // The scan runs in the background, so right after the click the wizard is still waiting for
    // the device.
    EXPECT_TRUE(wizard.waitingForDevice());
    // Busy: the device buttons wait for the scan.
    EXPECT_FALSE(get->scanner->isEnabled());
    EXPECT_FALSE(get->camera->isEnabled());
    // The Adjust Image step appears once the picture arrives, and by then the get-picture and
    // start dialogs are closed.
    ASSERT_TRUE(waitFor([&] { return wizard.stepDialog() != nullptr; }));
    EXPECT_EQ(wizard.getPictureDialog(), nullptr);
    EXPECT_EQ(wizard.startDialog(), nullptr);
    EXPECT_EQ(wizard.stepDialog()->windowTitle(), QStringLiteral("Adjust Image"));
    EXPECT_TRUE(run.doc().hasInitial());
    EXPECT_EQ(run.doc().pictureOrigin(), ORIGIN_DEVICE);
    EXPECT_TRUE(run.doc().isEditing());
    // The acquirer can still be busy after the step dialog is shown, so the test waits for it to
    // finish.
    ASSERT_TRUE(waitFor([&] { return !run.frame().acquirer().busy(); }));
    // Once the acquirer is idle, the test backend reports no leftovers.
    EXPECT_TRUE(backend.leftovers().isEmpty());
}
