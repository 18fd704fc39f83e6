/*
 * Writes print jobs into a PDF through a save file. The page layout comes from a PdfSetup,
 * runPrintJob draws the pages onto a QPdfWriter, and the file replaces its target only when the
 * job returns Done.
 */
#include "print/pdf_output.h"

#include "print/layout/page_layout.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>

namespace pigmenta {

QPageLayout pdfPageLayout(const PdfSetup& setup)
{
    const PaperInches paper = paperInches(setup.paper, false);
    // The size is always built in portrait and the orientation goes into the layout. Fuzzy
    // matching lets QPageSize recognise a standard size whichever way round.
    const QPageSize size(QSizeF(paper.width, paper.height), QPageSize::Inch, QString(),
                         QPageSize::FuzzyOrientationMatch);
    const QMarginsF margins(setup.marginMm, setup.marginMm, setup.marginMm, setup.marginMm);
    return QPageLayout(size, setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       margins, QPageLayout::Millimeter);
}

void configurePdf(QPdfWriter& writer, const PdfSetup& setup, const QString& title)
{
    writer.setPageLayout(pdfPageLayout(setup));
    // This resolution is the device's dots per inch, which the page frames and key layout are
    // computed in.
    writer.setResolution(setup.dpi);
    writer.setCreator(QStringLiteral("Pigmenta"));
    writer.setTitle(title);
}

JobResult writePdf(const QString& path, const PdfSetup& setup, const PrintMaterial& material,
                   const std::vector<JobPage>& pages, const JobProgress& progress, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return JobResult::Failed;
    }
    JobResult result;
    {
        QPdfWriter writer(&file);
        configurePdf(writer, setup, QFileInfo(path).completeBaseName());
        result = runPrintJob(writer, material, pages, progress, error);
    }
    if (result != JobResult::Done) {
        // Cancelled or failed: the target stays as it was.
        file.cancelWriting();
        return result;
    }
    if (!file.commit()) {
        if (error) *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return JobResult::Failed;
    }
    return JobResult::Done;
}

} // namespace pigmenta
