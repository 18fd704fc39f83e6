/*
 * Wraps the SANE library in a few calls: a counted start and end of the library, a device list,
 * one device's mode, source and resolution choices, and a scan that turns the device's frames into
 * a QImage. SaneScan::run opens the device and publishes the handle under mMutex so that cancel()
 * can call sane_cancel from another thread. It then applies the settings, reads frames until the
 * device marks the last one, withdraws the handle, closes the device and builds the picture with
 * saneFramesToImage. Options are looked up by name right before each use, because setting one
 * option can change which others are active.
 */
#include "acquire/sane_scan.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>

namespace pigmenta {

namespace {

// The number of live SaneLibrary objects and whether sane_init succeeded for the current run; both
// are read and changed only under gLibraryMutex.
std::mutex gLibraryMutex;
int gLibraryUsers = 0;
bool gLibraryReady = false;

// A null library string becomes a null QString.
QString fromSane(SANE_String_Const s)
{
    return s ? QString::fromUtf8(s) : QString();
}

// Finds an active option by its well-known name; -1 when there is none.
int findOption(SANE_Handle h, const char* name, const SANE_Option_Descriptor** out = nullptr)
{
    // Option 0 is the option-count option in SANE, so the search starts at 1 and ends at the first
    // null descriptor. An inactive option with the right name is skipped.
    for (SANE_Int i = 1;; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, i);
        if (!d) return -1;
        if (d->name && std::strcmp(d->name, name) == 0 && SANE_OPTION_IS_ACTIVE(d->cap)) {
            if (out) *out = d;
            return i;
        }
    }
}

// Only a string-list constraint yields choices; any other constraint gives an empty list, and
// applySettings then never sets that option.
QStringList stringChoices(const SANE_Option_Descriptor* d)
{
    QStringList list;
    if (d->constraint_type == SANE_CONSTRAINT_STRING_LIST)
        for (const SANE_String_Const* s = d->constraint.string_list; s && *s; ++s)
            list << fromSane(*s);
    return list;
}

// A FIXED word is converted to a double and rounded to the nearest integer, so 299.6 becomes 300;
// an INT word is used as it stands.
int wordToDpi(const SANE_Option_Descriptor* d, SANE_Word w)
{
    return d->type == SANE_TYPE_FIXED ? int(SANE_UNFIX(w) + 0.5) : int(w);
}

// Resolutions worth offering: the device's list, or the usual steps inside
// its range.
QList<int> resolutionChoices(const SANE_Option_Descriptor* d)
{
    // In a word list, entry 0 holds the count and the values follow at 1 ... count. A range yields
    // its ends plus the usual steps that fall inside them: 50 ... 1600 gives 50, 75, 100, 150,
    // 200, 300, 600, 1200, 1600. Any other constraint gives an empty list.
    QList<int> list;
    if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
        const SANE_Word* words = d->constraint.word_list;
        for (SANE_Word i = 1; words && i <= words[0]; ++i)
            list << wordToDpi(d, words[i]);
    } else if (d->constraint_type == SANE_CONSTRAINT_RANGE) {
        const int lo = wordToDpi(d, d->constraint.range->min);
        const int hi = wordToDpi(d, d->constraint.range->max);
        for (int v : {lo, 75, 100, 150, 200, 300, 600, 1200, 2400, hi})
            if (v >= lo && v <= hi && !list.contains(v)) list << v;
        std::sort(list.begin(), list.end());
    }
    return list;
}

QString currentString(SANE_Handle h, int option, const SANE_Option_Descriptor* d)
{
    // The buffer is zero-filled and at least one byte long, so the string always ends even for a
    // size of 0. A failed read gives a null string.
    QByteArray buffer(std::max<SANE_Int>(d->size, 1), '\0');
    if (sane_control_option(h, option, SANE_ACTION_GET_VALUE, buffer.data(), nullptr) !=
        SANE_STATUS_GOOD)
        return QString();
    return QString::fromUtf8(buffer.constData());
}

int currentDpi(SANE_Handle h, int option, const SANE_Option_Descriptor* d)
{
    SANE_Word w = 0;
    // Only a single-word option is read; an array-valued resolution or a failed read gives 0,
    // meaning unknown.
    if (d->size != sizeof(SANE_Word)) return 0;
    if (sane_control_option(h, option, SANE_ACTION_GET_VALUE, &w, nullptr) != SANE_STATUS_GOOD)
        return 0;
    return wordToDpi(d, w);
}

// Sets what the device offers; a value it does not take is left as it was
// (a stored mode may name what another device called its colour mode).
void applySettings(SANE_Handle h, const SaneScanSettings& s)
{
    // `d` is shared by the lambda and the later steps. findOption writes it only when the option
    // is found, and every use first checks the returned index.
    const SANE_Option_Descriptor* d = nullptr;
    const auto setString = [&](const char* name, const QString& value) {
        const int o = findOption(h, name, &d);
        // An empty value leaves the device's own setting in place.
        if (o < 0 || value.isEmpty() || !SANE_OPTION_IS_SETTABLE(d->cap)) return;
        // Only an exact entry of the device's list is written.
        if (!stringChoices(d).contains(value)) return;
        QByteArray v = value.toUtf8();
        // The value is padded with zeros to the option's size, and always keeps room for its
        // terminator.
        v.resize(std::max<qsizetype>(d->size, v.size() + 1), '\0');
        sane_control_option(h, o, SANE_ACTION_SET_VALUE, v.data(), nullptr);
    };
    // Source first: a feeder may offer other modes and resolutions.
    setString(SANE_NAME_SCAN_SOURCE, s.source);
    setString(SANE_NAME_SCAN_MODE, s.mode);
    int o = findOption(h, SANE_NAME_SCAN_RESOLUTION, &d);
    // A resolution of 0 keeps the device's value; only a single-word option is written.
    if (o >= 0 && s.resolution > 0 && SANE_OPTION_IS_SETTABLE(d->cap) &&
        d->size == sizeof(SANE_Word)) {
        // A FIXED option needs the value in fixed point, so 300 is passed through SANE_FIX; an INT
        // option takes it as it is.
        SANE_Word w = d->type == SANE_TYPE_FIXED ? SANE_FIX(double(s.resolution)) : s.resolution;
        sane_control_option(h, o, SANE_ACTION_SET_VALUE, &w, nullptr);
    }
    o = findOption(h, SANE_NAME_PREVIEW, &d);
    // Unlike the string options, preview is written whenever the device has a settable boolean for
    // it, so false switches a device's preview off.
    if (o >= 0 && SANE_OPTION_IS_SETTABLE(d->cap) && d->type == SANE_TYPE_BOOL) {
        SANE_Bool b = s.preview ? SANE_TRUE : SANE_FALSE;
        sane_control_option(h, o, SANE_ACTION_SET_VALUE, &b, nullptr);
    }
}

// One sample of a row scaled to 0 ... 255. `index` counts samples along the row.
inline int sampleAt(const uchar* row, int index, int depth)
{
    // At depth 1, bits are packed most significant first: sample 10 is bit 5 of byte 1. At depth
    // 16, only the high byte is kept, so 0xABCD becomes 0xAB. Depth 8 is one byte per sample.
    switch (depth) {
    case 1: return ((row[index >> 3] >> (7 - (index & 7))) & 1) ? 255 : 0;
    case 16: {
        quint16 v;
        std::memcpy(&v, row + 2 * index, 2); // native byte order
        return v >> 8;
    }
    default: return row[index];
    }
}

} // namespace

QString SaneDeviceInfo::label() const
{
    // Vendor and model are joined and trimmed. When both are empty, the label is just the name;
    // when only the vendor is empty, it reads "Model (name)".
    const QString product = QStringList{vendor, model}.join(QLatin1Char(' ')).trimmed();
    return product.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(product, name);
}

SaneLibrary::SaneLibrary()
{
    // Only the first live instance calls sane_init; later ones take the recorded result.
    std::lock_guard lock(gLibraryMutex);
    if (gLibraryUsers++ == 0) {
        SANE_Int version = 0;
        gLibraryReady = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
    }
    mReady = gLibraryReady;
}

SaneLibrary::~SaneLibrary()
{
    std::lock_guard lock(gLibraryMutex);
    // The last instance ends the library only if it started. The count drops even after a failed
    // start, so the next first instance tries sane_init again.
    if (--gLibraryUsers == 0 && gLibraryReady) {
        sane_exit();
        gLibraryReady = false;
    }
}

std::vector<SaneDeviceInfo> saneDevices()
{
    std::vector<SaneDeviceInfo> list;
    const SANE_Device** devices = nullptr;
    // SANE_FALSE asks for network devices as well as local ones. The list ends with a null entry,
    // and its strings are copied into QStrings.
    if (sane_get_devices(&devices, SANE_FALSE) != SANE_STATUS_GOOD || !devices) return list;
    for (const SANE_Device** d = devices; *d; ++d)
        list.push_back({fromSane((*d)->name), fromSane((*d)->vendor), fromSane((*d)->model),
                        fromSane((*d)->type)});
    return list;
}

bool saneDeviceChoices(const QString& device, SaneDeviceChoices& out, QString* error)
{
    SANE_Handle h = nullptr;
    const SANE_Status status = sane_open(device.toUtf8().constData(), &h);
    if (status != SANE_STATUS_GOOD) {
        if (error) *error = saneStatusText(status);
        return false;
    }
    // `out` is reset only after a successful open; options the device lacks then stay as empty
    // lists and 0.
    out = {};
    const SANE_Option_Descriptor* d = nullptr;
    if (int o = findOption(h, SANE_NAME_SCAN_MODE, &d); o >= 0) {
        out.modes = stringChoices(d);
        out.mode = currentString(h, o, d);
    }
    if (int o = findOption(h, SANE_NAME_SCAN_SOURCE, &d); o >= 0) {
        out.sources = stringChoices(d);
        out.source = currentString(h, o, d);
    }
    if (int o = findOption(h, SANE_NAME_SCAN_RESOLUTION, &d); o >= 0) {
        out.resolutions = resolutionChoices(d);
        out.resolution = currentDpi(h, o, d);
    }
    sane_close(h);
    return true;
}

QString saneStatusText(int status)
{
    // Statuses not listed here, including success, give the generic sentence.
    switch (SANE_Status(status)) {
    case SANE_STATUS_UNSUPPORTED:
        return QStringLiteral("The device does not support the chosen settings.");
    case SANE_STATUS_CANCELLED: return QStringLiteral("The device cancelled the scan.");
    case SANE_STATUS_DEVICE_BUSY:
        return QStringLiteral(
            "The device is busy. Close any other program that uses it and try again.");
    case SANE_STATUS_INVAL: return QStringLiteral("The device rejected the scan settings.");
    case SANE_STATUS_JAMMED: return QStringLiteral("The document feeder is jammed.");
    case SANE_STATUS_NO_DOCS: return QStringLiteral("The document feeder is empty.");
    case SANE_STATUS_COVER_OPEN: return QStringLiteral("The device's cover is open.");
    case SANE_STATUS_IO_ERROR:
        return QStringLiteral(
            "The device could not be read. Check that it is connected and switched on.");
    case SANE_STATUS_NO_MEM: return QStringLiteral("There is not enough memory for the scan.");
    case SANE_STATUS_ACCESS_DENIED: return QStringLiteral("Access to the device was denied.");
    case SANE_STATUS_EOF: return QStringLiteral("The device sent no picture.");
    default: return QStringLiteral("The device reported an error.");
    }
}

QImage saneFramesToImage(const std::vector<SaneFrame>& frames, int dpi)
{
    // Width, row length and depth come from the first frame; other frames must match them.
    if (frames.empty()) return QImage();
    const SaneFrame& first = frames.front();
    const int width = first.pixelsPerLine;
    const int bpl = first.bytesPerLine;
    const int depth = first.depth;
    if (width <= 0 || bpl <= 0 || (depth != 1 && depth != 8 && depth != 16)) return QImage();
    // A device that did not know its height (a hand scanner) ends with the data.
    int height =
        int(std::min<qsizetype>(first.lines > 0 ? first.lines : INT_MAX, first.data.size() / bpl));
    const bool gray = first.format == SANE_FRAME_GRAY;
    const bool interleaved = first.format == SANE_FRAME_RGB;
    const int channels = interleaved ? 3 : 1;
    // Guards against reading past a row: width 100 in RGB at depth 8 needs 2400 bits, so bpl must
    // be at least 300.
    if (qint64(width) * channels * depth > qint64(bpl) * 8) return QImage();
    // The first frame is also in `frames`, so it goes through the same check. The height shrinks
    // to the shortest colour frame.
    if (!gray && !interleaved) {
        // Three frames, one per colour, in any order.
        for (const SaneFrame& f : frames) {
            if (f.pixelsPerLine != width || f.bytesPerLine != bpl || f.depth != depth ||
                f.format < SANE_FRAME_RED || f.format > SANE_FRAME_BLUE)
                return QImage();
            height = int(std::min<qsizetype>(height, f.data.size() / bpl));
        }
    }
    if (height <= 0) return QImage();

    // Format_RGB888 stores 3 bytes per pixel in R, G, B order, which matches the channel index c
    // used below.
    QImage image(width, height, gray ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    if (image.isNull()) return QImage();
    for (int y = 0; y < height; ++y) {
        uchar* out = image.scanLine(y);
        if (gray || interleaved) {
            const auto* row =
                reinterpret_cast<const uchar*>(first.data.constData()) + qsizetype(y) * bpl;
            // Line art: a set bit is black ink; in colour a set bit is full intensity.
            for (int i = 0; i < width * channels; ++i) {
                const int v = sampleAt(row, i, depth);
                // For interleaved RGB, `i` counts samples across all three channels, so it serves
                // both as sampleAt's index and as the output byte. One-bit gray is inverted so
                // that ink turns black.
                out[i] = uchar(gray && depth == 1 ? 255 - v : v);
            }
        } else {
            for (const SaneFrame& f : frames) {
                // Each frame's colour picks its channel: red 0, green 1, blue 2.
                const int c = f.format - SANE_FRAME_RED;
                const auto* row =
                    reinterpret_cast<const uchar*>(f.data.constData()) + qsizetype(y) * bpl;
                for (int x = 0; x < width; ++x)
                    out[3 * x + c] = uchar(sampleAt(row, x, depth));
            }
        }
    }
    if (dpi > 0) {
        // 300 dpi is 300 / 0.0254 = 11811.02, which rounds to 11811 dots per metre. With dpi 0,
        // QImage keeps its default.
        const int dpm = int(dpi / 0.0254 + 0.5);
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
    }
    return image;
}

SaneScan::SaneScan(QString device, SaneScanSettings settings)
    : mDevice(std::move(device)), mSettings(std::move(settings))
{
}

SaneScan::~SaneScan() = default;

void SaneScan::cancel()
{
    // The flag is set before the lock, so run() stops even when no handle is published yet.
    // sane_cancel is called only while the handle is published, under the same mutex that run()
    // takes to set and clear it.
    mCancelled = true;
    std::lock_guard lock(mMutex);
    if (mHandle) sane_cancel(static_cast<SANE_Handle>(mHandle));
}

SaneScanResult SaneScan::run(const std::function<void(int)>& progress)
{
    SaneScanResult result;
    SANE_Handle h = nullptr;
    SANE_Status status = sane_open(mDevice.toUtf8().constData(), &h);
    if (status != SANE_STATUS_GOOD) {
        result.error = saneStatusText(status);
        return result;
    }
    {
        std::lock_guard lock(mMutex);
        // From here on, cancel() can reach this handle.
        mHandle = h;
    }
    applySettings(h, mSettings);
    int dpi = 0;
    const SANE_Option_Descriptor* resolution = nullptr;
    // The resolution is read back after applySettings, so the picture carries the value the device
    // actually took, or 0 when unknown.
    if (int o = findOption(h, SANE_NAME_SCAN_RESOLUTION, &resolution); o >= 0)
        dpi = currentDpi(h, o, resolution);

    std::vector<SaneFrame> frames;
    // One 64 KiB read buffer serves every frame.
    std::vector<SANE_Byte> buffer(64 * 1024);
    bool last = false;
    // One pass per frame: a three-pass colour scan repeats sane_start for red, green and blue
    // until the device reports the last frame.
    while (!last && status == SANE_STATUS_GOOD && !mCancelled) {
        status = sane_start(h);
        if (status != SANE_STATUS_GOOD) break;
        SANE_Parameters p{};
        status = sane_get_parameters(h, &p);
        if (status != SANE_STATUS_GOOD) break;
        SaneFrame frame{int(p.format), p.bytes_per_line, p.pixels_per_line, p.lines, p.depth, {}};
        // The size is known only when lines are; a device of unknown height gets no progress
        // reports.
        const qint64 expected = p.lines > 0 ? qint64(p.lines) * p.bytes_per_line : 0;
        if (expected > 0) frame.data.reserve(expected);
        int lastPercent = -1;
        for (;;) {
            SANE_Int got = 0;
            status = sane_read(h, buffer.data(), SANE_Int(buffer.size()), &got);
            if (status != SANE_STATUS_GOOD) break;
            frame.data.append(reinterpret_cast<const char*>(buffer.data()), got);
            if (progress && expected > 0) {
                // The percentage is capped at 100 and reported only when it changes: 1,500,000 of
                // 3,000,000 bytes reports 50 once.
                const int percent = int(std::min<qint64>(100, frame.data.size() * 100 / expected));
                if (percent != lastPercent) progress(lastPercent = percent);
            }
        }
        // EOF is the normal end of a frame. Any other status, such as one caused by cancel or a
        // device error, stops the outer loop.
        if (status == SANE_STATUS_EOF) status = SANE_STATUS_GOOD;
        last = p.last_frame;
        frames.push_back(std::move(frame));
    }
    {
        std::lock_guard lock(mMutex);
        // The handle is withdrawn before it is closed, so a late cancel() cannot reach a closed
        // handle.
        mHandle = nullptr;
    }
    sane_cancel(h); // ends the scan cycle the device is in, whatever happened
    sane_close(h);

    // A cancel outranks any error status, including the one sane_cancel itself causes.
    if (mCancelled) {
        result.cancelledByUser = true;
        return result;
    }
    if (status != SANE_STATUS_GOOD) {
        result.error = saneStatusText(status);
        return result;
    }
    // A null picture from frames the device did deliver is reported as an unreadable form.
    result.image = saneFramesToImage(frames, dpi);
    if (result.image.isNull())
        result.error =
            QStringLiteral("The device sent a picture in a form this program cannot read.");
    return result;
}

} // namespace pigmenta
