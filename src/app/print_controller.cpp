/*
 * Prints or previews one subject of the project: print and preview first check that the subject
 * exists, print then asks for the page range, picks a printer and runs the job under a progress
 * dialog. The printer is the one kept by choosePrinter during this run, else the system default;
 * with neither, print writes a PDF file the user names and preview draws on a PDF-configured
 * printer. mChosen, mLastPdfFolder and mLastDestination carry state from one job to the next.
 */
#include "app/print_controller.h"

#include "app/dialogs/print_dialogs.h"
#include "print/layout/page_layout.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>

namespace pigmenta {

namespace {

constexpr unsigned kWarning = 0x30;     // exclamation icon
constexpr unsigned kInformation = 0x40; // information icon

// Gives the word used in the suggested PDF name; any subject code not listed, the pattern
// included, falls to "pattern".
QString subjectName(int subject)
{
    switch (subject) {
    case PRINT_INITIAL: return QStringLiteral("picture");
    case PRINT_CONVERTED: return QStringLiteral("converted");
    case PRINT_COLOR_KEY: return QStringLiteral("color key");
    default: return QStringLiteral("pattern");
    }
}

// A printer without a system printer behind it, laid out like the PDF jobs.
void configureAsPdf(QPrinter& printer, const PdfSetup& setup)
{
    // Needs no system printer: resolution and page layout come from pdfSetup, so the preview of a
    // printerless system matches the PDF a job would write.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(setup.dpi);
    printer.setPageLayout(pdfPageLayout(setup));
}

} // namespace

CPrintController::CPrintController(AppSettings& settings, const CTessel20Doc& doc, QWidget* window)
    : QObject(window), mSettings(settings), mDoc(doc), mWindow(window)
{
    // The file dialog returns an empty string on cancel, which print takes as "nothing printed".
    mPdfChooser = [](QWidget* parent, const QString& suggested) {
        return QFileDialog::getSaveFileName(parent, QStringLiteral("Save the printed pages as PDF"),
                                            suggested, QStringLiteral("PDF files (*.pdf)"));
    };
    // Keeps n from the caller and takes the rest from the dialog's choice; nullopt, the dialog
    // cancelled, ends the print.
    mRangeChooser = [](QWidget* parent, int n) -> std::optional<PrintRange> {
        const std::optional<dialogs::PageChoice> c = dialogs::printRange(parent, n);
        if (!c) return std::nullopt;
        return PrintRange{n, c->onePage, c->row, c->column};
    };
}

CPrintController::~CPrintController() = default;

PrintMaterial CPrintController::material() const { return printMaterialOf(mDoc); }

// A stored 0 or a negative value becomes 1, and anything above kMaxPagesPerSide becomes that
// maximum.
int CPrintController::pagesPerSide() const { return std::clamp(mSettings.fit, 1, kMaxPagesPerSide); }

PdfSetup CPrintController::pdfSetup() const
{
    PdfSetup s;
    s.paper = mSettings.printerPageSize;
    // Any non-zero stored orientation counts as landscape.
    s.landscape = mSettings.printerOrientation != 0;
    s.dpi = resolutionDpi(mSettings.printerResolution);
    return s;
}

QString CPrintController::suggestedPdfPath(int subject) const
{
    // The folder comes from the last PDF of this run, else the project's folder, else the patterns
    // folder of the settings; a project "/work/rose.mop" whose display name is "rose" gives
    // "/work/rose - pattern.pdf" for the pattern.
    QString folder = mLastPdfFolder;
    if (folder.isEmpty() && !mDoc.pathName().empty())
        folder = QFileInfo(QString::fromStdString(mDoc.pathName())).absolutePath();
    if (folder.isEmpty()) folder = QString::fromStdString(mSettings.patterns);
    const QString name = QString::fromStdString(mDoc.displayName()) + QStringLiteral(" - ") +
                         subjectName(subject) + QStringLiteral(".pdf");
    return QDir(folder).filePath(name);
}

void CPrintController::choosePrinter(QWidget* parent)
{
    // Starts from the current printer, or from a PDF laid out like the
    // custom printer when the system has none.
    std::unique_ptr<QPrinter> printer = previewPrinter();
    // The dialog edits this printer object in place; only an accepted dialog keeps it as mChosen,
    // so Cancel leaves the earlier choice.
    QPrintDialog dialog(printer.get(), parent);
    dialog.setWindowTitle(QStringLiteral("Printer"));
    // Page range, selection and current page are hidden because askPages asks for the range
    // instead.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() == QDialog::Accepted) mChosen = std::move(printer);
}

bool CPrintController::printSetup()
{
    // nullopt means "How to print" was cancelled and the stored pages per side stays as it was.
    const std::optional<int> n = dialogs::howToPrint(
        mWindow, mSettings.fit, [this](QWidget* parent) { choosePrinter(parent); });
    if (!n) return false;
    mSettings.fit = *n;
    return true;
}

std::unique_ptr<QPrinter> CPrintController::jobPrinter() const
{
    if (mChosen) {
        // A fresh printer takes the chosen one's fields, so mChosen stays for later jobs while the
        // caller owns the copy; properties not copied here keep QPrinter's defaults.
        auto copy = std::make_unique<QPrinter>(QPrinter::HighResolution);
        copy->setPrinterName(mChosen->printerName());
        copy->setOutputFormat(mChosen->outputFormat());
        copy->setOutputFileName(mChosen->outputFileName());
        copy->setPageLayout(mChosen->pageLayout());
        copy->setCopyCount(mChosen->copyCount());
        copy->setColorMode(mChosen->colorMode());
        copy->setDuplex(mChosen->duplex());
        return copy;
    }
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // Null is the "no printer on this system" signal that print and previewPrinter test for.
    if (info.isNull()) return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

std::unique_ptr<QPrinter> CPrintController::previewPrinter() const
{
    std::unique_ptr<QPrinter> printer = jobPrinter();
    if (!printer) {
        // Unlike jobPrinter, this never returns null.
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        configureAsPdf(*printer, pdfSetup());
    }
    return printer;
}

std::optional<std::vector<JobPage>> CPrintController::askPages(int subject)
{
    // Only n is set here; the colour key and one page per side never ask for a range, so the other
    // fields keep PrintRange's defaults.
    PrintRange range{pagesPerSide()};
    if (subject != PRINT_COLOR_KEY && range.n > 1) {
        const std::optional<PrintRange> chosen = mRangeChooser(mWindow, range.n);
        if (!chosen) return std::nullopt;
        range.onePage = chosen->onePage;
        range.row = chosen->row;
        range.column = chosen->column;
    }
    return subjectPages(subject, range);
}

JobResult CPrintController::runWithProgress(const std::function<JobResult(const JobProgress&)>& job)
{
    // The range 0...1 is only a start: each step sets the maximum to the job's total; with 500 ms
    // minimum duration a short job never shows the dialog.
    QProgressDialog progress(QStringLiteral("Printing..."), QStringLiteral("Cancel"), 0, 1,
                             mWindow);
    progress.setWindowTitle(QStringLiteral("Printing"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    // With done 2 and total 5 the label reads "page 3 of 5" and the bar stands at 2; at done 5 the
    // min keeps it at "5 of 5". The returned Cancel state lets the job stop.
    const JobProgress step = [&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setLabelText(
            QStringLiteral("Printing page %1 of %2").arg(std::min(done + 1, total)).arg(total));
        progress.setValue(done);
        return progress.wasCanceled();
    };
    return job(step);
}

bool CPrintController::print(int subject)
{
    const PrintMaterial m = material();
    // A non-empty text names what the project lacks for this subject; it is shown and no job
    // starts.
    const QString missing = missingSubject(m, subject);
    if (!missing.isEmpty()) {
        if (mMessenger) mMessenger(missing, kWarning);
        return false;
    }
    const std::optional<std::vector<JobPage>> pages = askPages(subject);
    if (!pages) return false;

    QString error;
    JobResult result;
    QString destination;
    std::unique_ptr<QPrinter> printer = jobPrinter();
    if (printer) {
        // For a PDF-format printer the destination is its file name, else the printer's name; it
        // becomes mLastDestination only when the job is Done.
        printer->setDocName(QString::fromStdString(mDoc.displayName()));
        destination = printer->outputFormat() == QPrinter::PdfFormat ? printer->outputFileName()
                                                                     : printer->printerName();
        QPrinter* p = printer.get();
        result = runWithProgress([&](const JobProgress& progress) {
            // The job receives a way to abort this printer along with the progress callback.
            return runPrintJob(*p, m, *pages, progress, &error, [p] { p->abort(); });
        });
    } else {
        // No printer on this system: the job becomes a PDF the user names.
        destination = mPdfChooser(mWindow, suggestedPdfPath(subject));
        if (destination.isEmpty()) return false;
        // Case does not matter: "rose.PDF" stays as it is, "rose" becomes "rose.pdf".
        if (!destination.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            destination += QStringLiteral(".pdf");
        // The folder is remembered before writing, so it is offered next time even when this job
        // fails or is cancelled.
        mLastPdfFolder = QFileInfo(destination).absolutePath();
        const PdfSetup setup = pdfSetup();
        result = runWithProgress([&](const JobProgress& progress) {
            return writePdf(destination, setup, m, *pages, progress, &error);
        });
        if (result == JobResult::Done && mMessenger)
            mMessenger(QStringLiteral(
                           "No printer is installed, so the pages were saved as a PDF file:\n%1")
                           .arg(QDir::toNativeSeparators(destination)),
                       kInformation);
    }
    // Only Failed brings a message; a cancelled job returns false without one.
    if (result == JobResult::Failed && mMessenger)
        mMessenger(QStringLiteral("The pages could not be printed.\n%1").arg(error), kWarning);
    if (result != JobResult::Done) return false;
    mLastDestination = destination;
    return true;
}

std::unique_ptr<QPrintPreviewDialog> CPrintController::makePreview(int subject)
{
    std::unique_ptr<QPrinter> printer = previewPrinter();
    // The preview shows every page of the subject; no range is asked.
    const std::vector<JobPage> pages = subjectPages(subject, PrintRange{pagesPerSide()});
    auto dialog = std::make_unique<QPrintPreviewDialog>(printer.get(), mWindow);
    dialog->setWindowTitle(QStringLiteral("Print Preview"));
    const PrintMaterial m = material();
    // The dialog draws again at every zoom and when its Print button prints.
    connect(dialog.get(), &QPrintPreviewDialog::paintRequested, dialog.get(),
            [m, pages](QPrinter* target) {
                QString error;
                runPrintJob(*target, m, pages, {}, &error);
            });
    // The printer lives as long as the dialog that paints on it.
    QPrinter* owned = printer.release();
    // The released printer is deleted when the dialog is destroyed, wherever the caller lets the
    // dialog go.
    connect(dialog.get(), &QObject::destroyed, [owned] { delete owned; });
    return dialog;
}

void CPrintController::preview(int subject)
{
    const QString missing = missingSubject(material(), subject);
    if (!missing.isEmpty()) {
        if (mMessenger) mMessenger(missing, kWarning);
        return;
    }
    std::unique_ptr<QPrintPreviewDialog> dialog = makePreview(subject);
    // Four fifths of the main window's size, or 900 by 700 when there is no window.
    dialog->resize(mWindow ? mWindow->size() * 4 / 5 : QSize(900, 700));
    dialog->exec();
}

void CPrintController::run(int subject, bool preview)
{
    // The parameter named preview hides the member function, hence this->preview.
    if (preview)
        this->preview(subject);
    else
        print(subject);
}

} // namespace pigmenta
