#pragma once
// Picture files <-> WA, through Qt's image plugins. Shared by the command-line
// tool and the desktop program; the core itself never sees Qt.
//
// Pictures enter as true colour (type 16) with the camera orientation applied
// and the file's resolution in dots per inch. Rows need no flipping: a WA keeps
// its rows top-down in memory exactly like a QImage.

#include "pattern/imaging/wa.h"

#include <QImage>
#include <QString>

namespace pigmenta {

// Reads any format the installed image plugins read. On failure returns a null
// image and sets *error to a sentence naming the problem.
WA loadPicture(const QString& path, QString* error);

// Writes an image; the format follows the file name's extension (PNG, JPEG,
// BMP, TIFF, WebP ...). The file is written beside the target and renamed over
// it only once complete, so a failed save leaves any earlier file intact.
bool savePicture(const WA& image, const QString& path, QString* error);

// A QImage of the WA's pixels. True colour and 8-bit images are wrapped
// without copying: the QImage keeps a reference to the pixel buffer and is
// valid as long as the returned object lives. Other types are expanded.
QImage toQImage(const WA& image);

// A WA of the picture: 8-bit indexed stays type 4 with its colour table,
// everything else becomes true colour (alpha is composed over white).
WA fromQImage(const QImage& image);

} // namespace pigmenta
