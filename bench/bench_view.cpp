// Repaint time of the project view under the offscreen platform, in a
// 1600 × 1000 viewport: a 4000 × 3000 painting pattern (8-bit, entry 32 ink,
// grey ramp) and a true-colour picture of the same size, at actual size, at
// fit to window (the first paint after the zoom builds the reduced copy, the
// following ones blit it) and for one scroll step (moved pixels plus the
// uncovered strip).
//
// Goal: a full repaint at actual size within 16 ms.

#include "doc/tessel20_doc.h"
#include "view/navigator_window.h"
#include "view/tessel20_view.h"

#include <QApplication>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace pigmenta;

namespace {

struct QuietHost : DocHost {
    MsgAnswer messageBox(int, MsgStyle, const std::string&) override { return MsgAnswer::Yes; }
};

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr QSize kViewport(1600, 1000);

WA makePattern()
{
    PALETTEENTRY pal[256];
    for (int i = 0; i < 256; ++i)
        pal[i] = PALETTEENTRY{uint8_t(i), uint8_t(i), uint8_t(i), 0};
    pal[32] = PALETTEENTRY{0, 0, 0, 0};
    WA wa = WA::create(WA_PAL256, kWidth, kHeight, pal);
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* row = wa.rowWrite(y);
        for (int x = 0; x < kWidth; ++x) {
            const bool border = x % 37 == 0 || y % 23 == 0;
            row[x] = border ? 32 : uint8_t(200 + (x / 37 + y / 23) % 50);
        }
    }
    return wa;
}

WA makePicture()
{
    WA wa = WA::create(WA_TRUECOLOR, kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* row = wa.rowWrite(y);
        for (int x = 0; x < kWidth; ++x) {
            row[3 * x] = uint8_t(x);
            row[3 * x + 1] = uint8_t(y);
            row[3 * x + 2] = uint8_t(x ^ y);
        }
    }
    return wa;
}

// One document and view per picture kind, made once.
struct Scene {
    QuietHost host;
    MemorySettings settings;
    std::unique_ptr<CTessel20Doc> doc;
    std::unique_ptr<CTessel20View> view;

    explicit Scene(int stage)
    {
        doc = std::make_unique<CTessel20Doc>(host, settings,
                                             DocPaths{PIGMENTA_SOURCE_DIR "/data/brands"});
        const WA picture = makePicture();
        WA index = WA::create(WA_GREY, kWidth, kHeight);
        doc->setPatternImages(picture, index, makePattern());
        doc->setStage(stage);
        view = std::make_unique<CTessel20View>(*doc);
        view->resize(kViewport);
        view->show();
        view->documentChanged();
        // Grow the widget so that the viewport, beside both bars, is 1600 × 1000.
        view->resize(kViewport + (view->size() - view->viewport()->size()));
        QCoreApplication::processEvents();
    }
};

// Released in main, before the application object goes.
std::unique_ptr<Scene> gScenes[3];

Scene& scene(int stage)
{
    if (!gScenes[stage]) gScenes[stage] = std::make_unique<Scene>(stage);
    return *gScenes[stage];
}

const char* kindName(int stage)
{
    return stage == 2 ? "pattern" : "truecolour";
}

void BM_RepaintActualSize(benchmark::State& state)
{
    Scene& s = scene(int(state.range(0)));
    s.view->actualSize();
    s.view->scrollTo(QPoint(1000, 1000));
    QCoreApplication::processEvents();
    for (auto _ : state)
        s.view->viewport()->repaint();
    const QSize v = s.view->viewport()->size();
    state.SetLabel(std::string(kindName(int(state.range(0)))) + " viewport " +
                   std::to_string(v.width()) + "x" + std::to_string(v.height()));
}

void BM_RepaintFit(benchmark::State& state)
{
    Scene& s = scene(int(state.range(0)));
    s.view->fitToWindow();
    s.view->viewport()->repaint(); // builds the reduced copy once
    for (auto _ : state)
        s.view->viewport()->repaint();
    state.SetLabel(kindName(int(state.range(0))));
    s.view->actualSize();
}

void BM_FirstPaintAfterFit(benchmark::State& state)
{
    Scene& s = scene(int(state.range(0)));
    s.view->fitToWindow();
    for (auto _ : state) {
        s.view->documentChanged(); // drops the reduced copy: the paint rebuilds it
        s.view->viewport()->repaint();
    }
    state.SetLabel(kindName(int(state.range(0))));
    s.view->actualSize();
}

void BM_ScrollStep(benchmark::State& state)
{
    Scene& s = scene(int(state.range(0)));
    s.view->actualSize();
    s.view->scrollTo(QPoint(1000, 1000));
    QCoreApplication::processEvents();
    const int line = s.view->verticalScrollBar()->singleStep();
    int direction = 1;
    for (auto _ : state) {
        s.view->scrollBy(0, direction * line);
        direction = -direction;
        // Paints the uncovered strip and flushes it.
        QCoreApplication::processEvents();
    }
    state.SetLabel(kindName(int(state.range(0))));
}

// The navigator after an edit: the whole thumbnail sampled again and the
// frame recomputed. Goal: <= 20 ms on a 4000 x 3000 pattern.
void BM_NavigatorRefresh(benchmark::State& state)
{
    Scene& s = scene(int(state.range(0)));
    CNavigatorThumbnail thumb(*s.view);
    thumb.resize(220, 165);
    for (auto _ : state)
        thumb.refreshPicture();
    state.SetLabel(kindName(int(state.range(0))));
}

BENCHMARK(BM_RepaintActualSize)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintFit)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPaintAfterFit)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollStep)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NavigatorRefresh)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto& s : gScenes)
        s.reset();
    return 0;
}
