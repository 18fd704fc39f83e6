// Printing the whole kit of a large pattern into a PDF: 3 x 3 A4 pages at
// 600 dpi (a pattern about 3720 pixels wide) and the colour key, drawn by the
// shared page code as the command line and the desktop program do. Reports
// the PDF's size; peak memory of the whole command is measured by
// bench/print-kit.sh.

#include "bench_photo.h"
#include "doc/doc_pattern_pipeline.h"
#include "doc/tessel20_doc.h"
#include "pattern/imaging/tools/standard_tools.h"
#include "print/pdf_output.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace pigmenta;

struct SilentHost : DocHost {
    MsgAnswer messageBox(int, MsgStyle, const std::string&) override { return MsgAnswer::Yes; }
};

void BM_PrintKitToPdf(benchmark::State& state)
{
    const WA& photo = benchPhoto();
    if (photo.isNull()) {
        state.SkipWithError("no photo: run bench/fetch-photos.sh");
        return;
    }
    const int n = int(state.range(0));
    MemorySettings settings;
    settings.setInt("SETTINGS", "USECURPRN", 0);
    settings.setInt("SETTINGS", "NUMPAGES", n - 1);
    SilentHost host;
    ToolSite site;
    registerStandardTools(site);
    DocPatternPipeline generator(site, settings);
    CTessel20Doc doc(host, settings, DocPaths{PIGMENTA_SOURCE_DIR "/data/brands"}, &site);
    doc.setPipeline(&generator);
    doc.ReplacePicture(photo, ORIGIN_FILE, "photo.jpg");
    doc.OnCommand(cmd::Prepare);
    if (!doc.hasConverted()) {
        state.SkipWithError("Prepare failed");
        return;
    }
    const PrintMaterial material = printMaterialOf(doc);
    std::vector<JobPage> pages = subjectPages(PRINT_PATTERN, PrintRange{n});
    pages.push_back(subjectPages(PRINT_COLOR_KEY, PrintRange{}).front());
    const QString path = QStringLiteral("/tmp/pigmenta-bench-kit.pdf");
    for (auto _ : state) {
        QString error;
        if (writePdf(path, PdfSetup{}, material, pages, {}, &error) != JobResult::Done)
            state.SkipWithError(error.toUtf8().constData());
    }
    state.counters["pattern_width"] = doc.paintingPattern().width();
    state.counters["pattern_height"] = doc.paintingPattern().height();
    state.counters["pdf_MB"] = double(QFileInfo(path).size()) / 1e6;
    std::remove(path.toLocal8Bit().constData());
}
BENCHMARK(BM_PrintKitToPdf)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen"); // fonts of the captions and the key
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
