/*
 * Builds the pages of a job and draws them. printMaterialOf takes the pictures, paints and numbers
 * from the project, and subjectPages lists the pages. runPrintJob checks every subject, opens the
 * painter and draws each page through drawJobPage, which picks the colour key or a picture page.
 * Progress is asked before each page, and a cancel or failure after the painter opened runs abort
 * before the painter ends.
 */
#include "print/print_job.h"

#include "doc/tessel20_doc.h"
#include "print/layout/page_layout.h"
#include "print/page_painter.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace pigmenta {

const WA& PrintMaterial::image(int subject) const
{
    switch (subject) {
    case PRINT_INITIAL: return initial;
    case PRINT_CONVERTED: return converted;
    // PRINT_PATTERN, the colour key and any other value all give the pattern.
    default: return pattern;
    }
}

PrintMaterial printMaterialOf(const CTessel20Doc& doc)
{
    PrintMaterial m;
    m.initial = doc.initialPicture();
    m.converted = doc.convertedPicture();
    m.pattern = doc.paintingPattern();
    m.colors = doc.params().colors();
    m.method = doc.params().tesselMethod();
    m.numbers = shownNumbers(doc.paintable(), m.colors);
    return m;
}

std::vector<JobPage> subjectPages(int subject, const PrintRange& range)
{
    // The colour key is one page of a 1 x 1 job, whatever the range.
    if (subject == PRINT_COLOR_KEY) return {JobPage{subject, 1, 1}};
    const int n = range.n;
    // One-page mode applies only when n > 1; with n = 2, row 1, column 2 gives page 4, the top
    // right. With n = 1 the loop gives the single page.
    if (range.onePage && n > 1)
        return {JobPage{subject, pageOfRowColumn(n, range.row, range.column), n}};
    std::vector<JobPage> pages;
    pages.reserve(size_t(n) * n);
    for (int p = 1; p <= n * n; ++p)
        pages.push_back(JobPage{subject, p, n});
    return pages;
}

QString missingSubject(const PrintMaterial& material, int subject)
{
    switch (subject) {
    case PRINT_INITIAL:
        return material.initial.isNull() ? QStringLiteral("The project has no picture.")
                                         : QString();
    case PRINT_CONVERTED:
        return material.converted.isNull()
                   ? QStringLiteral("The project has no converted picture yet.")
                   : QString();
    case PRINT_PATTERN:
        return material.pattern.isNull()
                   ? QStringLiteral("The project has no painting pattern yet.")
                   : QString();
    case PRINT_COLOR_KEY:
        // The key needs the converted picture and its paints, not the painting pattern.
        return material.converted.isNull() || material.colors.empty()
                   ? QStringLiteral(
                         "The project has no painting pattern yet, so it has no color key.")
                   : QString();
    default: return QStringLiteral("Unknown print subject %1.").arg(subject);
    }
}

bool drawJobPage(QPainter& painter, const PrintMaterial& material, const JobPage& page,
                 QString* error)
{
    const QPaintDevice* device = painter.device();
    const auto* paged = dynamic_cast<const QPagedPaintDevice*>(device);
    // Only a paged device has a page layout; other devices get their own size and no offsets.
    const PageFrame frame = paged ? pageFrameOf(*paged) : pageFrameOfDevice(*device);
    // Set on every page, before any text is measured.
    selectCaptionFont(painter);
    if (page.subject == PRINT_COLOR_KEY) {
        drawColorKeyPage(painter, frame, material.colors, material.method, material.numbers);
        return true;
    }
    return drawPicturePage(painter, frame, material.image(page.subject), page.n, page.page, error);
}

JobResult runPrintJob(QPagedPaintDevice& device, const PrintMaterial& material,
                      const std::vector<JobPage>& pages, const JobProgress& progress,
                      QString* error, const std::function<void()>& abort)
{
    // Every page's subject is checked before the device is opened, so a missing picture fails the
    // job with nothing printed.
    for (const JobPage& p : pages) {
        const QString missing = missingSubject(material, p.subject);
        if (!missing.isEmpty()) {
            if (error) *error = missing;
            return JobResult::Failed;
        }
    }
    const int total = int(pages.size());
    // A cancel here needs no abort, since nothing has started.
    if (progress && progress(0, total)) return JobResult::Cancelled;
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error) *error = QStringLiteral("The printer could not be started.");
        return JobResult::Failed;
    }
    const auto stop = [&](JobResult result) {
        if (abort) abort();
        painter.end();
        return result;
    };
    for (int i = 0; i < total; ++i) {
        // Pages after the first start a new sheet.
        if (i > 0 && !device.newPage()) {
            if (error) *error = QStringLiteral("The printer refused page %1.").arg(i + 1);
            return stop(JobResult::Failed);
        }
        if (!drawJobPage(painter, material, pages[size_t(i)], error))
            return stop(JobResult::Failed);
        // Pages are drawn one at a time: the last page is never cancelled,
        // it is already complete.
        if (i + 1 < total && progress && progress(i + 1, total)) return stop(JobResult::Cancelled);
    }
    // The final progress report; its answer is ignored, because the job is complete.
    if (progress) progress(total, total);
    // A failure to end the painter does not run abort.
    if (!painter.end()) {
        if (error) *error = QStringLiteral("The pages could not be finished.");
        return JobResult::Failed;
    }
    return JobResult::Done;
}

} // namespace pigmenta
