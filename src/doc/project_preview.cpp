/*
 * Opens a project file with a host that answers every question No and with settings held in
 * memory, takes its converted picture or else its initial one, and scales it by nearest pixel into
 * the target narrowed to the picture's proportions. Every failure ends in a grey buffer over the
 * whole target with hasPicture false: a refused open, a null picture, an empty target or narrowed
 * rectangle, or a thrown exception. Both scale and fillGrey size the buffer from preview.rect, so
 * rect must be set before either runs.
 */
#include "doc/project_preview.h"

#include "doc/tessel20_doc.h"

namespace pigmenta {

namespace {

constexpr uint8_t kNoPictureGrey = 92;

struct SilentHost : DocHost {
    // Every message the document would show is answered No at once, so opening a file for a
    // preview never waits on the user.
    MsgAnswer messageBox(int, MsgStyle, const std::string&) override { return MsgAnswer::No; }
};

// One 24-bit row rounded up to a multiple of 4 bytes: width 5 gives 15 + 3 = 18, masked down to
// 16.
size_t paddedRow(int width) { return (size_t(width) * 3 + 3) & ~size_t(3); }

void fillGrey(ProjectPreview& p)
{
    // Negative sizes count as zero, so the buffer size cannot wrap around.
    const int w = std::max(p.rect.width, 0), h = std::max(p.rect.height, 0);
    p.pixels.assign(paddedRow(w) * size_t(h), kNoPictureGrey);
}

// The target narrowed to the picture's proportions, centred in the target.
Rect narrow(const Rect& target, int pw, int ph)
{
    Rect r = target;
    const int64_t tw = target.width, th = target.height;
    // The aspect ratios are compared by cross-multiplying in 64 bits. It is true when the picture
    // is relatively wider than the target, and then the height shrinks: with a 200x100 target and
    // a 400x100 picture, 200*100 < 100*400, so the height becomes 200*100/400 = 50 and the y
    // offset becomes 25.
    if (tw * ph < th * pw) {
        r.height = int(tw * ph / pw);
        r.y = target.y + int((th - r.height) / 2);
    } else {
        r.width = int(th * pw / ph);
        r.x = target.x + int((tw - r.width) / 2);
    }
    return r;
}

void scale(const WA& picture, ProjectPreview& p)
{
    const int ow = p.rect.width, oh = p.rect.height;
    const size_t stride = paddedRow(ow);
    // The buffer is zero-filled first, so the padding bytes at each row's end stay zero.
    p.pixels.assign(stride * size_t(oh), 0);
    const int pw = picture.width(), ph = picture.height();
    const bool trueColor = picture.type() == WA_TRUECOLOR;
    for (int r = 0; r < oh; ++r) {
        // The source row is found by truncating division, so r < oh always gives y < ph.
        const int y = int(int64_t(r) * ph / oh);
        uint8_t* out = p.pixels.data() + size_t(r) * stride;
        for (int c = 0; c < ow; ++c) {
            const int x = int(int64_t(c) * pw / ow);
            if (trueColor) {
                // Truecolour rows are copied byte for byte, in their stored order.
                const uint8_t* in = picture.row(y) + 3 * size_t(x);
                out[3 * c] = in[0];
                out[3 * c + 1] = in[1];
                out[3 * c + 2] = in[2];
            } else {
                uint8_t v, g, b;
                // Other pictures are read as palette indices: the first byte is the index, and its
                // entry is written in blue, green, red order.
                picture.GetPixel(x, y, v, g, b);
                const PALETTEENTRY& e = picture.palette()[v];
                out[3 * c] = e.peBlue;
                out[3 * c + 1] = e.peGreen;
                out[3 * c + 2] = e.peRed;
            }
        }
    }
}

} // namespace

ProjectPreview readProjectPreview(const std::string& path, const std::string& brandFolder,
                                  const Rect& target)
{
    ProjectPreview preview;
    preview.rect = target;
    try {
        SilentHost host;
        MemorySettings settings;
        CTessel20Doc doc(host, settings, DocPaths{brandFolder});
        if (doc.OnOpenDocument(path)) {
            const WA& picture = doc.hasConverted() ? doc.convertedPicture() : doc.initialPicture();
            if (!picture.isNull() && target.width > 0 && target.height > 0) {
                preview.rect = narrow(target, picture.width(), picture.height());
                if (preview.rect.width > 0 && preview.rect.height > 0) {
                    scale(picture, preview);
                    preview.hasPicture = true;
                    return preview;
                }
            }
        }
    } catch (const std::exception&) {
        // No brand folder or no memory: a grey preview like any unreadable file.
    }
    // Set again because narrow may already have changed it before a later check failed.
    preview.rect = target;
    fillGrey(preview);
    return preview;
}

} // namespace pigmenta
