// Printing in the desktop program: the two print dialogs, jobs to PDF when
// no printer is installed, cancelling, the preview, and what the page code
// draws (bands, key symbols) on a raster device.

#include "acquire/image_file.h"
#include "app/app_settings.h"
#include "app/dialogs/print_dialogs.h"
#include "app/print_controller.h"
#include "doc/doc_pattern_pipeline.h"
#include "doc_fixture.h"
#include "pattern/imaging/tools/standard_tools.h"
#include "print/layout/page_layout.h"
#include "print/page_painter.h"
#include "print/pdf_output.h"
#include "temp_dir.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>

using namespace pigmenta;
using pigmenta::test::ScriptedHost;
using pigmenta::test::TempDir;

namespace {

// Built from the compile-time source directory, so the sample photo is found whatever the working
// directory of the test run.
const QString kPhoto = QStringLiteral(PIGMENTA_SOURCE_DIR "/tests/data/chelsea.png");

// Runs the pdfinfo tool on the file and parses its "Pages:" line: mid(6) drops the six characters
// of the label, so "Pages:          4" trims to "4" and gives 4. If the tool cannot start or
// prints no such line, the output has no match and the result is -1, so a page-count expectation
// then fails rather than passing by accident.
int pdfPageCount(const QString& pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished();
    const QString out = QString::fromLocal8Bit(info.readAllStandardOutput());
    for (const QString& line : out.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

// A project with a real pattern of the sample photo, sized for A5 at 150 dpi.
class PrintProject : public ::testing::Test {
protected:
    // The order matters: the print and colour settings are written first, tools are registered in
    // the site before the document and pipeline receive it, and the pipeline is attached before
    // the picture is replaced and Prepare runs. The final assertion makes every test in this
    // fixture start with a converted pattern, or stop here.
    void SetUp() override
    {
        settings.setInt("SETTINGS", "USECURPRN", 0);
        settings.setInt("SETTINGS", "PRNPAGESIZE", 4);
        settings.setInt("SETTINGS", "PRNRES", 0);
        settings.setInt("SETTINGS", "NEEDEDNUMCOLORS", 12);
        registerStandardTools(site);
        doc = std::make_unique<CTessel20Doc>(host, settings, DocPaths{PIGMENTA_BRANDS_DIR}, &site);
        generator = std::make_unique<DocPatternPipeline>(site, settings);
        doc->setPipeline(generator.get());
        QString error;
        WA picture = loadPicture(kPhoto, &error);
        // An ASSERT in SetUp ends the test before its body runs, with the loader's message
        // attached.
        ASSERT_FALSE(picture.isNull()) << error.toStdString();
        doc->ReplacePicture(std::move(picture), ORIGIN_FILE, kPhoto.toStdString());
        doc->OnCommand(cmd::Prepare);
        ASSERT_TRUE(doc->hasConverted());

        // These repeat the page size and resolution numbers written to the settings above. The
        // patterns folder is the temporary directory with a trailing slash.
        app.printerPageSize = 4;
        app.printerResolution = 0;
        app.patterns = dir.path() + "/";
        // The controller holds the app settings, the document and the window. All three are
        // members declared before it, so they are destroyed after it.
        controller = std::make_unique<CPrintController>(app, *doc, &window);
        // Every message text the controller reports is collected, so tests can count messages and
        // check where the file went. The second argument is ignored.
        controller->setMessenger([this](const QString& text, unsigned) { messages << text; });
    }

    // A null default printer means none is installed. The PDF tests skip otherwise, because the
    // job would then go to the printer.
    static bool noPrinter() { return QPrinterInfo::defaultPrinter().isNull(); }

    TempDir dir;
    ScriptedHost host;
    MemorySettings settings;
    ToolSite site;
    std::unique_ptr<CTessel20Doc> doc;
    std::unique_ptr<DocPatternPipeline> generator;
    AppSettings app;
    QWidget window;
    std::unique_ptr<CPrintController> controller;
    QStringList messages;
};

} // namespace

TEST(PrintDialogs, RangeShowsRowAndColumnOnlyForOnePage)
{
    // The argument is pages per side: 3 gives the "All 9 pages" label and spin boxes limited to
    // 1..3.
    dialogs::PrintRangeDialog dialog(3);
    auto* all = dialog.findChild<QRadioButton*>(QStringLiteral("allPages"));
    auto* one = dialog.findChild<QRadioButton*>(QStringLiteral("onePage"));
    auto* row = dialog.findChild<QSpinBox*>(QStringLiteral("row"));
    auto* column = dialog.findChild<QSpinBox*>(QStringLiteral("column"));
    ASSERT_TRUE(all && one && row && column);
    EXPECT_EQ(all->text(), QStringLiteral("&All 9 pages"));
    EXPECT_TRUE(all->isChecked());
    EXPECT_TRUE(row->isHidden());
    EXPECT_TRUE(column->isHidden());
    // A new dialog starts on all pages and reports a default-constructed choice.
    EXPECT_EQ(dialog.choice(), dialogs::PageChoice{});

    one->click();
    EXPECT_FALSE(row->isHidden());
    EXPECT_FALSE(column->isHidden());
    EXPECT_EQ(row->minimum(), 1);
    EXPECT_EQ(row->maximum(), 3);
    EXPECT_EQ(column->maximum(), 3);
    row->setValue(9); // clamped to the grid
    column->setValue(2);
    // The row set to 9 reads back as 3, so the choice is one page at row 3, column 2.
    EXPECT_EQ(dialog.choice(), (dialogs::PageChoice{true, 3, 2}));

    all->click();
    EXPECT_TRUE(row->isHidden());
    EXPECT_FALSE(dialog.choice().onePage);
}

TEST(PrintDialogs, HowToPrintListsOneToTenPagesPerSide)
{
    int printerAsked = 0;
    // The callback counts how often the printer button asks for printer setup.
    dialogs::HowToPrintDialog dialog(4, [&](QWidget*) { ++printerAsked; });
    auto* pages = dialog.findChild<QComboBox*>(QStringLiteral("pages"));
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->count(), 10);
    EXPECT_EQ(pages->itemText(0), QStringLiteral("1 page"));
    EXPECT_EQ(pages->itemText(9), QStringLiteral("10x10 (100 pages)"));
    EXPECT_EQ(pages->currentText(), QStringLiteral("4x4 (16 pages)"));
    // Entry i stands for i+1 pages per side, as the texts at index 0 (1 page) and index 9 (10x10)
    // show, so index 1 reads back as 2.
    pages->setCurrentIndex(1);
    EXPECT_EQ(dialog.pagesPerSide(), 2);
    dialog.findChild<QPushButton*>(QStringLiteral("printer"))->click();
    EXPECT_EQ(printerAsked, 1);

    // A count of 0 lies outside 1..10 and falls back to one page per side. The empty callback is
    // never called, because no button is pressed.
    dialogs::HowToPrintDialog outOfRange(0, {});
    EXPECT_EQ(outOfRange.pagesPerSide(), 1);
}

TEST_F(PrintProject, WithoutAPrinterTheJobGoesToTheNamedPdf)
{
    if (!noPrinter()) GTEST_SKIP() << "this system has a printer";
    // With fit 2 the range chooser is asked with n = 2, and the 2x2 answer below yields a
    // four-page PDF.
    app.fit = 2;
    std::vector<int> rangeAsked;
    controller->setRangeChooser([&](QWidget*, int n) -> std::optional<PrintRange> {
        rangeAsked.push_back(n);
        return PrintRange{n, false, 1, 1};
    });
    QStringList offered;
    const QString pdf = QString::fromStdString(dir.file("kit.pdf"));
    controller->setPdfChooser([&](QWidget*, const QString& suggested) {
        offered << suggested;
        return pdf;
    });

    // print returns true only once the file is written. The suggested name is built from the
    // untitled document and the subject.
    ASSERT_TRUE(controller->print(PRINT_PATTERN));
    EXPECT_EQ(rangeAsked, std::vector<int>{2});
    ASSERT_EQ(offered.size(), 1);
    EXPECT_TRUE(offered[0].endsWith(QStringLiteral("Untitled - pattern.pdf")))
        << offered[0].toStdString();
    EXPECT_EQ(pdfPageCount(pdf), 4);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(pdf)) << messages[0].toStdString();
    EXPECT_EQ(controller->lastDestination(), pdf);

    // The colour key asks no range and is one page.
    const QString key = QString::fromStdString(dir.file("key"));
    // This chooser returns a name without an extension. The page count is read from key + ".pdf",
    // so the controller adds the extension.
    controller->setPdfChooser([&](QWidget*, const QString&) { return key; });
    ASSERT_TRUE(controller->print(PRINT_COLOR_KEY));
    // Still one entry: the colour key did not call the range chooser.
    EXPECT_EQ(rangeAsked.size(), 1u);
    EXPECT_EQ(pdfPageCount(key + QStringLiteral(".pdf")), 1);
}

TEST_F(PrintProject, CancelledChoicesPrintNothing)
{
    if (!noPrinter()) GTEST_SKIP() << "this system has a printer";
    app.fit = 3;
    int named = 0;
    controller->setPdfChooser([&](QWidget*, const QString&) {
        ++named;
        // An empty name stands for a cancelled file choice.
        return QString();
    });
    controller->setRangeChooser([](QWidget*, int) { return std::nullopt; });
    // Cancelling the range returns false before any file is asked for.
    EXPECT_FALSE(controller->print(PRINT_PATTERN));
    EXPECT_EQ(named, 0); // the range came first
    // Now the range is answered, so the file chooser is reached, and its empty name cancels the
    // job.
    controller->setRangeChooser([](QWidget*, int n) { return PrintRange{n, true, 1, 3}; });
    EXPECT_FALSE(controller->print(PRINT_PATTERN));
    EXPECT_EQ(named, 1);
    EXPECT_TRUE(messages.isEmpty());
    // Neither cancelled attempt left any file in the temporary directory.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{});
}

TEST_F(PrintProject, CancelMidJobLeavesTheEarlierFileAndNoPartialPdf)
{
    const std::string target = dir.write("job.pdf", "the earlier file");
    // The page list comes straight from a range here. The controller's dialogs and the fit setting
    // are not involved.
    const std::vector<JobPage> pages = subjectPages(PRINT_PATTERN, PrintRange{3});
    int drawn = 0;
    QString error;
    const JobResult result = writePdf(
        QString::fromStdString(target), PdfSetup{}, controller->material(), pages,
        [&](int done, int) {
            drawn = done;
            // The callback returns false after the first page and true after the second, so the
            // job stops and reports Cancelled.
            return done == 2;
        },
        &error);
    EXPECT_EQ(result, JobResult::Cancelled);
    EXPECT_EQ(drawn, 2);
    // The cancelled job did not touch the earlier file, and the listing shows no partial file
    // beside it.
    EXPECT_EQ(pigmenta::test::readAll(target), "the earlier file");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"job.pdf"});
}

TEST_F(PrintProject, AJobThatCannotDrawFailsInsteadOfPrintingBlank)
{
    PrintMaterial m = controller->material();
    // Only this local copy loses its pattern. The controller's material is left as it was.
    m.pattern.reset();
    QString error;
    const QString target = QString::fromStdString(dir.file("blank.pdf"));
    EXPECT_EQ(
        writePdf(target, PdfSetup{}, m, subjectPages(PRINT_PATTERN, PrintRange{}), {}, &error),
        JobResult::Failed);
    EXPECT_TRUE(error.contains(QStringLiteral("pattern"))) << error.toStdString();
    EXPECT_EQ(dir.entries(), std::vector<std::string>{});
}

TEST_F(PrintProject, PreviewShowsEveryPageOfTheSubject)
{
    // With fit 3, both pattern subjects come to 3x3 = 9 preview pages, and the colour key to one.
    app.fit = 3;
    struct Case {
        int subject;
        int pages;
    } const cases[] = {{PRINT_PATTERN, 9}, {PRINT_INITIAL, 9}, {PRINT_COLOR_KEY, 1}};
    for (const Case& c : cases) {
        std::unique_ptr<QPrintPreviewDialog> preview = controller->makePreview(c.subject);
        auto* widget = preview->findChild<QPrintPreviewWidget*>();
        ASSERT_TRUE(widget);
        // The preview widget is never shown, so updatePreview is called to lay out the pages
        // before they are counted.
        widget->updatePreview();
        EXPECT_EQ(widget->pageCount(), c.pages) << "subject " << c.subject;
    }
}

// A part of more than the band threshold is drawn in bands that meet where a
// single stretch would put them: the device gets the same pixels.
TEST(PagePainter, BandedPictureEqualsOneStretch)
{
    // The picture has 1203 x 1007 = 1,211,421 pixels, or 3,634,263 bytes at three per pixel.
    // Either count is above the 1,000,000 threshold, so the first drawing is banded, while 2^40 is
    // beyond both, so the second is one stretch.
    WA picture = WA::create(WA_TRUECOLOR, 1203, 1007);
    for (int y = 0; y < picture.height(); ++y) {
        uint8_t* row = picture.rowWrite(y);
        for (int x = 0; x < picture.width(); ++x) {
            // Each channel varies with x and y (wrapping at 256), so a band drawn one row or
            // column out of place would change pixels.
            row[3 * x] = uint8_t(x * 7 + y);
            row[3 * x + 1] = uint8_t(y * 13);
            row[3 * x + 2] = uint8_t((x ^ y) * 3);
        }
    }
    const auto draw = [&](int64_t bandedAbove) {
        QImage page(2480, 3300, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        PageFrame frame = pageFrameOfDevice(page);
        QString error;
        EXPECT_TRUE(drawPicturePage(painter, frame, picture, 1, 1, &error, bandedAbove));
        return page;
    };
    const QImage banded = draw(1'000'000);
    const QImage single = draw(int64_t(1) << 40);
    ASSERT_EQ(banded.size(), single.size());
    int differing = 0;
    // Each scan line is compared byte for byte, and the rows that differ are counted. A single
    // differing row fails the test.
    for (int y = 0; y < banded.height(); ++y)
        differing += std::memcmp(banded.constScanLine(y), single.constScanLine(y),
                                 size_t(banded.bytesPerLine())) != 0;
    EXPECT_EQ(differing, 0);
}

// The key shows each paint's symbol as the pattern marks it: numbers as dark
// glyphs at half the square without a frame, textures in the light band for
// the first 16 paints and the darker band for the next.
TEST(PagePainter, KeySymbolsShowWhatThePatternPaints)
{
    // Thirty-two paints fill two bands of 16. Each red value differs (0, 8, ..., 248), and each
    // has its own name.
    std::vector<CFlossColor> colors(32);
    for (int i = 0; i < 32; ++i) {
        colors[size_t(i)].name = "Paint " + std::to_string(i);
        colors[size_t(i)].red = uint8_t(i * 8);
    }
    const auto drawKey = [&](int method) {
        QImage page(2400, 3300, QImage::Format_RGB32);
        page.setDotsPerMeterX(11811); // 300 dpi
        page.setDotsPerMeterY(11811);
        page.fill(Qt::white);
        QPainter painter(&page);
        selectCaptionFont(painter);
        drawColorKeyPage(painter, pageFrameOfDevice(page), colors, method);
        return page;
    };
    const KeyLayout layout = keyLayout(2400, 3300, 300, 300);
    // Averages qGray over the rectangle with a 2-pixel margin on every side, so the border is left
    // out. A 20x20 rectangle averages its inner 16x16 pixels, which is the (width-4)*(height-4)
    // divisor.
    const auto meanGrey = [](const QImage& page, const DeviceRect& r) {
        double sum = 0;
        for (int64_t y = r.top + 2; y < r.bottom() - 2; ++y)
            for (int64_t x = r.left + 2; x < r.right() - 2; ++x)
                sum += qGray(page.pixel(int(x), int(y)));
        return sum / double((r.width - 4) * (r.height - 4));
    };

    // Method 5 is the one this test reads as numbers, and method 2 as textures.
    const QImage numbers = drawKey(5);
    const KeyEntry first = keyEntry(layout, 0);
    EXPECT_LT(meanGrey(numbers, first.number), 250.0); // ink of the digit
    // Outside the glyph's half square the symbol square is paper: no frame.
    for (int64_t x = first.symbol.left; x < first.symbol.right(); ++x)
        EXPECT_EQ(numbers.pixel(int(x), int(first.symbol.top)), qRgb(255, 255, 255)) << x;

    const QImage textures = drawKey(2);
    // Entries 0 and 16 are the first of each band of 16 paints.
    const double light = meanGrey(textures, keyEntry(layout, 0).symbol);
    const double dark = meanGrey(textures, keyEntry(layout, 16).symbol);
    EXPECT_GT(light, 192.0);
    EXPECT_LT(dark, 192.0);
    // The bands lie on either side of grey 192, about 64 levels apart.
    EXPECT_NEAR(light - dark, 64.0, 1.0); // the same texture one band lower
    // With no catalogue number or brand, the second line of the label holds only the two leading
    // spaces.
    EXPECT_EQ(keyLabel(colors[3]), QStringLiteral("  Paint 3\n  "));
    colors[3].catalogNumber = 17;
    colors[3].brand = "Basic Kit 24";
    EXPECT_EQ(keyLabel(colors[3]), QStringLiteral("  Paint 3\n  17, Basic Kit 24"));
}
