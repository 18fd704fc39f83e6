#pragma once
// A print job: the pages of one or more subjects drawn one after another on a
// paged device (printer, preview or PDF writer), one page in memory at a time.
//
// The job works on what it is handed (images share their pixels with the
// project, copy-on-write), never on the document, so a printer, the preview
// and the command line run the same code.

#include "palette/floss_color.h"
#include "pattern/imaging/wa.h"
#include "print/layout/print_subject.h"

#include <QString>

#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace pigmenta {

class CTessel20Doc;

// What a job may print, taken from the project when the job starts.
struct PrintMaterial {
    WA initial;
    WA converted;
    WA pattern;
    std::vector<CFlossColor> colors; // the chosen paints, in palette order
    int method = 5;                  // pattern method: numbers, textures, shades
    std::vector<int> numbers;        // number each paint shows; empty: position + 1

    const WA& image(int subject) const;
};
// What a project prints now (the images are shared, not copied).
PrintMaterial printMaterialOf(const CTessel20Doc& doc);

// The pages of a job. The colour key is always one page.
struct PrintRange {
    int n = 1;            // pages per side
    bool onePage = false; // print the page at row, column only
    int row = 1;          // counted from the top, 1-based
    int column = 1;
};

struct JobPage {
    int subject = PRINT_PATTERN;
    int page = 1; // 1 ... n*n
    int n = 1;
    friend bool operator==(const JobPage&, const JobPage&) = default;
};

// The pages `subject` prints for `range`: n*n pages in order, or just the
// chosen one in one-page mode; one page for the colour key.
std::vector<JobPage> subjectPages(int subject, const PrintRange& range);

// Why a subject cannot print, or an empty string when it can.
QString missingSubject(const PrintMaterial& material, int subject);

enum class JobResult { Done, Cancelled, Failed };

// Progress of a job: pages done and the total before each page; answers true
// to cancel the job.
using JobProgress = std::function<bool(int done, int total)>;

// Draws `pages` on `device`, starting a new sheet between them. On Failed,
// *error says what went wrong. When the job is cancelled or fails after it
// started, `abort` (if given) runs before the device is closed, so that a
// printer drops the pages it has; a PDF's caller discards its file.
JobResult runPrintJob(QPagedPaintDevice& device, const PrintMaterial& material,
                      const std::vector<JobPage>& pages, const JobProgress& progress,
                      QString* error, const std::function<void()>& abort = {});

// One page on an open painter (the preview draws through this too).
bool drawJobPage(QPainter& painter, const PrintMaterial& material, const JobPage& page,
                 QString* error);

} // namespace pigmenta
