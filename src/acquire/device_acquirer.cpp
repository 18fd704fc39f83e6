/*
 * Acquires pictures from SANE devices for the document. useDevice tries the device stored for a
 * kind and, when that fails, lets the user choose one in the settings dialog before trying again.
 * startAcquisition reserves a temporary file and scans on a worker thread that reaches this object
 * only through queued calls: progress, an error report, or a PictureHandOverEvent once the picture
 * is written. event passes the file to PictureTransfer and removes it, and finished tears down the
 * thread and removes a file that was never handed over. Per-kind scan settings are kept in the
 * "TWAIN" section of the settings store.
 */
#include "acquire/device_acquirer.h"

#include "acquire/device_dialogs.h"
#include "acquire/picture_transfer.h"
#include "app/app_settings.h"
#include "doc/settings.h"
#include "doc/tessel20_doc.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QMessageBox>
#include <QTemporaryFile>
#include <QThread>

namespace pigmenta {

namespace {

constexpr const char* kSection = "TWAIN";
constexpr const char* kKindKeys[] = {"SCANNER", "CAMERA", "OTHER"};

std::string key(DeviceKind kind, const char* what)
{
    // The key is the kind's entry of kKindKeys followed by `what`: the second entry with "MODE"
    // gives "CAMERAMODE".
    return std::string(kKindKeys[int(kind)]) + what;
}

// A new, empty file for the hand-over, made on the user-interface thread so
// that the program knows every file it has to remove; empty on failure.
QString reserveTemporaryFile()
{
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/pigmenta-scan-XXXXXX.bmp"));
    // Without auto-removal the file outlives this object; its removal is tracked through mPending
    // instead.
    file.setAutoRemove(false);
    return file.open() ? file.fileName() : QString();
}

// Lossless and quick to write: the file lives only until the document has
// read it.
bool writePicture(const QImage& image, const QString& path)
{
    QImageWriter writer(path, "bmp");
    return writer.write(image);
}

} // namespace

SaneScanSettings storedScanSettings(const Settings& store, DeviceKind kind)
{
    SaneScanSettings s;
    s.mode = QString::fromStdString(store.getString(kSection, key(kind, "MODE"), ""));
    s.source = QString::fromStdString(store.getString(kSection, key(kind, "SOURCE"), ""));
    // Nothing stored gives a resolution of 0 and empty mode and source.
    s.resolution = store.getInt(kSection, key(kind, "RESOLUTION"), 0);
    return s;
}

void storeScanSettings(Settings& store, DeviceKind kind, const SaneScanSettings& s)
{
    store.setString(kSection, key(kind, "MODE"), s.mode.toStdString());
    store.setString(kSection, key(kind, "SOURCE"), s.source.toStdString());
    store.setInt(kSection, key(kind, "RESOLUTION"), s.resolution);
}

DeviceAcquirer::DeviceAcquirer(CTessel20Doc& doc, PictureTransfer& transfer, AppSettings& names,
                               Settings& store, QWidget* window)
    : mDoc(doc), mTransfer(transfer), mNames(names), mStore(store), mWindow(window)
{
    // The default sink shows a warning box; report calls it after emitting the signal, so
    // replacing or clearing messageSink changes only the box.
    messageSink = [this](const QString& text) {
        QMessageBox::warning(mWindow, QGuiApplication::applicationDisplayName(), text);
    };
}

DeviceAcquirer::~DeviceAcquirer()
{
    // A running scan is cancelled and waited for, so the worker has ended before the members it
    // uses go.
    if (mThread) {
        mScan->cancel();
        mThread->wait();
        delete mThread;
    }
    delete mProgress;
    // Pictures that arrived while the program was closing.
    for (const QString& path : std::as_const(mPending))
        QFile::remove(path);
}

std::string& DeviceAcquirer::storedName(DeviceKind kind)
{
    switch (kind) {
    case DeviceKind::Camera: return mNames.camera;
    case DeviceKind::Other: return mNames.otherDevice;
    case DeviceKind::Scanner: break;
    }
    return mNames.scanner;
}

void DeviceAcquirer::report(const QString& text)
{
    emit acquisitionFailed(text);
    if (messageSink) messageSink(text);
}

void DeviceAcquirer::useDevice(DeviceKind kind)
{
    if (busy()) return;
    // The stored device is tried first; the dialog opens only when that start fails.
    if (startAcquisition(QString::fromStdString(storedName(kind)), kind)) return;
    if (!deviceSettings(kind)) return;
    const QString name = QString::fromStdString(storedName(kind));
    if (startAcquisition(name, kind))
        mDoc.setDeviceName(name.toStdString());
    else if (!name.isEmpty())
        report(QStringLiteral("The device \"%1\" was not found.").arg(name));
}

bool DeviceAcquirer::deviceSettings(std::optional<DeviceKind> focus)
{
    if (busy()) return false;
    std::vector<SaneDeviceInfo> devices;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        devices = saneDevices();
        QApplication::restoreOverrideCursor();
    }
    if (devices.empty()) {
        report(QStringLiteral("Can't find any scanner or camera!"));
        return false;
    }
    // The order scanner, camera, other matches the indexes read back from dialog.names().
    const std::array<std::string, 3> stored{mNames.scanner, mNames.camera, mNames.otherDevice};
    DeviceSettingsDialog dialog(devices, stored, focus, mStore, mWindow);
    if (dialog.exec() != QDialog::Accepted) return false;
    const std::array<std::string, 3> chosen = dialog.names();
    mNames.scanner = chosen[0];
    mNames.camera = chosen[1];
    mNames.otherDevice = chosen[2];
    return true;
}

bool DeviceAcquirer::startAcquisition(const QString& name, DeviceKind kind)
{
    // Returns false without a message when the library is not ready or no name is given, leaving
    // useDevice to open the dialog.
    if (busy() || name.isEmpty() || !mLibrary.ready()) return false;
    // The name is checked against the current device list, so a device that is not found fails
    // here.
    const std::vector<SaneDeviceInfo> devices = saneDevices();
    const auto found = std::find_if(devices.begin(), devices.end(),
                                    [&](const SaneDeviceInfo& d) { return d.name == name; });
    if (found == devices.end()) return false;
    const QString path = reserveTemporaryFile();
    if (path.isEmpty()) {
        report(QStringLiteral("Can't acquire a picture from %1.\nNo temporary file could be made.")
                   .arg(found->label()));
        return false;
    }
    // Every reserved file stays in mPending until it is handed over or removed, so the destructor
    // can delete leftovers.
    mPending.insert(path);
    mScanFile = path;
    mHandOverPosted = false;

    mDeviceName = name;
    mDeviceLabel = found->label();
    mScan = std::make_shared<SaneScan>(name, storedScanSettings(mStore, kind));
    mProgress = new AcquireProgressDialog(mDeviceLabel, mWindow);
    connect(mProgress, &AcquireProgressDialog::cancelRequested, this, &DeviceAcquirer::cancel);

    // The worker reaches this object only through queued calls, and the
    // object waits for the worker before it goes.
    std::shared_ptr<SaneScan> scan = mScan;
    mThread = QThread::create([scan, path, this] {
        const SaneScanResult result = scan->run([this](int percent) {
            QMetaObject::invokeMethod(
                this,
                [this, percent] {
                    if (mProgress) mProgress->setPercent(percent);
                },
                Qt::QueuedConnection);
        });
        // A cancel by the user ends quietly: no report and no hand-over, so finished removes the
        // reserved file.
        if (result.cancelledByUser) return;
        if (result.image.isNull()) {
            const QString error = result.error;
            QMetaObject::invokeMethod(
                this,
                [this, error] {
                    report(QStringLiteral("Can't acquire a picture from %1.\n%2")
                               .arg(mDeviceLabel, error));
                },
                Qt::QueuedConnection);
            return;
        }
        // The file is written on the worker thread, so saving the bitmap does not hold up the user
        // interface.
        const bool written = writePicture(result.image, path);
        QMetaObject::invokeMethod(
            this,
            [this, path, written] {
                if (!written) {
                    report(QStringLiteral("Can't acquire a picture from %1.\nThe picture could not "
                                          "be written to the temporary folder.")
                               .arg(mDeviceLabel));
                    return;
                }
                // Marks the file as handed over, so finished leaves its removal to event.
                mHandOverPosted = true;
                QCoreApplication::postEvent(this, new PictureHandOverEvent(path));
            },
            Qt::QueuedConnection);
    });
    // Queued, so the teardown runs on this object's thread after the worker's earlier queued
    // calls.
    connect(mThread, &QThread::finished, this, &DeviceAcquirer::finished, Qt::QueuedConnection);
    mThread->start();
    mProgress->show();
    emit busyChanged(true);
    return true;
}

void DeviceAcquirer::cancel()
{
    if (mScan) mScan->cancel();
}

void DeviceAcquirer::finished()
{
    // A second call after teardown does nothing.
    if (!mThread) return;
    mThread->wait();
    delete mThread;
    mThread = nullptr;
    mScan.reset();
    delete mProgress;
    // The worker's last word arrives before this: without a hand-over the
    // reserved file is of no use.
    if (!mHandOverPosted) {
        QFile::remove(mScanFile);
        mPending.remove(mScanFile);
    }
    emit busyChanged(false);
}

bool DeviceAcquirer::event(QEvent* event)
{
    if (event->type() != PictureHandOverEvent::kType) return QObject::event(event);
    const QString path = static_cast<PictureHandOverEvent*>(event)->path();
    mPending.remove(path);
    // Only an accepted picture records the device name in the document.
    const bool accepted = mTransfer.loadFromTemporaryFile(path);
    if (accepted) mDoc.setDeviceName(mDeviceName.toStdString());
    // Kept at the save question or not: the temporary file is not kept.
    QFile::remove(path);
    emit pictureHandedOver(accepted);
    return true;
}

} // namespace pigmenta
