#include "acquire/picture_file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QMessageBox>
#include <QRegularExpression>

namespace pigmenta {

namespace {

struct SaveFormat {
    const char* format; // name of the writer plugin
    const char* label;
    const char* patterns;
};

// PNG first: it is the default and loses nothing.
constexpr SaveFormat kSaveFormats[] = {
    {"png", "PNG picture", "*.png"},
    {"jpeg", "JPEG picture", "*.jpg *.jpeg"},
    {"bmp", "BMP picture", "*.bmp"},
    {"tiff", "TIFF picture", "*.tif *.tiff"},
    {"webp", "WebP picture", "*.webp"},
};

bool knownWriterSuffix(const QString& suffix)
{
    return !suffix.isEmpty() &&
           QImageWriter::supportedImageFormats().contains(suffix.toLower().toLatin1());
}

} // namespace

QStringList openPictureFilters()
{
    QStringList patterns;
    QStringList perFormat;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        const QString name = QString::fromLatin1(format).toLower();
        // Both cases: some platform dialogs match patterns case-sensitively,
        // and cameras write "IMG_0001.JPG".
        const QString pattern = QStringLiteral("*.%1 *.%2").arg(name, name.toUpper());
        patterns << pattern;
        perFormat << QStringLiteral("%1 (%2)").arg(name.toUpper(), pattern);
    }
    QStringList filters;
    filters << QStringLiteral("All pictures (%1)").arg(patterns.join(QLatin1Char(' ')));
    filters << perFormat;
    filters << QStringLiteral("All files (*)");
    return filters;
}

QStringList savePictureFilters()
{
    const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
    QStringList filters;
    for (const SaveFormat& f : kSaveFormats)
        if (writable.contains(QByteArray(f.format)))
            filters << QStringLiteral("%1 (%2)").arg(QString::fromLatin1(f.label),
                                                     QString::fromLatin1(f.patterns));
    return filters;
}

QString extensionOfFilter(const QString& filter)
{
    static const QRegularExpression firstPattern(QStringLiteral("\\*\\.(\\w+)"));
    const QRegularExpressionMatch m = firstPattern.match(filter);
    return m.hasMatch() ? m.captured(1) : QStringLiteral("png");
}

QString choosePictureToOpen(QWidget* parent, const QString& startDir)
{
    QFileDialog dialog(parent, QStringLiteral("Open Picture"), startDir);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(openPictureFilters());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

QString choosePictureToSave(QWidget* parent, const QString& startDir, const QString& suggestedName,
                            const QString& title)
{
    QFileDialog dialog(parent, title.isEmpty() ? QStringLiteral("Save Picture As") : title,
                       startDir);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(savePictureFilters());
    if (!suggestedName.isEmpty()) dialog.selectFile(QDir(startDir).filePath(suggestedName));
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        QString path = dialog.selectedFiles().first();
        // Checked here rather than through a default suffix, which would not
        // follow the filter and would leave "photo.v2" without a picture suffix.
        if (knownWriterSuffix(QFileInfo(path).suffix())) return path;
        path += QLatin1Char('.') + extensionOfFilter(dialog.selectedNameFilter());
        // The dialog asked about the name as typed; the file written is this
        // one, so replacing it needs the user's word too. "No" goes back to
        // the dialog.
        if (!QFileInfo::exists(path)) return path;
        const QMessageBox::StandardButton answer =
            QMessageBox::question(&dialog, dialog.windowTitle(),
                                  QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                      .arg(QFileInfo(path).fileName()));
        if (answer == QMessageBox::Yes) return path;
    }
}

} // namespace pigmenta
