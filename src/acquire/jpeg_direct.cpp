#include "acquire/jpeg_direct.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first

#include <unistd.h>

extern "C" {
#include <jerror.h>
#include <jpeglib.h>
}

namespace pigmenta {

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return:
// it jumps back to decode(), which then gives up on this road.
struct JumpingErrors {
    jpeg_error_mgr pub;
    std::jmp_buf back;
};

extern "C" void jumpBack(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<JumpingErrors*>(cinfo->err)->back, 1);
}

// Warnings are only counted (by libjpeg's own emit_message); what they say is
// left to Qt's reader, which reads any file that had one.
extern "C" void sayNothing(j_common_ptr) {}

// Reads the file with pread() from its own offset, 64 KiB at a time.
struct PreadSource {
    jpeg_source_mgr pub;
    int fd;
    off_t offset;
    JOCTET buffer[64 * 1024];
};

extern "C" void startSource(j_decompress_ptr) {}

extern "C" boolean fillBuffer(j_decompress_ptr cinfo)
{
    auto* src = reinterpret_cast<PreadSource*>(cinfo->src);
    ssize_t n;
    do {
        n = ::pread(src->fd, src->buffer, sizeof src->buffer, src->offset);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
        // The end of the file before the end of the picture: a warning (so
        // the file goes to Qt's reader), then an end marker as libjpeg asks.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        n = 2;
    } else {
        src->offset += n;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = size_t(n);
    return TRUE;
}

extern "C" void skipBytes(j_decompress_ptr cinfo, long count)
{
    if (count <= 0) return;
    auto* src = reinterpret_cast<PreadSource*>(cinfo->src);
    if (size_t(count) <= src->pub.bytes_in_buffer) {
        src->pub.next_input_byte += count;
        src->pub.bytes_in_buffer -= size_t(count);
        return;
    }
    src->offset += off_t(size_t(count) - src->pub.bytes_in_buffer);
    src->pub.bytes_in_buffer = 0;
}

extern "C" void endSource(j_decompress_ptr) {}

int dotsPerMetre(int unit, int density)
{
    // As Qt's reader computes it: unit 1 is dots per inch, 2 dots per cm.
    return unit == 1 ? int(100. * density / 2.54) : int(100. * density);
}

// Everything between setjmp and a possible longjmp lives in libjpeg's C
// frames or in the caller's: no object with a destructor is skipped.
bool decode(jpeg_decompress_struct& cinfo, JumpingErrors& errors, PreadSource& source, WA& out,
            QSize* density)
{
    if (setjmp(errors.back)) return false;
    jpeg_create_decompress(&cinfo);
    cinfo.src = &source.pub;
    jpeg_read_header(&cinfo, TRUE);
    if (errors.pub.num_warnings != 0) return false;
    // CMYK needs Qt's own inversion and scaling; anything but one or three
    // components is Qt's to refuse or read.
    if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) return false;
    if (cinfo.num_components != 1 && cinfo.num_components != 3) return false;
    // libjpeg's defaults for the DCT, upsampling and block smoothing are what
    // Qt's reader keeps at its default quality; only the pixel order changes
    // (greyscale is widened to three equal bytes, as Qt's conversion does).
    cinfo.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 3) return false;
    out = WA::create(WA_TRUECOLOR, int(cinfo.output_width), int(cinfo.output_height));
    if (out.isNull()) return false;
    uint8_t* const bits = out.bitsWrite();
    const size_t stride = size_t(out.bytesPerRow());
    // The container stores the top row first, as libjpeg delivers them.
    constexpr unsigned kRowsAtOnce = 16;
    JSAMPROW rows[kRowsAtOnce];
    while (cinfo.output_scanline < cinfo.output_height) {
        const unsigned first = cinfo.output_scanline;
        const unsigned count = std::min(kRowsAtOnce, cinfo.output_height - first);
        for (unsigned i = 0; i < count; ++i)
            rows[i] = bits + size_t(first + i) * stride;
        if (jpeg_read_scanlines(&cinfo, rows, count) == 0) return false;
    }
    jpeg_finish_decompress(&cinfo);
    if (errors.pub.num_warnings != 0) return false;
    if (density) {
        const bool stated = cinfo.density_unit == 1 || cinfo.density_unit == 2;
        *density = stated ? QSize(dotsPerMetre(cinfo.density_unit, cinfo.X_density),
                                  dotsPerMetre(cinfo.density_unit, cinfo.Y_density))
                          : QSize();
    }
    return true;
}

} // namespace

WA decodeJpegDirectly(int fd, QSize* dotsPerMetre)
{
    jpeg_decompress_struct cinfo{};
    JumpingErrors errors{};
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = jumpBack;
    errors.pub.output_message = sayNothing;
    PreadSource source{};
    source.pub.init_source = startSource;
    source.pub.fill_input_buffer = fillBuffer;
    source.pub.skip_input_data = skipBytes;
    source.pub.resync_to_restart = jpeg_resync_to_restart;
    source.pub.term_source = endSource;
    source.fd = fd;
    WA out;
    const bool decoded = decode(cinfo, errors, source, out, dotsPerMetre);
    jpeg_destroy_decompress(&cinfo);
    return decoded ? out : WA();
}

} // namespace pigmenta
