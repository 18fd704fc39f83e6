#pragma once
// Print jobs into a PDF file: the road when no printer is installed, and the
// command line's "print". The file appears complete or not at all: it is
// written beside its target and renamed over it only when the last page is
// done, so a cancelled or failed job leaves any earlier file untouched.

#include "print/print_job.h"

#include <QString>

class QPageLayout;
class QPdfWriter;

namespace pigmenta {

// The sheet a PDF is laid out on: one of the printing papers, its orientation
// and the resolution the pages are drawn at.
struct PdfSetup {
    int paper = 3; // index of the paper list (A4)
    bool landscape = false;
    int dpi = 600;
    // The margin a desktop printer cannot print, in millimetres: the page's
    // printable area starts this far from each edge.
    double marginMm = 6.35;
};

// The setup's paper, orientation and margins as a page layout.
QPageLayout pdfPageLayout(const PdfSetup& setup);
// Gives a PDF writer the setup's page, margins and resolution.
void configurePdf(QPdfWriter& writer, const PdfSetup& setup, const QString& title);

JobResult writePdf(const QString& path, const PdfSetup& setup, const PrintMaterial& material,
                   const std::vector<JobPage>& pages, const JobProgress& progress, QString* error);

} // namespace pigmenta
