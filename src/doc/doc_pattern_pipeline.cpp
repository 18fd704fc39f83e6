#include "doc/doc_pattern_pipeline.h"

#include "doc/tessel20_doc.h"
#include "pattern/imaging/true_color.h"
#include "pattern/progress_sink.h"
#include "pattern/render_pattern.h"
#include "pattern/resource_limits.h"
#include "print/layout/page_layout.h"

#include <algorithm>
#include <chrono>

namespace pigmenta {

namespace {

constexpr const char* kSection = "SETTINGS";

class StageClock {
public:
    explicit StageClock(double& into) : mInto(into), mStart(std::chrono::steady_clock::now()) {}
    ~StageClock()
    {
        mInto +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - mStart)
                .count();
    }

private:
    double& mInto;
    std::chrono::steady_clock::time_point mStart;
};

// The pattern library's progress, shown and cancelled through the host.
class HostProgress final : public ProgressSink {
public:
    explicit HostProgress(DocHost& host) : mHost(host) {}
    void begin(int passes) override { mHost.progressBegin(passes); }
    void end() override { mHost.progressEnd(); }
    void pass() override { mHost.progressPass(); }
    bool step(int done, int total) override { return mHost.progressStep(done, total); }

private:
    DocHost& mHost;
};

// The smallest paintable area and width in pattern pixels. The sheet's scale
// (and so the printer) is only asked for when areas may merge.
PaintableOptions paintableOptions(const CTessel20Doc& doc)
{
    const PaintableParams& p = doc.paintable();
    if (p.minAreaMm2 <= 0 && p.minWidthMm <= 0) return {};
    const double perMm = doc.sheetPixelsPerMm();
    return PaintableOptions{p.minAreaMm2 * perMm * perMm, p.minWidthMm * perMm};
}

std::vector<Rgb> paintColors(const CTesselParams& params)
{
    std::vector<Rgb> paints;
    for (const CFlossColor& c : params.colors())
        paints.push_back(Rgb{c.red, c.green, c.blue});
    return paints;
}

// What the renderer reads of the document. The numbers the pattern shows:
// each paint's catalogue number when the project asks for stable numbers (its
// palette position + 1 when it has none), and where they go.
RenderParams renderParams(const CTessel20Doc& doc)
{
    const CTesselParams& params = doc.params();
    const PaintableParams& p = doc.paintable();
    RenderParams out;
    out.method = params.tesselMethod();
    out.borderColor = params.borderColor();
    out.colorCount = params.colorCount();
    out.numbers.everyArea = p.labelEveryArea;
    if (p.labelRepeatMm > 0) out.numbers.repeatPixels = p.labelRepeatMm * doc.sheetPixelsPerMm();
    out.numbers.shown = shownNumbers(p, params.colors());
    return out;
}

} // namespace

GridSize PatternGridSize(const Settings& settings,
                         std::optional<std::pair<int, int>> defaultPrinterPage)
{
    const int pages = settings.getInt(kSection, "NUMPAGES", 0) + 1;
    if (settings.getInt(kSection, "USECURPRN", 1) != 0 && defaultPrinterPage)
        return GridSize{defaultPrinterPage->first * pages, defaultPrinterPage->second * pages};
    const int dpi = resolutionDpi(settings.getInt(kSection, "PRNRES", 2));
    const PaperInches paper = paperInches(settings.getInt(kSection, "PRNPAGESIZE", kDefaultPaper),
                                          settings.getInt(kSection, "PRNORIENT", 0) != 0);
    return GridSize{int(pages * double(dpi) * paper.width),
                    int(pages * double(dpi) * paper.height)};
}

bool RenderPattern(CTessel20Doc& doc, const Rect& rect, bool keepNumbers)
{
    if (doc.params().tesselMethod() == PATTERN_NONE) return true;
    // The converted picture belongs with the index map it was mapped to.
    const WA& converted = doc.convertedPicture();
    const WA& index = doc.indexMap();
    if (converted.isNull() || converted.width() != index.width() ||
        converted.height() != index.height())
        return false;
    HostProgress progress(doc.host());
    switch (RenderPattern(index, doc.paintingPattern(), rect, keepNumbers, renderParams(doc),
                          progress)) {
    case RenderResult::Done: return true;
    case RenderResult::Cancelled: doc.RollBack(); return false;
    case RenderResult::Failed: return false;
    }
    return false;
}

DocPatternPipeline::DocPatternPipeline(ToolSite& site, const Settings& settings)
    : mGenerator(site), mSettings(settings),
      mOklabChoice(settings.getInt("SETTINGS", "MATCHOKLAB", 0) != 0)
{
}

int DocPatternPipeline::colorCorrectionPercent() const
{
    return mSettings.getInt("COLORCORRECTION", "PERCENT", 100);
}

PatternParams DocPatternPipeline::patternParams(const CTessel20Doc& doc) const
{
    PatternParams out;
    out.paints = paintColors(doc.params());
    out.colorCorrectionPercent = colorCorrectionPercent();
    out.oklab = doc.paintable().oklab;
    return out;
}

bool DocPatternPipeline::ChooseColorsForPicture(CTesselParams& params, int count, const WA& picture)
{
    return params.ChooseColorsForPicture(count, picture, colorCorrectionPercent(), mOklabChoice);
}

bool DocPatternPipeline::ChooseColorsForBrand(CTesselParams& params, int count)
{
    return params.ChooseColorsForBrand(count);
}

bool DocPatternPipeline::RenderPattern(CTessel20Doc& doc, const Rect& rect, bool keepNumbers)
{
    return pigmenta::RenderPattern(doc, rect, keepNumbers);
}

// A failed or cancelled run leaves the project as it was before Prepare.
bool DocPatternPipeline::fail(CTessel20Doc& doc, bool toPicture)
{
    doc.host().progressEnd();
    doc.RollBack();
    if (toPicture) doc.setStage(0);
    return false;
}

bool DocPatternPipeline::CreatePattern(CTessel20Doc& doc)
{
    mTimings = Timings{};
    mOklabChoice = doc.paintable().oklab;
    DocHost& host = doc.host();
    BusyScope busy(host);
    CTesselParams& params = doc.params();
    const GridSize grid = PatternGridSize(mSettings, host.defaultPrinterPage());
    const int dots = std::max(params.dotsPerPatternPixel(), 1);
    int W = grid.width / dots, H = grid.height / dots;
    const WA& initial = doc.initialPicture();
    if (!initial.isNull()) {
        // Refused before colours are chosen or anything is allocated.
        const GridSize fitted = FitPatternGrid({W, H}, initial.width(), initial.height());
        if (const auto problem = patternSizeProblem(fitted.width, fitted.height)) {
            host.showError(*problem);
            return fail(doc, false);
        }
    }

    if (!params.paletteFixed()) {
        StageClock clock(mTimings.colors);
        const int wanted = std::min(params.neededNumColors(), 256);
        try {
            if (!initial.isNull())
                ChooseColorsForPicture(params, wanted, initial);
            else
                ChooseColorsForBrand(params, wanted);
        } catch (const std::exception& e) {
            host.showError(e.what());
            return fail(doc, false);
        }
        if (!params.paletteFixed()) return false;
        host.refreshColorsWindow();
    }
    // A project holding only a pattern (read from a file) has nothing to convert.
    if (initial.isNull() || params.colorCount() == 0) return false;

    {
        const GridSize fitted = FitPatternGrid({W, H}, initial.width(), initial.height());
        W = fitted.width;
        H = fitted.height;
    }
    // Filter, mapping, spots and the render's passes; a resize when the
    // picture is not already the pattern's size.
    const int method = params.tesselMethod();
    int passes = method == 6                                                  ? 4
                 : (method == 0 || method == 1 || method == 3 || method == 5) ? 5
                                                                              : 6;
    if (W != initial.width() || H != initial.height()) ++passes;
    host.progressBegin(passes);
    WA converted = toTrueColor(initial);
    doc.setSelection(nullptr);
    // Releasing the images shows the picture meanwhile; the stage the user
    // was looking at comes back at the end.
    const int shownStage = doc.stage();
    doc.releasePatternImages();
    if (converted.isNull()) return fail(doc, false);

    WA pattern = WA::create(WA_PAL256, W, H);
    WA indexMap = WA::create(WA_GREY, W, H);
    if (pattern.isNull() || indexMap.isNull()) return fail(doc, false);

    {
        StageClock clock(mTimings.filter);
        host.progressPass();
        if (!mGenerator.Smooth(converted)) return fail(doc, false);
    }
    if (converted.width() != W || converted.height() != H) {
        StageClock clock(mTimings.resize);
        host.progressPass();
        if (!mGenerator.Resize(converted, W, H)) return fail(doc, false);
    }
    doc.setPatternImages(std::move(converted), std::move(indexMap), std::move(pattern));

    host.progressPass();
    {
        StageClock clock(mTimings.mapping);
        if (!MapToPalette(doc, Rect{0, 0, W, H})) return false;
    }
    if (!RemoveSpots(doc)) {
        host.progressEnd();
        return false;
    }

    host.progressEnd();
    // Leaving the initial picture fits the new stage to the window; a
    // converted stage shown already keeps its zoom, only its size is new.
    if (shownStage == 0) {
        doc.setStage(1);
        host.resetScrollSizes();
    } else {
        doc.setStage(shownStage);
    }
    host.updateAllViews();
    host.showWindowsIfWanted();
    return true;
}

bool DocPatternPipeline::MapToPalette(CTessel20Doc& doc, const Rect& rect)
{
    HostProgress progress(doc.host());
    if (!mGenerator.MapToPalette(doc.convertedPicture(), doc.indexMap(), rect, patternParams(doc),
                                 progress))
        return fail(doc, true);
    return true;
}

bool DocPatternPipeline::RemoveSpots(CTessel20Doc& doc)
{
    if (!doc.hasConverted()) return false;
    WA& indexMap = doc.indexMap();
    const int W = indexMap.width(), H = indexMap.height();
    {
        StageClock clock(mTimings.spots);
        HostProgress progress(doc.host());
        PatternParams params = patternParams(doc);
        params.paintable = paintableOptions(doc);
        if (!mGenerator.RemoveSpots(indexMap, doc.convertedPicture(), params, progress))
            return fail(doc, true);
    }
    StageClock clock(mTimings.render);
    return RenderPattern(doc, Rect{0, 0, W, H}, false);
}

} // namespace pigmenta
