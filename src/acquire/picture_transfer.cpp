/*
 * PictureTransfer moves pictures between the document and picture files or the clipboard. Opening
 * runs through handOver (the remembered folder is written to the convert ini and read back), then
 * the open chooser, then loadPicture, then the document's ReplacePicture with the picture's
 * origin. Every export goes through exportImage, which picks the save title, chooser, folder and
 * suggested name. Choosers and the error sink are stored callables, so another front end can
 * replace the dialogs and message boxes.
 */
#include "acquire/picture_transfer.h"

#include "acquire/convert_ini.h"
#include "acquire/dib_image.h"
#include "acquire/image_file.h"
#include "acquire/picture_file_dialogs.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>

namespace pigmenta {

namespace {

// Keys under which the open and save folders are handed over through the convert ini.
const QString kOpenDir = QStringLiteral("OpenDir");
const QString kSaveDir = QStringLiteral("SaveDir");

// Clipboard formats holding a packed bitmap: the Windows clipboard's own
// format as Qt names it, then ".bmp" files as X11 programs offer them.
const QString kDibFormat =
    QStringLiteral("application/x-qt-windows-mime;value=\"DeviceIndependentBitmap\"");
// These carry a whole ".bmp" file with its file header; the Windows DIB format has none.
const QString kBmpFormats[] = {QStringLiteral("image/bmp"), QStringLiteral("image/x-bmp")};

// The folder of a chosen file, without a trailing separator (the root stays "/").
QString folderOfFile(const QString& path) { return QFileInfo(path).absolutePath(); }

// With fileHeader the bytes go to bmpFileToImage, otherwise they are read as a packed DIB by
// dibToImage.
WA fromBytes(const QByteArray& bytes, bool fileHeader)
{
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
    const size_t n = size_t(bytes.size());
    return fileHeader ? bmpFileToImage(p, n) : dibToImage(p, n);
}

} // namespace

// The save chooser reads mSaveTitle only when it runs, so exportImage sets the title before
// calling it. The default sink shows a warning box over mParent.
PictureTransfer::PictureTransfer(CTessel20Doc& doc, PictureFolders& folders, QString appDir,
                                 QWidget* parent)
    : mDoc(doc), mFolders(folders), mAppDir(std::move(appDir)), mParent(parent),
      mOpenChooser(choosePictureToOpen),
      mSaveChooser([this](QWidget* parent, const QString& startDir, const QString& name) {
          return choosePictureToSave(parent, startDir, name, mSaveTitle);
      })
{
    mErrorSink = [this](const QString& message) {
        QMessageBox::warning(mParent, QGuiApplication::applicationDisplayName(), message);
    };
}

QString PictureTransfer::handOver(const QString& key, const QString& folder) const
{
    // If the write fails, the folder is used as given. If the read-back value is empty, the folder
    // is also used as given. Otherwise the value read back wins, even when it differs.
    if (!writeConvertIni(mAppDir, key, folder)) return folder;
    const QString back = readConvertIni(mAppDir, key);
    return back.isEmpty() ? folder : back;
}

void PictureTransfer::reportError(const QString& message) const
{
    // Without a sink, messages are dropped.
    if (mErrorSink) mErrorSink(message);
}

// Returns a null WA on Cancel or on a failed load. A damage warning is shown, but its picture is
// still returned.
WA PictureTransfer::choosePicture(QString* chosenPath)
{
    const QString startDir = handOver(kOpenDir, mFolders.images);
    const QString path = mOpenChooser ? mOpenChooser(mParent, startDir) : QString();
    if (path.isEmpty()) return WA();
    QString error, warning;
    WA picture = pigmenta::loadPicture(path, &error, &warning);
    if (picture.isNull()) {
        reportError(error);
        return WA();
    }
    if (!warning.isEmpty()) reportError(warning);
    // The folder counts as used even if the caller then drops the picture.
    mFolders.images = folderOfFile(path);
    if (chosenPath) *chosenPath = path;
    return picture;
}

bool PictureTransfer::loadPicture()
{
    QString path;
    WA picture = choosePicture(&path);
    if (picture.isNull()) return false;
    // The chosen path is recorded as the picture's origin.
    return mDoc.ReplacePicture(std::move(picture), ORIGIN_FILE, path.toStdString());
}

// Any "image/" type counts, even one that later fails to decode. So canPaste can be true while
// pastePicture then returns false.
bool PictureTransfer::offersPicture(const QMimeData* data)
{
    if (!data) return false;
    if (data->hasImage() || data->hasFormat(kDibFormat)) return true;
    for (const QString& format : data->formats())
        if (format.startsWith(QLatin1String("image/"))) return true;
    return false;
}

// Tried in order: DIB, BMP files, Qt's decoded image, then encoded bytes of any "image/" type.
// Once a DIB or BMP format is present, its result is returned without trying the rest.
WA PictureTransfer::imageFromMimeData(const QMimeData* data)
{
    if (!data) return WA();
    if (data->hasFormat(kDibFormat)) return fromBytes(data->data(kDibFormat), false);
    for (const QString& format : kBmpFormats)
        if (data->hasFormat(format)) return fromBytes(data->data(format), true);
    if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        if (!image.isNull()) return fromQImage(image);
    }
    // Some X11 programs offer only encoded bytes (PNG and the like).
    for (const QString& format : data->formats()) {
        if (!format.startsWith(QLatin1String("image/"))) continue;
        const QImage image = QImage::fromData(data->data(format));
        if (!image.isNull()) return fromQImage(image);
    }
    return WA();
}

bool PictureTransfer::canPaste() const
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard && offersPicture(clipboard->mimeData());
}

bool PictureTransfer::pastePicture()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    WA picture;
    {
        // Only the decoding runs inside the busy scope; it ends before ReplacePicture.
        BusyScope busy(mDoc.host());
        picture = imageFromMimeData(clipboard->mimeData());
    }
    if (picture.isNull()) return false;
    return mDoc.ReplacePicture(std::move(picture), ORIGIN_CLIPBOARD, std::string());
}

bool PictureTransfer::loadFromTemporaryFile(const QString& path)
{
    QString error, warning;
    WA picture = pigmenta::loadPicture(path, &error, &warning);
    if (picture.isNull()) {
        // The temporary file is removed both when it fails to load and after the document takes
        // the picture. It is kept only when ReplacePicture refuses.
        QFile::remove(path);
        reportError(error);
        return false;
    }
    if (!warning.isEmpty()) reportError(warning);
    if (!mDoc.ReplacePicture(std::move(picture), ORIGIN_DEVICE, std::string())) return false;
    QFile::remove(path);
    return true;
}

QString PictureTransfer::baseName() const
{
    // The saved file's name comes first, then the origin file's, then the display name.
    // completeBaseName drops only the last suffix: "a.b.png" gives "a.b".
    if (!mDoc.pathName().empty())
        return QFileInfo(QString::fromStdString(mDoc.pathName())).completeBaseName();
    if (!mDoc.originPath().empty())
        return QFileInfo(QString::fromStdString(mDoc.originPath())).completeBaseName();
    return QString::fromStdString(mDoc.displayName());
}

// `folder` changes only after a successful save.
bool PictureTransfer::exportImage(WA image, QString& folder, const QString& suggestedName,
                                  const QString& title)
{
    if (image.isNull()) return false;
    mSaveTitle = title;
    const QString startDir = handOver(kSaveDir, folder);
    QString path = mSaveChooser ? mSaveChooser(mParent, startDir, suggestedName) : QString();
    if (path.isEmpty()) return false;
    // A chooser other than choosePictureToSave may return a name without a suffix; PNG is then
    // assumed.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".png");
    QString error;
    if (!pigmenta::savePicture(image, path, &error)) {
        reportError(error);
        return false;
    }
    folder = folderOfFile(path);
    return true;
}

bool PictureTransfer::savePicture()
{
    // A copy (shares pixels): the dialog runs an event loop.
    const WA image = mDoc.isEditing() ? mDoc.editedPicture() : mDoc.initialPicture();
    // Saving the picture shares the images folder with opening.
    return exportImage(image, mFolders.images, baseName() + QStringLiteral(".png"),
                       QStringLiteral("Save Picture As"));
}

bool PictureTransfer::saveConvertedPicture()
{
    return exportImage(mDoc.convertedPicture(), mFolders.converted,
                       baseName() + QStringLiteral("-converted.png"),
                       QStringLiteral("Export Converted Picture"));
}

bool PictureTransfer::savePattern()
{
    return exportImage(mDoc.paintingPattern(), mFolders.patterns,
                       baseName() + QStringLiteral("-pattern.png"),
                       QStringLiteral("Export Painting Pattern"));
}

} // namespace pigmenta
