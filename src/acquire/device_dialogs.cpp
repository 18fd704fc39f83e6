/*
 * Builds the Device Settings dialog and the small window that follows a running scan. The settings
 * dialog holds one device box per kind, filled from the library's list and set from the stored
 * names. It also has one options group that shows the source, resolution and colour mode of one
 * kind at a time; those options are read from the device, merged with the stored ones, and written
 * back to the store when another kind is chosen or on OK. A preview runs a SaneScan on a QThread,
 * locks every choice, and hands its result back through a queued call to previewDone, which joins
 * the thread. While a preview runs, OK is ignored and Cancel waits for the scan to stop; the
 * progress window's Cancel only asks for cancellation and never closes it.
 */
#include "acquire/device_dialogs.h"

#include "acquire/device_acquirer.h"
#include "app/dialogs/dialog_parts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace pigmenta {

namespace {

// All three arrays are indexed by the DeviceKind value (Scanner 0, Camera 1, Other 2), so their
// order must follow the enum.
constexpr const char* kBoxNames[] = {"scannerBox", "cameraBox", "otherBox"};
constexpr const char* kBoxTexts[] = {"&Scanner:", "Digital &Camera:", "Other &Device:"};
constexpr const char* kKindWords[] = {"scanner", "camera", "other device"};

// For a kind with nothing stored yet: the first device of that kind by the
// library's own description, else the first device.
int firstOfKind(const std::vector<SaneDeviceInfo>& devices, size_t kind)
{
    // The empty word for Other is never searched: kind 2 skips the loop and always gets device 0.
    static const QLatin1String kTypeWords[] = {QLatin1String("scanner"), QLatin1String("camera"),
                                               QLatin1String("")};
    // With no devices, -1 makes setCurrentIndex leave the box without a choice, so names() gives
    // an empty name for that kind.
    if (devices.empty()) return -1;
    if (kind < 2)
        for (size_t i = 0; i < devices.size(); ++i)
            if (devices[i].type.contains(kTypeWords[kind], Qt::CaseInsensitive)) return int(i);
    // Example: with devices typed "flatbed scanner" and "still camera", kind 0 gives 0, kind 1
    // gives 1 and kind 2 gives 0; with only the camera listed, kind 0 also gives 0.
    return 0;
}

} // namespace

DeviceSettingsDialog::DeviceSettingsDialog(const std::vector<SaneDeviceInfo>& devices,
                                           const std::array<std::string, 3>& stored,
                                           std::optional<DeviceKind> focus, Settings& store,
                                           QWidget* parent)
    : QDialog(parent), mStore(store), mOptionsKind(focus.value_or(DeviceKind::Scanner))
{
    setObjectName(QStringLiteral("deviceSettings"));
    setWindowTitle(QStringLiteral("Device Settings"));
    auto* layout = new QVBoxLayout(this);
    auto* drivers = new QGroupBox(QStringLiteral("Device driver:"), this);
    auto* form = new QFormLayout(drivers);
    QStringList missing;
    for (size_t k = 0; k < 3; ++k) {
        auto* box = new QComboBox(drivers);
        box->setObjectName(QString::fromLatin1(kBoxNames[k]));
        for (const SaneDeviceInfo& d : devices)
            box->addItem(d.label(), d.name);
        const QString name = QString::fromStdString(stored[k]);
        // findData compares with the item data, which is the device name and not the label, so
        // letter case counts.
        int at = name.isEmpty() ? firstOfKind(devices, k) : box->findData(name); // exact
        // The added item's data is still the stored name, so names() returns it unchanged unless
        // the user picks another device.
        if (at < 0 && !name.isEmpty()) {
            box->addItem(QStringLiteral("%1 (not found)").arg(name), name);
            at = box->count() - 1;
            missing << QStringLiteral("The stored %1 \"%2\" was not found.")
                           .arg(QString::fromLatin1(kKindWords[k]), name);
        }
        box->setCurrentIndex(at);
        mBoxes[k] = box;
        form->addRow(QString::fromLatin1(kBoxTexts[k]), box);
        const auto kind = DeviceKind(k);
        // activated fires only on a user's choice, so the setCurrentIndex above loads no options
        // during construction.
        connect(box, &QComboBox::activated, this, [this, kind] { showOptionsFor(kind); });
        // Without a focus every box is enabled.
        mBoxEnabled[k] = !focus || *focus == kind;
        box->setEnabled(mBoxEnabled[k]);
    }
    layout->addWidget(drivers);
    if (!missing.isEmpty()) {
        auto* note = new QLabel(missing.join(QLatin1Char('\n')), this);
        note->setObjectName(QStringLiteral("missingNote"));
        note->setWordWrap(true);
        layout->addWidget(note);
    }

    mOptions = new QGroupBox(this);
    mOptions->setObjectName(QStringLiteral("scanOptions"));
    auto* options = new QFormLayout(mOptions);
    mSource = new QComboBox(mOptions);
    mSource->setObjectName(QStringLiteral("source"));
    mResolution = new QComboBox(mOptions);
    mResolution->setObjectName(QStringLiteral("resolution"));
    mMode = new QComboBox(mOptions);
    mMode->setObjectName(QStringLiteral("mode"));
    options->addRow(QStringLiteral("S&ource:"), mSource);
    options->addRow(QStringLiteral("&Resolution:"), mResolution);
    options->addRow(QStringLiteral("Colo&r mode:"), mMode);
    mOptionsNote = new QLabel(mOptions);
    mOptionsNote->setWordWrap(true);
    options->addRow(mOptionsNote);
    mPreviewButton = new QPushButton(QStringLiteral("Pre&view"), mOptions);
    mPreviewButton->setObjectName(QStringLiteral("previewScan"));
    mPreviewButton->setAutoDefault(false);
    mPreview = new QLabel(mOptions);
    mPreview->setObjectName(QStringLiteral("previewArea"));
    mPreview->setFixedSize(160, 160);
    mPreview->setAlignment(Qt::AlignCenter);
    mPreview->setFrameShape(QFrame::StyledPanel);
    options->addRow(mPreviewButton, mPreview);
    connect(mPreviewButton, &QPushButton::clicked, this, &DeviceSettingsDialog::previewScan);
    layout->addWidget(mOptions);
    layout->addWidget(dialogs::okCancelButtons(this));
    dialogs::setMinimumWidthInChars(this, 52);

    // mOptionsLoaded is still false here, so nothing is stored before the first load.
    showOptionsFor(mOptionsKind);
    if (focus) box(*focus)->setFocus();
}

std::array<std::string, 3> DeviceSettingsDialog::names() const
{
    std::array<std::string, 3> out;
    for (size_t k = 0; k < 3; ++k)
        out[k] = mBoxes[k]->currentData().toString().toStdString();
    return out;
}

void DeviceSettingsDialog::showOptionsFor(DeviceKind kind)
{
    // The options on show belong to the kind last chosen; keep them first.
    if (mOptionsLoaded) {
        // The widgets still show the previous kind's options, so they are saved under mOptionsKind
        // before being cleared; the resolution comes from item data as a plain dpi number.
        SaneScanSettings s;
        s.source = mSource->currentText();
        s.mode = mMode->currentText();
        s.resolution = mResolution->currentData().toInt();
        storeScanSettings(mStore, mOptionsKind, s);
    }
    mOptionsKind = kind;
    // Cleared before loading, so a failed load leaves it false; then neither the next switch nor a
    // preview uses the empty boxes.
    mOptionsLoaded = false;
    mSource->clear();
    mResolution->clear();
    mMode->clear();
    const QString device = box(kind)->currentData().toString();
    mOptions->setTitle(
        QStringLiteral("Scan options of the %1").arg(QString::fromLatin1(kKindWords[int(kind)])));
    SaneDeviceChoices choices;
    QString error;
    // An empty device name or a library error disables the three option boxes and puts the reason
    // in the note.
    if (device.isEmpty() || !saneDeviceChoices(device, choices, &error)) {
        mOptionsNote->setText(device.isEmpty() ? QStringLiteral("No device chosen.") : error);
        for (QComboBox* c : {mSource, mResolution, mMode})
            c->setEnabled(false);
        return;
    }
    const SaneScanSettings stored = storedScanSettings(mStore, kind);
    // The stored value wins when the device still offers it; otherwise the device's current value
    // is chosen, and if neither is listed the index becomes -1.
    const auto fill = [](QComboBox* c, const QStringList& items, const QString& want,
                         const QString& current) {
        c->addItems(items);
        const int at = c->findText(want);
        c->setCurrentIndex(at >= 0 ? at : c->findText(current));
        c->setEnabled(!items.isEmpty());
    };
    fill(mSource, choices.sources, stored.source, choices.source);
    fill(mMode, choices.modes, stored.mode, choices.mode);
    for (int dpi : choices.resolutions)
        mResolution->addItem(QStringLiteral("%1 dpi").arg(dpi), dpi);
    // A stored resolution of 0 or less means none was stored. Example: if 600 is stored but the
    // device offers 75, 150 and 300 with 300 current, the first lookup gives -1 and the second
    // selects 300.
    int at = mResolution->findData(stored.resolution > 0 ? stored.resolution : choices.resolution);
    if (at < 0) at = mResolution->findData(choices.resolution);
    mResolution->setCurrentIndex(at);
    mResolution->setEnabled(!choices.resolutions.isEmpty());
    mOptionsNote->clear();
    mOptionsLoaded = true;
}

DeviceSettingsDialog::~DeviceSettingsDialog()
{
    // Cancel, then join: the worker captures this and must end before the dialog's members go.
    if (!mPreviewThread) return;
    mPreviewScan->cancel();
    mPreviewThread->wait();
    delete mPreviewThread;
}

void DeviceSettingsDialog::setChoicesLocked(bool locked)
{
    // One library call at a time: the boxes open devices too.
    for (QComboBox* w : findChildren<QComboBox*>())
        w->setEnabled(!locked && w->count() > 0);
    for (size_t k = 0; k < 3 && !locked; ++k)
        if (!mBoxEnabled[k]) mBoxes[k]->setEnabled(false);
    mPreviewButton->setEnabled(!locked);
    if (auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttons")))
        buttons->setEnabled(!locked);
}

void DeviceSettingsDialog::previewScan()
{
    const QString device = box(mOptionsKind)->currentData().toString();
    // Only one preview runs at a time, and it needs options that loaded from a real device.
    if (mPreviewThread || device.isEmpty() || !mOptionsLoaded) return;
    SaneScanSettings s;
    s.source = mSource->currentText();
    s.mode = mMode->currentText();
    s.resolution = mResolution->count() > 0 ? mResolution->itemData(0).toInt() : 0; // the roughest
    s.preview = true;
    // The worker holds its own reference to the scan, while mPreviewScan keeps one so that cancel
    // can be called from the GUI thread.
    mPreviewScan = std::make_shared<SaneScan>(device, s);
    std::shared_ptr<SaneScan> scan = mPreviewScan;
    mPreviewThread = QThread::create([this, scan] {
        const SaneScanResult result = scan->run();
        // The queued call runs previewDone on the dialog's thread; the result is copied into the
        // functor.
        QMetaObject::invokeMethod(
            this, [this, result] { previewDone(result); }, Qt::QueuedConnection);
    });
    setChoicesLocked(true);
    mPreview->setText(QStringLiteral("Scanning..."));
    mPreviewThread->start();
}

void DeviceSettingsDialog::previewDone(const SaneScanResult& result)
{
    // Posting the result is the worker's last step, so this wait is short; the thread is joined
    // before it is deleted.
    mPreviewThread->wait();
    delete mPreviewThread;
    mPreviewThread = nullptr;
    mPreviewScan.reset();
    setChoicesLocked(false);
    // A Cancel pressed during the preview closes the dialog only now, after the choices are
    // unlocked.
    if (mRejectPending) {
        QDialog::reject();
        return;
    }
    if (result.image.isNull()) {
        // A cancellation by the user leaves the area blank; any other failure shows the library's
        // error text.
        mPreview->setText(result.cancelledByUser ? QString() : result.error);
        mPreview->setWordWrap(true);
        return;
    }
    mPreview->setPixmap(QPixmap::fromImage(result.image.scaled(
        mPreview->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void DeviceSettingsDialog::accept()
{
    if (mPreviewThread) return;
    // Called with the same kind, showOptionsFor stores the options on show and then reloads them.
    showOptionsFor(mOptionsKind); // stores the options on show
    QDialog::accept();
}

void DeviceSettingsDialog::reject()
{
    // The real reject is postponed, because the worker thread still runs and uses this dialog.
    if (mPreviewThread) {
        mPreviewScan->cancel(); // the dialog goes once the scan has stopped
        mRejectPending = true;
        return;
    }
    QDialog::reject();
}

AcquireProgressDialog::AcquireProgressDialog(const QString& deviceLabel, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("acquireProgress"));
    setWindowTitle(QStringLiteral("Acquire Picture"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Acquiring a picture from %1...").arg(deviceLabel), this));
    mBar = new QProgressBar(this);
    mBar->setRange(0, 0); // until the device tells the picture's size
    layout->addWidget(mBar);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    mCancel = buttons->button(QDialogButtonBox::Cancel);
    mCancel->setObjectName(QStringLiteral("cancelScan"));
    connect(mCancel, &QPushButton::clicked, this, &AcquireProgressDialog::reject);
    layout->addWidget(buttons);
    dialogs::setMinimumWidthInChars(this, 40);
}

void AcquireProgressDialog::setPercent(int percent)
{
    // The first report turns the busy indicator into a 0–100 bar.
    mBar->setRange(0, 100);
    mBar->setValue(percent);
}

void AcquireProgressDialog::reject()
{
    mCancel->setEnabled(false); // the device is told once; the window goes when the scan ends
    // The window stays open; whoever listens to cancelRequested closes it when the scan ends.
    emit cancelRequested();
}

} // namespace pigmenta
