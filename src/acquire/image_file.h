#pragma once
// Picture files <-> WA, through Qt's image plugins. Shared by the command-line
// tool and the desktop program; the core itself never sees Qt.
//
// Pictures enter as true colour (type 16) with the camera orientation applied
// and the file's resolution in dots per inch. Rows need no flipping: a WA keeps
// its rows top-down in memory exactly like a QImage.

#include "pattern/imaging/wa.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace pigmenta {

class AtomicFile;

// Reads any format the installed image plugins read, by content (the
// extension is only a hint). Only regular files are read, and a picture above
// the size limit of pattern/resource_limits.h is refused before it is
// decoded. On failure returns a null image and sets *error to a sentence
// naming the problem. A picture that reads but whose decoder reported damage
// (a truncated JPEG) is returned, with *warning set to one sentence for the
// user; decoder messages never reach stderr themselves.
WA loadPicture(const QString& path, QString* error, QString* warning = nullptr);

// The writer's format for a file name's extension (PNG, JPEG, BMP, TIFF,
// WebP ...), or none when no writer handles it.
std::optional<QByteArray> pictureFormatFor(const QString& path);

// Writes an image into an AtomicFile's temporary file and syncs it, without
// committing: callers with several files commit them only once all are
// written. The message carries the system's reason ("No space left on device").
bool writePicture(const WA& image, AtomicFile& target, const QByteArray& format, QString* error);

// Writes an image; the format follows the file name's extension. The file
// is written aside and put in place only once complete (see AtomicFile), so a
// failed save leaves any earlier file intact, and a symbolic link stays one.
bool savePicture(const WA& image, const QString& path, QString* error);

// A QImage of the WA's pixels. True colour and 8-bit images are wrapped
// without copying: the QImage keeps a reference to the pixel buffer and is
// valid as long as the returned object lives. Other types are expanded.
QImage toQImage(const WA& image);

// A WA of the picture: 8-bit indexed stays type 4 with its colour table,
// everything else becomes true colour (alpha is composed over white).
WA fromQImage(const QImage& image);

} // namespace pigmenta
