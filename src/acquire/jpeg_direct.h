#pragma once
// JPEG files decoded by libjpeg straight into the container's rows.
//
// Qt's JPEG reader decodes through the same system libjpeg with its default
// settings (accurate integer DCT, smooth upsampling) into 4-byte pixels, which
// loadPicture then converts a band at a time into 3-byte rows. Asking libjpeg
// for blue-green-red output gives the same bytes without the 4-byte buffer
// (a third more memory than the picture itself) and without the conversion.
//
// Only the plain case takes this road: a colour or greyscale JPEG that
// libjpeg reads without a single warning. Everything else (CMYK and YCCK
// colour, damaged or truncated data, a picture the container cannot hold)
// returns nothing, and the caller reads the file through Qt as before, so
// Qt's messages and its handling of odd files stay exactly what they were.

#include "pattern/imaging/wa.h"

#include <QSize>

namespace pigmenta {

// Decodes the JPEG file open as `fd` from its first byte. The file is read
// with pread(), so the descriptor's offset (which a Qt reader on the same
// descriptor relies on) is left alone. `dotsPerMetre` receives the file's
// JFIF density as Qt's reader would set it on its image (zero included), or
// an invalid size when the file states none (Qt's image then keeps its
// default). The
// picture's own resolution is left for the caller to set.
// Returns a null WA when the file must go through Qt instead.
WA decodeJpegDirectly(int fd, QSize* dotsPerMetre);

} // namespace pigmenta
