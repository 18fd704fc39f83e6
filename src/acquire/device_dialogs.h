#pragma once
// The acquisition's two windows: "Device Settings" (which device serves as
// scanner, camera and other device, and the scan options of one of them),
// and the small window that shows a running scan with its Cancel.

#include "acquire/sane_scan.h"

#include <QDialog>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QThread;

namespace pigmenta {

class Settings;
enum class DeviceKind;

class DeviceSettingsDialog : public QDialog {
    Q_OBJECT
public:
    // `stored` holds the three stored names (scanner, camera, other). With a
    // focus kind only that box is enabled and has the focus. A stored name
    // the library no longer lists stays in its box, marked, and a note names
    // it (a device switched off keeps its place).
    DeviceSettingsDialog(const std::vector<SaneDeviceInfo>& devices,
                         const std::array<std::string, 3>& stored, std::optional<DeviceKind> focus,
                         Settings& store, QWidget* parent);

    // The chosen device names, by kind.
    std::array<std::string, 3> names() const;
    QComboBox* box(DeviceKind kind) const { return mBoxes[size_t(kind)]; }
    // A quick, rough scan of the device whose options show, on a worker
    // thread; the dialog waits for it with its choices locked.
    void previewScan();
    bool previewRunning() const { return mPreviewThread != nullptr; }
    QLabel* previewArea() const { return mPreview; }
    ~DeviceSettingsDialog() override;

    void accept() override;
    void reject() override;

private:
    void showOptionsFor(DeviceKind kind);
    void previewDone(const SaneScanResult& result);
    void setChoicesLocked(bool locked);

    Settings& mStore;
    std::array<QComboBox*, 3> mBoxes{};
    std::array<bool, 3> mBoxEnabled{}; // by the focus rule
    QGroupBox* mOptions = nullptr;
    QComboBox* mSource = nullptr;
    QComboBox* mResolution = nullptr;
    QComboBox* mMode = nullptr;
    QLabel* mOptionsNote = nullptr;
    QPushButton* mPreviewButton = nullptr;
    QLabel* mPreview = nullptr;
    std::shared_ptr<SaneScan> mPreviewScan;
    QThread* mPreviewThread = nullptr;
    bool mRejectPending = false; // Cancel came during a preview
    DeviceKind mOptionsKind;
    bool mOptionsLoaded = false;
};

class AcquireProgressDialog : public QDialog {
    Q_OBJECT
public:
    AcquireProgressDialog(const QString& deviceLabel, QWidget* parent);
    void setPercent(int percent);
    QPushButton* cancelButton() const { return mCancel; }

signals:
    void cancelRequested();

protected:
    void reject() override;

private:
    QProgressBar* mBar;
    QPushButton* mCancel;
};

} // namespace pigmenta
