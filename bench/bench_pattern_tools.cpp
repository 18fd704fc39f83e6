// The pattern tools on a 4000 x 3000 pattern (32 paints, numbers): one pen
// stamp with its partial re-render, a fill of a one-megapixel selection,
// and a colour change over the whole picture. Each command is measured as
// the user meets it (undo step, pixels, re-render) and its pixel work alone.
//
// Goals: a pen stamp at width 16 with its re-render <= 2 ms, a 1-megapixel
// fill <= 30 ms, a colour change over the whole picture <= 150 ms.

#include "bench_pattern_fixture.h"
#include "doc/doc_pattern_pipeline.h"
#include "doc/paint_ops.h"
#include "doc/pattern_tools.h"
#include "pattern/render_pattern.h"

#include <benchmark/benchmark.h>

using namespace pigmenta;
using namespace pigmenta::bench;

namespace {

constexpr int kW = 4000, kH = 3000;

// The document draws through its pipeline; only drawing is needed here.
struct RenderOnly : PatternPipeline {
    bool CreatePattern(CTessel20Doc&) override { return false; }
    bool RemoveSpots(CTessel20Doc&) override { return false; }
    bool RenderPattern(CTessel20Doc& doc, const Rect& rect, bool keepNumbers) override
    {
        return pigmenta::RenderPattern(doc, rect, keepNumbers);
    }
    bool ChooseColorsForPicture(CTesselParams&, int, const WA&) override { return false; }
    bool ChooseColorsForBrand(CTesselParams&, int) override { return false; }
};

struct ToolFixture : RenderFixture {
    RenderOnly pipeline;

    ToolFixture() : RenderFixture(indexMapOf(kW, kH), PATTERN_NUMBERS)
    {
        doc.setPipeline(&pipeline);
        doc.setStage(2);
        RenderPattern(doc, doc.indexMap().rect(), false);
        doc.params().setCurColor(5);
        doc.params().setPenWidth(4); // 16 pixels
    }
    PaintTarget target()
    {
        return PaintTarget(doc.convertedPicture(), doc.indexMap(), 5, Rgb{1, 2, 3});
    }
};

// Mouse moves of a held pen, each stamping once (the mouse stays on one
// pixel, so no joining line is walked) and re-rendering around the stamp.
void BM_PenStamp16WithRender(benchmark::State& state)
{
    ToolFixture f;
    f.doc.setCurrentTool(TOOL_PEN);
    const Point at{kW / 2, kH / 2};
    f.doc.tools().press(at, {}); // the undo step and the first write's copy
    if (!f.doc.tools().strokeInProgress()) state.SkipWithError("the pen did not go down");
    for (auto _ : state)
        f.doc.tools().move(at, {}, true);
    f.doc.tools().release(at, {});
}
BENCHMARK(BM_PenStamp16WithRender)->Unit(benchmark::kMicrosecond);

void BM_FillMegapixelCommand(benchmark::State& state)
{
    ToolFixture f;
    f.doc.setSelection(CreateRectFrg(Rect{1000, 1000, 1000, 1000}));
    for (auto _ : state)
        f.doc.OnCommand(cmd::FillSelection);
}
BENCHMARK(BM_FillMegapixelCommand)->Unit(benchmark::kMillisecond);

void BM_FillMegapixelPixels(benchmark::State& state)
{
    ToolFixture f;
    const FragmentPtr sel = CreateEllipticFrg(Rect{1000, 1000, 1128, 1128});
    PaintTarget t = f.target();
    for (auto _ : state)
        benchmark::DoNotOptimize(FillInSelection(t, sel.get()));
}
BENCHMARK(BM_FillMegapixelPixels)->Unit(benchmark::kMillisecond);

// The colour change the user makes: one click, every pixel of one paint
// rewritten, the pattern drawn again where they lie.
void BM_ChangeColorWholeCommand(benchmark::State& state)
{
    ToolFixture f;
    // Position 7 and 5 trade places each round: the clicked pixel's paint
    // becomes the current one, and the next round turns it back.
    const Point at{kW / 2, kH / 2};
    int other = 7;
    for (auto _ : state) {
        state.PauseTiming();
        f.doc.params().setCurColor(other);
        other = f.doc.indexMap().row(at.y)[at.x];
        f.doc.OnCommand(cmd::ChangeColor);
        state.ResumeTiming();
        f.doc.tools().release(at, {});
    }
}
BENCHMARK(BM_ChangeColorWholeCommand)->Unit(benchmark::kMillisecond)->Iterations(6);

void BM_ChangeColorWholePixels(benchmark::State& state)
{
    ToolFixture f;
    int from = 7, to = 5;
    for (auto _ : state) {
        PaintTarget t(f.doc.convertedPicture(), f.doc.indexMap(), uint8_t(to), Rgb{1, 2, 3});
        benchmark::DoNotOptimize(ReplacePosition(t, nullptr, uint8_t(from)));
        std::swap(from, to);
    }
}
BENCHMARK(BM_ChangeColorWholePixels)->Unit(benchmark::kMillisecond);

} // namespace
