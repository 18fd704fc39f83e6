// Scanners and cameras through the scanner library's own "test" backend: a
// private configuration folder makes it the only backend, and its test.conf
// chooses the picture, the mode and the faults it simulates. Pictures are
// checked against what the library's own command-line scanner delivers.
#include "acquire/device_acquirer.h"
#include "acquire/device_dialogs.h"
#include "acquire/image_file.h"
#include "acquire/sane_scan.h"
#include "app/app_commands.h"
#include "app_run.h"
#include "sane_test_backend.h"
#include "temp_dir.h"
#include "test_dialogs_driver.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

using namespace pigmenta;
using pigmenta::test::ProgramRun;
using pigmenta::test::q;
using pigmenta::test::SaneTestBackend;
using pigmenta::test::TempDir;
using pigmenta::test::waitFor;

namespace {

const std::string kColor = "number_of_devices 2\nmode Color\ndepth 8\nresolution 75.0\n"
                           "test-picture \"Color pattern\"\n";

// Largest difference of any channel of any pixel; -1 when the sizes differ.
int maxDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull()) return -1;
    const QImage x = a.convertToFormat(QImage::Format_RGB888);
    const QImage y = b.convertToFormat(QImage::Format_RGB888);
    int worst = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int i = 0; i < x.width() * 3; ++i)
            worst = std::max(worst,
                             std::abs(int(x.constScanLine(row)[i]) - int(y.constScanLine(row)[i])));
    return worst;
}

} // namespace

TEST(SaneAcquire, ListsTheTestDevices)
{
    SaneTestBackend backend(kColor);
    SaneLibrary library;
    ASSERT_TRUE(library.ready());
    const std::vector<SaneDeviceInfo> devices = saneDevices();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].name, QStringLiteral("test:0"));
    EXPECT_EQ(devices[1].name, QStringLiteral("test:1"));
    EXPECT_TRUE(devices[0].label().contains(QStringLiteral("test:0")));

    SaneDeviceChoices choices;
    ASSERT_TRUE(saneDeviceChoices(QStringLiteral("test:0"), choices, nullptr));
    EXPECT_TRUE(choices.modes.contains(QStringLiteral("Color")));
    EXPECT_TRUE(choices.modes.contains(QStringLiteral("Gray")));
    EXPECT_EQ(choices.mode, QStringLiteral("Color"));
    EXPECT_TRUE(choices.sources.contains(QStringLiteral("Flatbed")));
    EXPECT_TRUE(choices.resolutions.contains(300));
    EXPECT_EQ(choices.resolution, 75);
}

// Every form a device delivers (one gray or colour frame, three colour
// frames, 1, 8 and 16 bits, unknown height) becomes the picture the
// command-line scanner writes.
TEST(SaneAcquire, EveryFrameLayoutGivesTheSamePictureAsTheReferenceScanner)
{
    struct Case {
        const char* conf;
        int tolerance; // 16-bit samples: ours keep the high byte, the reference rounds
    };
    const Case cases[] = {
        {"mode Color\ndepth 8\n", 0},
        {"mode Color\ndepth 8\nthree-pass true\n", 0},
        {"mode Color\ndepth 8\nthree-pass true\nthree-pass-order BGR\n", 0},
        {"mode Gray\ndepth 8\n", 0},
        {"mode Gray\ndepth 1\n", 0},
        {"mode Color\ndepth 16\n", 1},
        {"mode Color\ndepth 8\nhand-scanner true\n", 0},
    };
    for (const Case& c : cases) {
        SaneTestBackend backend(std::string(c.conf) +
                                "resolution 50.0\ntest-picture \"Color pattern\"\n");
        const QImage expected = backend.reference(QStringLiteral("test:0"));
        ASSERT_FALSE(expected.isNull()) << c.conf;
        SaneLibrary library;
        SaneScan scan(QStringLiteral("test:0"), {});
        const SaneScanResult result = scan.run();
        ASSERT_FALSE(result.image.isNull()) << c.conf << result.error.toStdString();
        ASSERT_EQ(result.image.size(), expected.size()) << c.conf;
        EXPECT_LE(maxDifference(result.image, expected), c.tolerance) << c.conf;
    }
}

TEST(SaneAcquire, ChosenOptionsReachTheDevice)
{
    SaneTestBackend backend(kColor);
    const QImage expected =
        backend.reference(QStringLiteral("test:0"),
                          {QStringLiteral("--mode=Gray"), QStringLiteral("--resolution=100")});
    SaneLibrary library;
    SaneScanSettings settings;
    settings.mode = QStringLiteral("Gray");
    settings.resolution = 100;
    settings.source = QStringLiteral("No such source"); // not offered: left as it is
    SaneScan scan(QStringLiteral("test:0"), settings);
    const SaneScanResult result = scan.run();
    ASSERT_FALSE(result.image.isNull()) << result.error.toStdString();
    EXPECT_TRUE(result.image.isGrayscale());
    EXPECT_EQ(maxDifference(result.image, expected), 0);
    EXPECT_EQ(result.image.dotsPerMeterX(), qRound(100 / 0.0254));
}

TEST(SaneAcquire, AScanArrivesAsTheInitialPictureAndItsFileIsRemoved)
{
    SaneTestBackend backend(kColor);
    const QImage expected = backend.reference(QStringLiteral("test:1"));
    TempDir dir;
    ProgramRun run(dir);
    run.preset(QStringLiteral("TWAIN/CAMERA"), QStringLiteral("test:1"));
    ASSERT_TRUE(run.start());
    CMainFrame& f = run.frame();
    ASSERT_TRUE(f.action(cmd::Camera)->isEnabled());
    QSignalSpy arrived(&f.acquirer(), &DeviceAcquirer::pictureHandedOver);

    f.runCommand(cmd::Camera);
    // Busy while the worker scans: none of the four device commands can start another.
    ASSERT_TRUE(f.acquirer().busy());
    for (int id : {cmd::Scanner, cmd::Camera, cmd::OtherTwain, cmd::TwainSettings})
        EXPECT_FALSE(f.action(id)->isEnabled()) << id;

    ASSERT_TRUE(arrived.wait(30000));
    ASSERT_TRUE(waitFor([&] { return !f.acquirer().busy(); }));
    EXPECT_TRUE(f.action(cmd::Scanner)->isEnabled());
    EXPECT_TRUE(arrived.at(0).at(0).toBool());
    ASSERT_TRUE(run.doc().hasInitial());
    EXPECT_EQ(run.doc().pictureOrigin(), ORIGIN_DEVICE);
    EXPECT_EQ(run.doc().deviceName(), "test:1");
    EXPECT_EQ(maxDifference(toQImage(run.doc().initialPicture()), expected), 0);
    EXPECT_TRUE(backend.leftovers().isEmpty()) << backend.leftovers().join(u',').toStdString();
    EXPECT_TRUE(run.messages.empty());
}

// A fault the device reports gives one message naming the device, and the
// project keeps the picture it had.
TEST(SaneAcquire, DeviceFaultsLeaveTheProjectAsItWas)
{
    const char* faults[] = {"SANE_STATUS_JAMMED",      "SANE_STATUS_DEVICE_BUSY",
                            "SANE_STATUS_IO_ERROR",    "SANE_STATUS_CANCELLED",
                            "SANE_STATUS_UNSUPPORTED", "SANE_STATUS_NO_DOCS"};
    for (const char* fault : faults) {
        SaneTestBackend backend(kColor + "read-status-code " + fault + "\n");
        TempDir dir;
        ProgramRun run(dir);
        run.preset(QStringLiteral("TWAIN/SCANNER"), QStringLiteral("test:0"));
        ASSERT_TRUE(run.start());
        QImage before(40, 30, QImage::Format_RGB888);
        before.fill(Qt::darkCyan);
        ASSERT_TRUE(run.doc().ReplacePicture(fromQImage(before), ORIGIN_FILE, dir.file("a.png")));
        run.doc().setModified(false);
        CMainFrame& f = run.frame();
        QSignalSpy failed(&f.acquirer(), &DeviceAcquirer::acquisitionFailed);

        f.runCommand(cmd::Scanner);
        ASSERT_TRUE(waitFor([&] { return !f.acquirer().busy() && !run.messages.empty(); }))
            << fault;
        QTest::qWait(20); // anything queued behind the message
        ASSERT_EQ(run.messages.size(), 1u) << fault;
        EXPECT_TRUE(run.messages[0].contains(QStringLiteral("test:0"))) << fault;
        EXPECT_EQ(toQImage(run.doc().initialPicture()).size(), before.size()) << fault;
        EXPECT_EQ(run.doc().originPath(), dir.file("a.png"));
        EXPECT_FALSE(run.doc().isModified());
        EXPECT_TRUE(f.action(cmd::Scanner)->isEnabled());
        EXPECT_TRUE(backend.leftovers().isEmpty()) << fault;
    }
}

// A device that stops sending (here: one that takes ages) is cancelled from
// the progress window; the busy state clears and nothing changes.
TEST(SaneAcquire, CancelEndsASlowScan)
{
    SaneTestBackend backend(kColor + "read-limit true\nread-limit-size 64\nread-delay true\n"
                                     "read-delay-duration 200000\n");
    TempDir dir;
    ProgramRun run(dir);
    run.preset(QStringLiteral("TWAIN/OTHER"), QStringLiteral("test:0"));
    ASSERT_TRUE(run.start());
    CMainFrame& f = run.frame();
    f.runCommand(cmd::OtherTwain);
    ASSERT_TRUE(f.acquirer().busy());
    AcquireProgressDialog* progress = f.acquirer().progressDialog();
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(progress->isVisible());
    QTest::mouseClick(progress->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !f.acquirer().busy(); }));
    EXPECT_EQ(f.acquirer().progressDialog(), nullptr);
    EXPECT_FALSE(run.doc().hasInitial());
    EXPECT_TRUE(run.messages.empty()); // the user's own cancel needs no message
    EXPECT_TRUE(backend.leftovers().isEmpty());
    EXPECT_TRUE(f.action(cmd::OtherTwain)->isEnabled());
}

// A stored name that differs only in letter case is not the device: the
// settings dialog opens for that kind alone and names what was stored.
TEST(SaneAcquire, AMissingStoredDeviceOpensTheSettingsForItsKind)
{
    SaneTestBackend backend(kColor);
    TempDir dir;
    ProgramRun run(dir, 1); // the standard interface's OK and Cancel
    run.preset(QStringLiteral("TWAIN/SCANNER"), QStringLiteral("TEST:0"));
    run.preset(QStringLiteral("TWAIN/CAMERA"), QStringLiteral("test:0"));
    ASSERT_TRUE(run.start());
    CMainFrame& f = run.frame();
    bool shown = false;
    pigmenta::test::onModal<DeviceSettingsDialog>([&](DeviceSettingsDialog* d) {
        shown = true;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Device Settings"));
        EXPECT_TRUE(d->box(DeviceKind::Scanner)->isEnabled());
        EXPECT_FALSE(d->box(DeviceKind::Camera)->isEnabled());
        EXPECT_FALSE(d->box(DeviceKind::Other)->isEnabled());
        auto* note = d->findChild<QLabel*>(QStringLiteral("missingNote"));
        ASSERT_NE(note, nullptr);
        EXPECT_TRUE(note->text().contains(QStringLiteral("\"TEST:0\"")));
        EXPECT_EQ(d->box(DeviceKind::Camera)->currentData().toString(), QStringLiteral("test:0"));
        // The scan options of the scanner's device; choose gray.
        auto* mode = d->findChild<QComboBox*>(QStringLiteral("mode"));
        QComboBox* scanner = d->box(DeviceKind::Scanner);
        scanner->setCurrentIndex(scanner->findData(QStringLiteral("test:1")));
        emit scanner->activated(scanner->currentIndex());
        ASSERT_TRUE(mode->isEnabled());
        mode->setCurrentIndex(mode->findText(QStringLiteral("Gray")));
        pigmenta::test::clickButton(d, QDialogButtonBox::Ok);
    });
    QSignalSpy arrived(&f.acquirer(), &DeviceAcquirer::pictureHandedOver);
    f.runCommand(cmd::Scanner);
    EXPECT_TRUE(shown);
    EXPECT_EQ(run.app->settings().scanner, "test:1");
    EXPECT_EQ(run.app->settings().camera, "test:0");
    ASSERT_TRUE(arrived.wait(30000));
    EXPECT_EQ(run.doc().deviceName(), "test:1");
    EXPECT_TRUE(toQImage(run.doc().initialPicture()).isGrayscale() ||
                toQImage(run.doc().initialPicture()).allGray());
    waitFor([&] { return !f.acquirer().busy(); });

    // Cancel leaves the stored names as they were.
    pigmenta::test::onModal<DeviceSettingsDialog>([&](DeviceSettingsDialog* d) {
        for (DeviceKind k : {DeviceKind::Scanner, DeviceKind::Camera, DeviceKind::Other})
            EXPECT_TRUE(d->box(k)->isEnabled());
        d->box(DeviceKind::Scanner)->setCurrentIndex(0);
        pigmenta::test::clickButton(d, QDialogButtonBox::Cancel);
    });
    f.runCommand(cmd::TwainSettings);
    EXPECT_EQ(run.app->settings().scanner, "test:1");
}

TEST(SaneAcquire, NoDeviceAtAllSaysSo)
{
    SaneTestBackend backend(kColor, false);
    TempDir dir;
    ProgramRun run(dir);
    ASSERT_TRUE(run.start());
    run.frame().runCommand(cmd::Scanner);
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_EQ(run.messages[0], QStringLiteral("Can't find any scanner or camera!"));
    EXPECT_FALSE(run.frame().acquirer().busy());
}

// First use: nothing stored, so the settings open for the scanner alone with
// the first device offered; OK scans with it and remembers it.
TEST(SaneAcquire, FirstUseOffersTheFirstDevice)
{
    SaneTestBackend backend(kColor);
    TempDir dir;
    ProgramRun run(dir, 1);
    ASSERT_TRUE(run.start());
    CMainFrame& f = run.frame();
    pigmenta::test::onModal<DeviceSettingsDialog>([&](DeviceSettingsDialog* d) {
        EXPECT_EQ(d->box(DeviceKind::Scanner)->currentData().toString(), QStringLiteral("test:0"));
        EXPECT_FALSE(d->box(DeviceKind::Camera)->isEnabled());
        EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("missingNote")), nullptr);
        // A preview scan while the choices wait.
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("previewScan")),
                          Qt::LeftButton);
        EXPECT_TRUE(d->previewRunning());
        EXPECT_FALSE(d->box(DeviceKind::Scanner)->isEnabled());
        ASSERT_TRUE(waitFor([&] { return !d->previewRunning(); }));
        EXPECT_FALSE(d->previewArea()->pixmap().isNull());
        EXPECT_TRUE(d->box(DeviceKind::Scanner)->isEnabled());
        EXPECT_FALSE(d->box(DeviceKind::Camera)->isEnabled());
        pigmenta::test::clickButton(d, QDialogButtonBox::Ok);
    });
    QSignalSpy arrived(&f.acquirer(), &DeviceAcquirer::pictureHandedOver);
    f.runCommand(cmd::Scanner);
    ASSERT_TRUE(arrived.wait(30000));
    EXPECT_EQ(run.app->settings().scanner, "test:0");
    EXPECT_TRUE(run.doc().hasInitial());
    waitFor([&] { return !f.acquirer().busy(); });
}
