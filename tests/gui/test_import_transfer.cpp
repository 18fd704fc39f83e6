// Picture import and export through a real document: files in a temporary
// folder, the real clipboard, CONVERT.INI in a temporary application folder
// and choosers that answer from the test.

#include "acquire/convert_ini.h"
#include "acquire/dib_image.h"
#include "acquire/image_file.h"
#include "acquire/picture_file_dialogs.h"
#include "acquire/picture_transfer.h"
#include "doc/strings.h"
#include "doc_fixture.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QImageWriter>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <optional>

using namespace pigmenta;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// A picture whose every pixel differs from its mirror images.
QImage testPicture(int w = 6, int h = 4)
{
    // Red grows with the column and green with the row, so a flipped or mirrored read shows up as
    // wrong pixels; in the default 6×4 picture the top-left pixel is (20,10,200) and the
    // bottom-right one is (195,190,90).
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(20 + x * 35, 10 + y * 60, 200 - x * 10 - y * 20));
    return img;
}

// Every pixel of `img` (row 0 the bottom) against `want` (row 0 the top).
void expectSamePixels(const WA& img, const QImage& want)
{
    // The null and size checks use ASSERT, so a wrong picture stops here before the pixel loop
    // indexes outside it.
    ASSERT_FALSE(img.isNull());
    ASSERT_EQ(img.width(), want.width());
    ASSERT_EQ(img.height(), want.height());
    for (int r = 0; r < want.height(); ++r)
        for (int x = 0; x < want.width(); ++x) {
            uint8_t red, green, blue;
            // The WA stores rows bottom-up, so row r of `want` is read from row height-1-r; with
            // height 4, the top row r=0 is compared with stored row 3.
            img.GetPixel(x, img.height() - 1 - r, red, green, blue);
            // qRgb always sets alpha to 0xff, so the alpha bits of the wanted pixel are forced on
            // as well; the streamed x,r names the first pixel that differs.
            ASSERT_EQ(qRgb(red, green, blue), want.pixel(x, r) | 0xff000000u) << x << "," << r;
        }
}

// Encodes `img` in memory; the return value of write() is not checked, so a format the writer
// cannot produce yields whatever bytes it managed to write, possibly none.
QByteArray encoded(const QImage& img, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(img);
    return bytes;
}

// A 24-bit clipboard bitmap (bottom-up) of `img`; `compression` patched in.
QByteArray dibOf(const QImage& img, uint32_t compression = 0)
{
    // RGB888 makes the BMP writer emit 24 bits per pixel, the layout the clipboard bitmap case
    // expects.
    QByteArray bmp = encoded(img.convertToFormat(QImage::Format_RGB888), "bmp");
    // A BMP file is a 14-byte file header followed by the info header and pixels, and the
    // clipboard carries only the part after those 14 bytes.
    QByteArray dib = bmp.mid(14);
    // Offset 16 of the info header is the low byte of the compression field (after size, width,
    // height, planes and bit count), so passing 1 marks the bitmap as compressed while its pixels
    // stay uncompressed.
    dib[16] = char(compression);
    return dib;
}

// Acts on the next modal file dialog as a user would. Any modal dialog still
// open five seconds later is rejected, so a broken test fails rather than
// hangs the suite.
class DialogDriver {
public:
    // The lambda captures `this`, so the driver must be built where it stays
    // (std::optional::emplace in the tests) and not moved; destroying it destroys the timer and
    // its polling ends.
    explicit DialogDriver(std::function<void(QFileDialog*)> act)
    {
        // The five-second limit counts from construction, not from the moment a dialog opens.
        mClock.start();
        // A modal dialog runs its own event loop, which still fires this timer; that is why
        // polling activeModalWidget() works while the code under test is blocked in exec().
        QObject::connect(&mTimer, &QTimer::timeout, [this, act] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!acted) {
                if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                    // Set before `act` runs, so a dialog opened by `act` itself, or any later one,
                    // is never handed to `act` again.
                    acted = true;
                    act(dialog);
                    return;
                }
            }
            // Once `acted` is set, or when the modal widget is not a file dialog, only the time
            // limit applies.
            if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && mClock.elapsed() > 5000)
                dialog->reject();
        });
        mTimer.start(20);
    }
    // Tests read this to prove the real dialog was reached rather than the transfer returning
    // early.
    bool acted = false;

private:
    QTimer mTimer;
    QElapsedTimer mClock;
};

// The name as a user types it. selectFile() depends on the dialog's folder
// listing, which fills in the background, and may keep the suggested name.
void typeFileName(QFileDialog* dialog, const QString& name)
{
    // The dialog's name field carries this object name; if no such child exists the ASSERT ends
    // this helper with a failure and nothing is typed.
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
}

// Runs PictureTransfer against the fixture's document with the file choosers replaced by lambdas,
// so each test sets the chooser's answer beforehand and inspects afterwards what the chooser was
// asked.
class ImportTransfer : public test::DocTest {
protected:
    // The tests expect the transfer to update these folders in place after a successful import or
    // export.
    PictureFolders folders;
    QString appDir;
    QString projects;
    std::unique_ptr<PictureTransfer> transfer;
    std::vector<QString> errors;
    // Start folder handed to each call of the open chooser, in call order.
    std::vector<QString> openStarts;
    // Returned by the open chooser; an empty string acts as a cancelled dialog.
    QString openAnswer;
    struct SaveCall {
        QString startDir;
        QString suggestedName;
        QString iniSaveDir; // CONVERT.INI's SaveDir while the dialog is open
    };
    // One entry per call of the save chooser; `saveAnswer` is what each call returns, empty for
    // cancel.
    std::vector<SaveCall> saveCalls;
    QString saveAnswer;

    void SetUp() override
    {
        // The base SetUp comes first because it provides `dir` and `doc`, which everything below
        // uses.
        DocTest::SetUp();
        appDir = folder("app");
        projects = folder("Projects");
        // All three folders start as the same path with a trailing slash; the load test checks
        // that the folder taken from a chosen file carries none.
        const QString fallback = projects + QLatin1Char('/');
        folders = PictureFolders{fallback, fallback, fallback};
        makeTransfer(appDir);
    }
    void makeTransfer(const QString& app)
    {
        // Replacing `transfer` drops the previous one together with its choosers and error sink,
        // so every handler is installed again.
        transfer = std::make_unique<PictureTransfer>(*doc, folders, app, nullptr);
        transfer->setErrorSink([this](const QString& m) { errors.push_back(m); });
        transfer->setOpenChooser([this](QWidget*, const QString& start) {
            openStarts.push_back(start);
            return openAnswer;
        });
        transfer->setSaveChooser([this, app](QWidget*, const QString& start, const QString& name) {
            // SaveDir is read while the chooser runs, which shows whether CONVERT.INI was written
            // before the dialog opened; `app` is captured by value so a transfer built on another
            // folder reads its own file.
            saveCalls.push_back({start, name, readConvertIni(app, QStringLiteral("SaveDir"))});
            return saveAnswer;
        });
    }
    QString folder(const char* name)
    {
        // Creates the folder and any missing parents inside the fixture's temporary folder; the
        // mkpath result is not checked.
        const QString path = q(dir.file(name));
        QDir().mkpath(path);
        return path;
    }
    QString writePng(const QString& where, const char* name, const QImage& img = testPicture())
    {
        const QString path = where + QLatin1Char('/') + QLatin1String(name);
        // EXPECT rather than ASSERT, so a failed write is reported and the test continues, failing
        // later when the picture is read.
        EXPECT_TRUE(img.save(path, "PNG"));
        return path;
    }
    // Always reads from `appDir`, even after makeTransfer() was called with another folder.
    QString ini(const char* key) const { return readConvertIni(appDir, QLatin1String(key)); }
};

} // namespace

TEST_F(ImportTransfer, LoadTakesThePictureWithItsPathAndFolder)
{
    const QString pics = folder("pictures");
    const QString crafted = writePng(pics, "crafted.png");
    const QString coffee = QStringLiteral(PIGMENTA_SAMPLES_DIR "/coffee.png");
    // The second pass starts from the folder the first pass chose, so `before` is the Projects
    // fallback the first time and the `pictures` folder the second time.
    for (const QString& path : {crafted, coffee}) {
        SCOPED_TRACE(path.toStdString());
        const QString before = folders.images;
        openAnswer = path;
        // ASSERT because a failed load would make the following checks on the document
        // meaningless.
        ASSERT_TRUE(transfer->loadPicture());
        EXPECT_EQ(openStarts.back(), before);
        EXPECT_EQ(ini("OpenDir"), before);
        EXPECT_EQ(doc->pictureOrigin(), ORIGIN_FILE);
        EXPECT_EQ(q(doc->originPath()), path);
        EXPECT_EQ(doc->stage(), 0);
        EXPECT_EQ(folders.images, QFileInfo(path).absolutePath());
        EXPECT_FALSE(folders.images.endsWith(QLatin1Char('/')));
        // Only the size is compared for the sample file; its pixels are checked for the crafted
        // picture alone, after loading it again below.
        const QImage reference = QImageReader(path).read();
        EXPECT_EQ(doc->initialPicture().width(), reference.width());
        EXPECT_EQ(doc->initialPicture().height(), reference.height());
    }
    openAnswer = crafted;
    ASSERT_TRUE(transfer->loadPicture());
    expectSamePixels(doc->initialPicture(), testPicture());
    EXPECT_TRUE(errors.empty());
}

TEST_F(ImportTransfer, LoadIntoAModifiedPreparedProjectAsksFirst)
{
    openAnswer = writePng(folder("pictures"), "new.png");
    // The prepared project's origin is p.png in the temporary folder, which is what the check
    // after the cancelled load relies on.
    prepared();
    doc->setModified();
    // Cancel at the save-changes question must leave the converted project and its origin
    // untouched.
    host.answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(transfer->loadPicture());
    EXPECT_TRUE(doc->hasConverted());
    EXPECT_EQ(doc->originPath(), dir.file("p.png"));

    host.messages.clear();
    // No discards the changes without saving, and the load then proceeds and replaces the
    // converted project with a fresh picture at stage 0.
    host.answers = {MsgAnswer::No};
    ASSERT_TRUE(transfer->loadPicture());
    EXPECT_EQ(host.messages, std::vector<int>{str::SaveChanges});
    EXPECT_EQ(doc->pictureOrigin(), ORIGIN_FILE);
    EXPECT_EQ(doc->stage(), 0);
    EXPECT_FALSE(doc->hasConverted());
    expectSamePixels(doc->initialPicture(), testPicture());
}

TEST_F(ImportTransfer, CancelOrUnreadableFileLeavesDocumentAndFolder)
{
    loadPicture();
    // The document's picture handle is kept to check afterwards that the document still holds the
    // very same pixels, not merely equal ones.
    const WA before = doc->initialPicture();
    const QString imagesBefore = folders.images;
    const QString bad = folder("bad");
    struct Case {
        const char* name;
        QString answer;
        size_t errors;
    };
    // The cancel case is the only one without an error message; the truncated PNG keeps just its
    // first 60 bytes of a valid encoding.
    const Case cases[] = {
        {"cancel", QString(), 0},
        {"not a picture", q(dir.write("bad/garbage.png", std::string("not a picture at all"))), 1},
        {"truncated PNG", q(dir.write("bad/cut.png", encoded(testPicture(), "png").left(60).toStdString())), 1},
        {"missing file", bad + QStringLiteral("/missing.jpg"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Errors are cleared on each pass, so after the loop only the missing-file case's message
        // is left.
        errors.clear();
        openAnswer = c.answer;
        EXPECT_FALSE(transfer->loadPicture());
        EXPECT_EQ(errors.size(), c.errors);
        EXPECT_TRUE(doc->initialPicture().sharesPixelsWith(before));
        EXPECT_EQ(doc->originPath(), dir.file("p.png"));
        EXPECT_EQ(folders.images, imagesBefore);
        EXPECT_EQ(ini("OpenDir"), imagesBefore); // handed over before the dialog
    }
    ASSERT_EQ(errors.size(), 1u); // the last case
    EXPECT_TRUE(errors.front().contains(QStringLiteral("missing.jpg")));
}

TEST_F(ImportTransfer, ReadOnlyProgramFolderDoesNotStopAnImport)
{
    // A program folder that does not exist means CONVERT.INI cannot be written there; the import
    // must still run and start in the remembered folder.
    makeTransfer(q(dir.file("no-such-app-folder")));
    openAnswer = writePng(folder("pictures"), "a.png");
    const QString before = folders.images;
    ASSERT_TRUE(transfer->loadPicture());
    EXPECT_EQ(openStarts.back(), before);
    EXPECT_EQ(doc->pictureOrigin(), ORIGIN_FILE);
}

TEST_F(ImportTransfer, PasteTakesTheClipboardImageAsAClipboardPicture)
{
    QClipboard* clipboard = QApplication::clipboard();
    // With only text on the clipboard both canPaste() and pastePicture() refuse, and the document
    // gets no initial picture at all.
    clipboard->setText(QStringLiteral("just text"));
    EXPECT_FALSE(transfer->canPaste());
    EXPECT_FALSE(transfer->pastePicture());
    EXPECT_FALSE(doc->hasInitial());

    clipboard->setImage(testPicture(9, 5));
    ASSERT_TRUE(transfer->canPaste());
    ASSERT_TRUE(transfer->pastePicture());
    EXPECT_EQ(doc->pictureOrigin(), ORIGIN_CLIPBOARD);
    EXPECT_TRUE(doc->originPath().empty());
    EXPECT_EQ(doc->stage(), 0);
    expectSamePixels(doc->initialPicture(), testPicture(9, 5));
    // Clearing the clipboard keeps its picture from reaching tests that run afterwards.
    clipboard->clear();
}

TEST_F(ImportTransfer, PasteReplacesAPreparedProjectAfterTheQuestion)
{
    prepared();
    doc->setModified();
    QApplication::clipboard()->setImage(testPicture());
    // Pasting over a modified prepared project asks the same save-changes question as loading, and
    // No goes ahead with the paste.
    host.answers = {MsgAnswer::No};
    ASSERT_TRUE(transfer->pastePicture());
    EXPECT_EQ(host.messages, std::vector<int>{str::SaveChanges});
    EXPECT_FALSE(doc->hasConverted());
    EXPECT_EQ(doc->pictureOrigin(), ORIGIN_CLIPBOARD);
    QApplication::clipboard()->clear();
}

TEST(ImportMimeData, BitmapFormatsAreConvertedAndDecideThePaste)
{
    const QImage picture = testPicture(7, 3);
    // Qt's clipboard name for a Windows device-independent bitmap, which the bytes from dibOf()
    // imitate.
    const QString dib = QStringLiteral("application/x-qt-windows-mime;value=\"DeviceIndependentBitmap\"");
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QByteArray>> formats;
        bool withImage;
        bool expectPicture;
    };
    // offersPicture() is true for every case, broken ones included, so offering looks only at the
    // formats present while decoding decides whether a picture comes out; a bitmap format that
    // fails keeps the PNG bytes or image data beside it from being used.
    const Case cases[] = {
        {"clipboard bitmap", {{dib, dibOf(picture)}}, false, true},
        {"bmp file", {{QStringLiteral("image/bmp"), encoded(picture, "bmp")}}, false, true},
        {"old bmp name", {{QStringLiteral("image/x-bmp"), encoded(picture, "bmp")}}, false, true},
        {"only PNG bytes", {{QStringLiteral("image/png"), encoded(picture, "png")}}, false, true},
        {"only an image", {}, true, true},
        {"compressed bitmap beside an image", {{dib, dibOf(picture, 1)}}, true, false},
        {"broken bmp beside PNG",
         {{QStringLiteral("image/bmp"), QByteArray("BMxx")}, {QStringLiteral("image/png"), encoded(picture, "png")}},
         false, false},
        {"undecodable image bytes", {{QStringLiteral("image/png"), QByteArray("nope")}}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMimeData data;
        for (const auto& [format, bytes] : c.formats) data.setData(format, bytes);
        if (c.withImage) data.setImageData(picture);
        EXPECT_TRUE(PictureTransfer::offersPicture(&data));
        const WA img = PictureTransfer::imageFromMimeData(&data);
        EXPECT_EQ(!img.isNull(), c.expectPicture);
        if (c.expectPicture) expectSamePixels(img, picture);
    }
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    EXPECT_FALSE(PictureTransfer::offersPicture(&text));
    EXPECT_TRUE(PictureTransfer::imageFromMimeData(&text).isNull());
    // A null QMimeData pointer is accepted by both calls and simply offers nothing.
    EXPECT_FALSE(PictureTransfer::offersPicture(nullptr));
    EXPECT_TRUE(PictureTransfer::imageFromMimeData(nullptr).isNull());
}

TEST_F(ImportTransfer, TemporaryFileFromADeviceIsTakenAndDeleted)
{
    const QString scans = folder("scans");
    const QString scan = writePng(scans, "scan.png");
    // A file handed over by a device is read, then deleted, and the document records no path for
    // it.
    ASSERT_TRUE(transfer->loadFromTemporaryFile(scan));
    EXPECT_FALSE(QFile::exists(scan));
    EXPECT_EQ(doc->pictureOrigin(), ORIGIN_DEVICE);
    EXPECT_TRUE(doc->originPath().empty());
    expectSamePixels(doc->initialPicture(), testPicture());
    const QString imagesBefore = folders.images;

    // Kept project: the picture stays in its file for another try.
    doc->setModified();
    // Cancel at the save-changes question keeps the project, and the temporary file must survive
    // so the picture can be taken later.
    host.answers = {MsgAnswer::Cancel};
    const QString second = writePng(scans, "second.png", testPicture(3, 3));
    EXPECT_FALSE(transfer->loadFromTemporaryFile(second));
    EXPECT_TRUE(QFile::exists(second));
    EXPECT_EQ(doc->initialPicture().width(), 6);

    // Unreadable: deleted all the same, document unchanged.
    const QString junk = q(dir.write("scans/junk.png", std::string("junk")));
    // An unreadable file is deleted all the same; it reports one error and leaves the picture and
    // the images folder as they were.
    EXPECT_FALSE(transfer->loadFromTemporaryFile(junk));
    EXPECT_FALSE(QFile::exists(junk));
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(doc->initialPicture().width(), 6);
    EXPECT_EQ(folders.images, imagesBefore);
}

TEST_F(ImportTransfer, EachExportRemembersItsOwnFolder)
{
    prepared();
    const QString defaults = folders.patterns;
    const QString outA = folder("out-a"), outB = folder("out-b");

    saveAnswer = outA + QStringLiteral("/pattern.png");
    // Each export kind starts in and writes back its own folder; the checks after the second and
    // third saves show that one export's folder never moves another's.
    ASSERT_TRUE(transfer->savePattern());
    ASSERT_EQ(saveCalls.size(), 1u);
    EXPECT_EQ(saveCalls[0].iniSaveDir, defaults);
    EXPECT_EQ(saveCalls[0].startDir, defaults);
    EXPECT_EQ(folders.patterns, outA);

    saveAnswer = outB + QStringLiteral("/converted.png");
    ASSERT_TRUE(transfer->saveConvertedPicture());
    EXPECT_EQ(saveCalls[1].iniSaveDir, defaults);
    EXPECT_EQ(folders.converted, outB);
    EXPECT_EQ(folders.patterns, outA);
    EXPECT_EQ(folders.images, defaults);

    saveAnswer = outB + QStringLiteral("/pattern2.png");
    ASSERT_TRUE(transfer->savePattern());
    // The third save starts in out-a, where the last pattern went, although the most recent save
    // of any kind went to out-b.
    EXPECT_EQ(saveCalls[2].iniSaveDir, outA);
    EXPECT_EQ(saveCalls[2].startDir, outA);
    EXPECT_TRUE(saveCalls[2].suggestedName.endsWith(QStringLiteral(".png")));
    EXPECT_TRUE(errors.empty());

    // The files hold the images: the pattern in its palette colours, the
    // converted picture pixel for pixel.
    const QImage pattern(outA + QStringLiteral("/pattern.png"));
    const WA& want = doc->paintingPattern();
    ASSERT_EQ(pattern.width(), want.width());
    ASSERT_EQ(pattern.height(), want.height());
    for (int r = 0; r < pattern.height(); ++r)
        for (int x = 0; x < pattern.width(); ++x) {
            uint8_t index, g, b;
            // The pattern is a palette picture, so the first channel that GetPixel returns is
            // taken as a palette index and compared through the palette with the RGB value that
            // was written.
            want.GetPixel(x, want.height() - 1 - r, index, g, b);
            const PALETTEENTRY& e = want.palette()[index];
            ASSERT_EQ(pattern.pixel(x, r), qRgb(e.peRed, e.peGreen, e.peBlue));
        }
    QString error;
    EXPECT_TRUE(pigmenta::loadPicture(outB + QStringLiteral("/converted.png"), &error)
                    .samePixels(doc->convertedPicture()));
}

TEST_F(ImportTransfer, CancelledOrFailedExportLeavesTheFolder)
{
    prepared();
    const QString before = folders.converted;
    // An empty answer is a cancelled dialog: false, no error, and the folder is not moved.
    saveAnswer.clear();
    EXPECT_FALSE(transfer->saveConvertedPicture());
    EXPECT_EQ(folders.converted, before);
    EXPECT_TRUE(errors.empty());

    // The chosen folder does not exist, so the write fails with one error and the folder is still
    // not moved.
    saveAnswer = q(dir.file("no-such-folder/c.png"));
    EXPECT_FALSE(transfer->saveConvertedPicture());
    EXPECT_EQ(folders.converted, before);
    EXPECT_EQ(errors.size(), 1u);

    // Nothing to export: no dialog at all.
    doc->OnCommand(cmd::FileNew);
    doc->releasePatternImages();
    const size_t calls = saveCalls.size();
    EXPECT_FALSE(transfer->savePattern());
    EXPECT_FALSE(transfer->saveConvertedPicture());
    EXPECT_EQ(saveCalls.size(), calls);
}

TEST_F(ImportTransfer, ExportFormatFollowsTheExtension)
{
    prepared();
    const QString out = folder("formats");
    struct Case {
        const char* file;
        QByteArray format;
    };
    const Case cases[] = {{"a.png", "png"}, {"b.jpg", "jpeg"}, {"c.bmp", "bmp"},
                          {"d.tif", "tiff"}, {"e.webp", "webp"}, {"f", "png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Writer plugins such as TIFF and WebP are optional, so formats this Qt cannot write are
        // skipped instead of failing.
        if (!QImageWriter::supportedImageFormats().contains(c.format)) continue;
        saveAnswer = out + QLatin1Char('/') + QLatin1String(c.file);
        ASSERT_TRUE(transfer->saveConvertedPicture());
        // A name without an extension is written with .png added; the reader checks what is
        // actually in the file, not just its name.
        const QString written = QFileInfo(saveAnswer).suffix().isEmpty() ? saveAnswer + QStringLiteral(".png")
                                                                          : saveAnswer;
        QImageReader reader(written);
        EXPECT_EQ(reader.format(), c.format);
        EXPECT_EQ(reader.size(), QSize(doc->convertedPicture().width(), doc->convertedPicture().height()));
    }
}

TEST_F(ImportTransfer, SavePictureWritesTheEditedPictureWhileEditing)
{
    loadPicture();
    const QString out = folder("saved");
    saveAnswer = out + QStringLiteral("/initial.png");
    ASSERT_TRUE(transfer->savePicture());
    // The suggested name comes from the origin file p.png, not from the name the user last chose.
    EXPECT_EQ(saveCalls.back().suggestedName, QStringLiteral("p.png")); // after the origin file
    EXPECT_EQ(folders.images, out);
    QString error;
    EXPECT_TRUE(pigmenta::loadPicture(saveAnswer, &error).samePixels(doc->initialPicture()));

    doc->OnCommand(cmd::StartEditing);
    ASSERT_TRUE(doc->isEditing());
    // While editing, savePicture() writes the edited picture and not the initial one.
    WA edited = fromQImage(testPicture(5, 5));
    ASSERT_TRUE(doc->ApplyPictureEdit(edited));
    saveAnswer = out + QStringLiteral("/edited.png");
    ASSERT_TRUE(transfer->savePicture());
    // The dialog starts in the folder of the previous save, which was remembered as the images
    // folder.
    EXPECT_EQ(saveCalls.back().iniSaveDir, out);
    EXPECT_TRUE(pigmenta::loadPicture(saveAnswer, &error).samePixels(edited));
}

TEST_F(ImportTransfer, DefaultDialogsStartInTheHandedOverFolder)
{
    // No choosers are installed on this transfer, so the real file dialogs run and the
    // DialogDriver works them.
    transfer = std::make_unique<PictureTransfer>(*doc, folders, appDir, nullptr);
    transfer->setErrorSink([this](const QString& m) { errors.push_back(m); });
    const QString pics = folder("pictures");
    const QString picture = writePng(pics, "pick.png");
    folders.images = pics;

    QString seenDir;
    std::optional<DialogDriver> driver;
    driver.emplace([&](QFileDialog* d) {
        seenDir = d->directory().absolutePath();
        typeFileName(d, picture);
        // The full path is typed, so the accepted file does not depend on which folder the
        // dialog's listing is showing.
        static_cast<QDialog*>(d)->accept(); // QFileDialog's own is protected
    });
    ASSERT_TRUE(transfer->loadPicture());
    EXPECT_TRUE(driver->acted);
    EXPECT_EQ(seenDir, pics);
    EXPECT_EQ(q(doc->originPath()), picture);

    // Saving: the suggested name is filled in; a name typed without an
    // extension gets the one of the chosen format.
    const QString out = folder("export");
    folders.images = out;
    QString suggested;
    // emplace destroys the previous driver and its timer before constructing the next one.
    driver.emplace([&](QFileDialog* d) {
        seenDir = d->directory().absolutePath();
        suggested = d->selectedFiles().value(0);
        const QStringList filters = d->nameFilters();
        const auto jpeg = std::find_if(filters.begin(), filters.end(), [](const QString& f) {
            return f.startsWith(QStringLiteral("JPEG"));
        });
        if (jpeg != filters.end()) d->selectNameFilter(*jpeg);
        // A name typed without an extension while the JPEG filter is selected must end up as
        // shot.jpg.
        typeFileName(d, QStringLiteral("shot"));
        static_cast<QDialog*>(d)->accept(); // QFileDialog's own is protected
    });
    ASSERT_TRUE(transfer->savePicture());
    EXPECT_TRUE(driver->acted);
    EXPECT_EQ(seenDir, out);
    EXPECT_EQ(QFileInfo(suggested).fileName(), QStringLiteral("pick.png"));
    EXPECT_EQ(QImageReader(out + QStringLiteral("/shot.jpg")).format(), QByteArray("jpeg"));
    EXPECT_TRUE(errors.empty());

    // This driver rejects the dialog; savePicture() then returns false and the images folder stays
    // `out`.
    driver.emplace([](QFileDialog* d) { d->reject(); });
    EXPECT_FALSE(transfer->savePicture());
    EXPECT_EQ(folders.images, out);

    // The same typed name again: the dialog checked "shot", but "shot.jpg" is
    // what would be replaced, so the user is asked. No goes back to the
    // dialog (cancelled here) and the file stays as it was.
    const QString shot = out + QStringLiteral("/shot.jpg");
    // The bytes of shot.jpg before the overwrite tries, used to prove that answering No leaves the
    // file untouched.
    const QByteArray before = [&] {
        QFile f(shot);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(before.isEmpty());
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        QString asked;
        int dialogsSeen = 0;
        QTimer steps;
        // One timer answers both kinds of modal window: it clicks `answer` on the overwrite
        // question, types "shot" in the first file dialog and rejects any second one, so No ends
        // as a cancelled save.
        QObject::connect(&steps, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                asked = box->text();
                box->button(answer)->click();
            } else if (auto* d = qobject_cast<QFileDialog*>(modal)) {
                if (++dialogsSeen > 1) {
                    d->reject();
                    return;
                }
                const QStringList filters = d->nameFilters();
                const auto jpeg =
                    std::find_if(filters.begin(), filters.end(), [](const QString& f) {
                        return f.startsWith(QStringLiteral("JPEG"));
                    });
                if (jpeg != filters.end()) d->selectNameFilter(*jpeg);
                typeFileName(d, QStringLiteral("shot"));
                static_cast<QDialog*>(d)->accept();
            }
        });
        steps.start(20);
        const bool saved = transfer->savePicture();
        steps.stop();
        EXPECT_TRUE(asked.contains(QStringLiteral("shot.jpg already exists")))
            << asked.toStdString();
        EXPECT_EQ(saved, answer == QMessageBox::Yes);
        // Yes overwrites after one dialog; No returns to the file dialog, which is then rejected,
        // giving two dialogs and no save.
        EXPECT_EQ(dialogsSeen, answer == QMessageBox::Yes ? 1 : 2);
        QFile f(shot);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        if (answer == QMessageBox::No) EXPECT_EQ(f.readAll(), before);
    }
}

TEST(ImportPictureFile, PalettePicturesEnterAsTrueColourOverWhite)
{
    test::TempDir dir;
    QImage indexed(3, 1, QImage::Format_Indexed8);
    // The same three-colour palette is tested with its third entry opaque and fully transparent;
    // pixel x uses palette entry x.
    for (const bool transparent : {false, true}) {
        SCOPED_TRACE(transparent);
        indexed.setColorTable(
            {qRgb(200, 10, 20), qRgb(0, 0, 0), transparent ? qRgba(0, 0, 0, 0) : qRgb(1, 2, 3)});
        for (int x = 0; x < 3; ++x)
            indexed.setPixel(x, 0, uint(x));
        const QString path = QString::fromStdString(dir.file("palette.png"));
        ASSERT_TRUE(indexed.save(path));
        QString error;
        const WA picture = pigmenta::loadPicture(path, &error);
        ASSERT_FALSE(picture.isNull()) << error.toStdString();
        EXPECT_EQ(picture.type(), WA_TRUECOLOR);
        const QRgb want[] = {qRgb(200, 10, 20), qRgb(0, 0, 0),
                             transparent ? qRgb(255, 255, 255) : qRgb(1, 2, 3)};
        for (int x = 0; x < 3; ++x) {
            uint8_t r, g, b;
            // The picture is one row high, so row 0 is the same row whether storage runs top-down
            // or bottom-up.
            picture.GetPixel(x, 0, r, g, b);
            EXPECT_EQ(qRgb(r, g, b), want[x]) << x;
        }
    }
    // Camera files are often named in capitals; every platform dialog must list them.
    const QString all = openPictureFilters().front();
    EXPECT_TRUE(all.contains(QStringLiteral("*.png")) && all.contains(QStringLiteral("*.PNG")));
    EXPECT_TRUE(all.contains(QStringLiteral("*.jpg")) && all.contains(QStringLiteral("*.JPG")));
}
