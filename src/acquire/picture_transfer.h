#pragma once
// PictureTransfer: the picture commands that cross the program's edge. It
// brings a picture into the document from a file, the clipboard or a
// device's temporary file, and writes the initial (or edited), converted or
// pattern image to a picture file.
//
// Folders: every successful load or save remembers the folder of the chosen
// file (without a trailing separator) in the caller's PictureFolders; cancel
// and failure leave them as they were. Before each dialog the start folder is
// handed over through CONVERT.INI in the application folder and read back by
// the dialog layer. The document and the folders belong to the caller and
// must outlive this object.

#include "doc/tessel20_doc.h"
#include "pattern/imaging/wa.h"

#include <QString>

#include <functional>

class QMimeData;
class QWidget;

namespace pigmenta {

// The folders of the settings section PATHS, held by the application.
struct PictureFolders {
    QString images;    // IMAGES: picture import and "Save Picture As"
    QString converted; // CONVERTED: exported converted pictures
    QString patterns;  // PATTERNS: exported painting patterns
};

class PictureTransfer {
public:
    // Our dialog layer: return the chosen file, or an empty string on Cancel.
    using OpenChooser = std::function<QString(QWidget* parent, const QString& startDir)>;
    using SaveChooser = std::function<QString(QWidget* parent, const QString& startDir,
                                              const QString& suggestedName)>;
    using ErrorSink = std::function<void(const QString& message)>;

    // Default choosers are the picture file dialogs; the default error sink a
    // warning box on `parent`.
    PictureTransfer(CTessel20Doc& doc, PictureFolders& folders, QString appDir, QWidget* parent);

    void setOpenChooser(OpenChooser chooser) { mOpenChooser = std::move(chooser); }
    void setSaveChooser(SaveChooser chooser) { mSaveChooser = std::move(chooser); }
    void setErrorSink(ErrorSink sink) { mErrorSink = std::move(sink); }

    // Each returns true when the document got a new picture or a file was
    // written.
    bool loadPicture();           // "&Disk..."
    // The open dialog and the file's picture, without touching the document
    // ("Insert picture"); null on Cancel or failure (the error sink has then
    // been told why).
    WA choosePicture(QString* chosenPath = nullptr);
    bool canPaste() const;        // the clipboard offers a bitmap
    bool pastePicture();          // "P&aste Picture"
    bool savePicture();           // the edited picture while editing, else the initial one
    bool saveConvertedPicture();  // "Save &Converted Picture As..."
    bool savePattern();           // "Save &Painting Pattern As..."
    // A picture a scanner or camera wrote to a temporary file: it enters as a
    // device picture and the file is deleted, unless the user keeps the
    // current project at the save-changes question (the file then stays).
    bool loadFromTemporaryFile(const QString& path);

    // The bitmap the clipboard offers: device-independent bitmap bytes where
    // offered (their conversion decides: a compressed or unsupported one
    // gives a null image), else the clipboard's image, else the first image/*
    // format Qt can decode. Null when there is none.
    static WA imageFromMimeData(const QMimeData* data);
    // True when imageFromMimeData has something to try.
    static bool offersPicture(const QMimeData* data);

private:
    bool exportImage(WA image, QString& folder, const QString& suggestedName, const QString& title);
    // Writes `folder` as `key` to CONVERT.INI and answers where the dialog
    // should start: the value read back, or `folder` when the hand-over failed.
    QString handOver(const QString& key, const QString& folder) const;
    QString baseName() const;
    void reportError(const QString& message) const;

    CTessel20Doc& mDoc;
    PictureFolders& mFolders;
    QString mAppDir;
    QWidget* mParent;
    OpenChooser mOpenChooser;
    SaveChooser mSaveChooser;
    QString mSaveTitle; // of the save dialog the default chooser opens next
    ErrorSink mErrorSink;
};

} // namespace pigmenta
