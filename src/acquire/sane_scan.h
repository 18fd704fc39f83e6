#pragma once
// The scanner and camera library (SANE) behind the program's own small calls:
// start and end the library, list the devices, read a device's choices
// (colour mode, source, resolution) and scan one picture.
//
// Threads: listing and the device choices run on the caller's thread (the
// user-interface thread, between acquisitions); a SaneScan runs on a worker
// thread and may be cancelled from any thread. The program never runs two
// library calls on two threads except that cancel, which the library allows.

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace pigmenta {

struct SaneDeviceInfo {
    QString name; // what the library opens by, e.g. "test:0"
    QString vendor;
    QString model;
    QString type; // "flatbed scanner", "still camera", "virtual device", ...
    // "Vendor Model (name)", as a user recognises the device.
    QString label() const;
};

// What a device offers; empty lists where the device has no such option.
struct SaneDeviceChoices {
    QStringList modes;
    QStringList sources;
    QList<int> resolutions; // dots per inch, a short list even for a range
    QString mode;           // the device's current values
    QString source;
    int resolution = 0;
};

// Settings for one scan; empty or 0 values leave the device's own.
struct SaneScanSettings {
    QString mode;
    QString source;
    int resolution = 0;
    bool preview = false; // a fast, rough scan where the device has one
};

struct SaneScanResult {
    QImage image;  // null on failure or cancel
    QString error; // the reason, for a message naming the device
    bool cancelledByUser = false;
};

// Holds the library open; the first instance starts it, the last ends it.
// The configuration folder (SANE_CONFIG_DIR) is read when it starts.
class SaneLibrary {
public:
    SaneLibrary();
    ~SaneLibrary();
    SaneLibrary(const SaneLibrary&) = delete;
    SaneLibrary& operator=(const SaneLibrary&) = delete;
    bool ready() const { return mReady; }

private:
    bool mReady = false;
};

// The devices the library finds now, in its own order. Network devices can
// take seconds to answer.
std::vector<SaneDeviceInfo> saneDevices();
// Opens the device briefly; false (with a reason) when it cannot be opened.
bool saneDeviceChoices(const QString& device, SaneDeviceChoices& out, QString* error);
// A user-facing sentence for a library status ("is busy", ...).
QString saneStatusText(int status);

// One scan of one device. run() blocks until the picture is complete, the
// device fails or cancel() is called; cancel() may come from any thread and
// before or during run().
class SaneScan {
public:
    SaneScan(QString device, SaneScanSettings settings);
    ~SaneScan();
    // `progress` gets 0 ... 100 where the picture's size is known.
    SaneScanResult run(const std::function<void(int percent)>& progress = {});
    void cancel();

private:
    QString mDevice;
    SaneScanSettings mSettings;
    std::mutex mMutex;       // guards mHandle against cancel()
    void* mHandle = nullptr; // open while run() scans
    std::atomic<bool> mCancelled{false};
};

// Builds the picture from the frames a device delivered: one gray or RGB
// frame, or a red, a green and a blue frame. `frames` holds the bytes of each
// frame and `params` its SANE_Parameters (lines may be -1: taken from the
// bytes). Depths 1, 8 and 16. Null when the frames do not make a picture.
struct SaneFrame {
    int format = 0; // SANE_Frame
    int bytesPerLine = 0;
    int pixelsPerLine = 0;
    int lines = 0;
    int depth = 8;
    QByteArray data;
};
QImage saneFramesToImage(const std::vector<SaneFrame>& frames, int dpi);

} // namespace pigmenta
