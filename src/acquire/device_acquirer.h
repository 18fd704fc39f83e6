#pragma once
// DeviceAcquirer: pictures from scanners, cameras and other devices the
// scanner library serves. It remembers one device name for each of three
// kinds (TWAIN/SCANNER, CAMERA, OTHER in the application settings), scans on
// a worker thread while the window stays responsive, writes the picture to a
// temporary file and hands the file's path to itself in a queued event; the
// event loads the picture as the project's new initial picture and removes
// the file. A failure shows one message naming the device and leaves the
// document as it was.
//
// Busy: from the start of a scan until its worker has ended. The acquisition
// commands are disabled meanwhile; cancel ends the scan and the busy state.

#include "acquire/device_dialogs.h"
#include "acquire/sane_scan.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QThread;
class QWidget;

namespace pigmenta {

class CTessel20Doc;
class PictureTransfer;
class Settings;
struct AppSettings;

enum class DeviceKind { Scanner = 0, Camera = 1, Other = 2 };

// The hand-over of a finished picture: its temporary file.
class PictureHandOverEvent : public QEvent {
public:
    static constexpr QEvent::Type kType = QEvent::Type(QEvent::User + 280);
    explicit PictureHandOverEvent(QString path) : QEvent(kType), mPath(std::move(path)) {}
    const QString& path() const { return mPath; }

private:
    QString mPath;
};

// Scan options remembered for each kind (TWAIN/SCANNERMODE, ...).
SaneScanSettings storedScanSettings(const Settings& store, DeviceKind kind);
void storeScanSettings(Settings& store, DeviceKind kind, const SaneScanSettings& s);

class DeviceAcquirer : public QObject {
    Q_OBJECT
public:
    // Starts the scanner library; everything passed in must outlive this.
    DeviceAcquirer(CTessel20Doc& doc, PictureTransfer& transfer, AppSettings& names,
                   Settings& store, QWidget* window);
    ~DeviceAcquirer() override;

    bool busy() const { return mThread != nullptr; }
    // Use Scanner / Use Camera / Other Device: the stored device of the kind,
    // else the settings dialog with the focus on that kind.
    void useDevice(DeviceKind kind);
    // "Device Settings": all three kinds; false when cancelled.
    bool deviceSettings(std::optional<DeviceKind> focus = std::nullopt);
    // Starts a scan of the device named exactly `name` (letter case counts);
    // false when no such device exists or a scan is running.
    bool startAcquisition(const QString& name, DeviceKind kind);
    void cancel();

    std::string& storedName(DeviceKind kind);
    AcquireProgressDialog* progressDialog() const { return mProgress; }

    // Every message (a warning box on the window by default).
    std::function<void(const QString& text)> messageSink;

signals:
    void busyChanged(bool busy);
    // A picture has entered the document (or was refused at the save question).
    void pictureHandedOver(bool accepted);
    void acquisitionFailed(const QString& message);

protected:
    bool event(QEvent* event) override;

private:
    void finished();
    void report(const QString& text);

    CTessel20Doc& mDoc;
    PictureTransfer& mTransfer;
    AppSettings& mNames;
    Settings& mStore;
    QWidget* mWindow;
    SaneLibrary mLibrary;
    std::shared_ptr<SaneScan> mScan;
    QThread* mThread = nullptr;
    QPointer<AcquireProgressDialog> mProgress;
    QString mDeviceLabel; // the device being scanned, for messages
    QString mDeviceName;
    QSet<QString> mPending; // temporary files made and not yet handed over
    QString mScanFile;      // the running scan's file
    bool mHandOverPosted = false;
};

} // namespace pigmenta
