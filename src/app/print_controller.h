#pragma once
// CPrintController: printing and print preview of the desktop program. It
// asks for the range (several pages per side), sends the job to the current
// printer without the system's print dialog, shows progress per page with
// Cancel, and previews any subject. Where the system has no printer, a job
// goes into a PDF file the user names once per job.
//
// "The current printer" is the one chosen with "&Printer..." in "How to
// print" during this run, else the system's default printer. The pages are
// drawn by the shared page code (print/), from images taken from the project
// when the job starts.

#include "app/app_settings.h"
#include "doc/tessel20_doc.h"
#include "print/pdf_output.h"
#include "print/print_job.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPrinter;
class QPrintPreviewDialog;
class QWidget;

namespace pigmenta {

class CPrintController : public QObject {
    Q_OBJECT
public:
    // The settings, document and window must outlive the controller.
    CPrintController(AppSettings& settings, const CTessel20Doc& doc, QWidget* window);
    ~CPrintController() override;

    // Hooks a test (or another front end) may replace; the defaults are the
    // program's dialogs.
    using PdfChooser = std::function<QString(QWidget* parent, const QString& suggestedPath)>;
    using RangeChooser = std::function<std::optional<PrintRange>(QWidget* parent, int n)>;
    using Messenger = std::function<void(const QString& text, unsigned style)>;
    void setPdfChooser(PdfChooser chooser) { mPdfChooser = std::move(chooser); }
    void setRangeChooser(RangeChooser chooser) { mRangeChooser = std::move(chooser); }
    void setMessenger(Messenger messenger) { mMessenger = std::move(messenger); }

    // "Change the printer and printing options": pages per side and printer.
    bool printSetup();
    // A print (or preview) command of the view for `subject`.
    void run(int subject, bool preview);
    // Prints without asking for a printer; false when nothing was printed
    // (cancelled, refused, failed).
    bool print(int subject);
    void preview(int subject);
    // The preview dialog of a subject, not yet shown.
    std::unique_ptr<QPrintPreviewDialog> makePreview(int subject);

    PrintMaterial material() const;
    // Pages per side of a job ("How to print"), 1 ... 10 whatever is stored.
    int pagesPerSide() const;
    // The sheet a PDF job is laid out on: the custom printer of the settings.
    PdfSetup pdfSetup() const;
    // The name offered for a PDF of `subject`: "<project> - pattern.pdf".
    QString suggestedPdfPath(int subject) const;
    // Where the last finished job went: a PDF file or a printer's name.
    const QString& lastDestination() const { return mLastDestination; }

private:
    std::optional<std::vector<JobPage>> askPages(int subject);
    // A printer for the job: the chosen one, else the system's default; null
    // when the system has none.
    std::unique_ptr<QPrinter> jobPrinter() const;
    std::unique_ptr<QPrinter> previewPrinter() const;
    void choosePrinter(QWidget* parent);
    // Runs a job with a progress window (page k of n, Cancel).
    JobResult runWithProgress(const std::function<JobResult(const JobProgress&)>& job);

    AppSettings& mSettings;
    const CTessel20Doc& mDoc;
    QWidget* mWindow;
    std::unique_ptr<QPrinter> mChosen; // set by "&Printer..."
    QString mLastPdfFolder;
    QString mLastDestination;
    PdfChooser mPdfChooser;
    RangeChooser mRangeChooser;
    Messenger mMessenger;
};

} // namespace pigmenta
