#include "pattern/pattern_generator.h"

#include "pattern/resource_limits.h"

#include "doc/tessel20_doc.h"
#include "palette/paint_brand.h"
#include "pattern/color_correction.h"
#include "pattern/imaging/true_color.h"
#include "pattern/nearest_color.h"
#include "pattern/paintable_areas.h"
#include "pattern/perceptual_color.h"
#include "pattern/render_pattern.h"
#include "pattern/tool_runner.h"
#include "print/layout/page_layout.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace pigmenta {

namespace {

constexpr const char* kSection = "SETTINGS";
// Rows mapped between two progress reports; each block is split over the cores.
constexpr int kRowsPerBlock = 64;

std::string pairText(int a, int b) { return std::to_string(a) + "," + std::to_string(b); }

class StageClock {
public:
    explicit StageClock(double& into) : mInto(into), mStart(std::chrono::steady_clock::now()) {}
    ~StageClock()
    {
        mInto += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - mStart)
                     .count();
    }

private:
    double& mInto;
    std::chrono::steady_clock::time_point mStart;
};

// Runs body(y0, y1) over rows [begin, end) on both cores.
template <class Body>
void splitRows(int begin, int end, Body&& body)
{
    const int n = end - begin;
    if (n < 8) {
        body(begin, end);
        return;
    }
    const int mid = begin + n / 2;
    std::thread other([&] { body(mid, end); });
    body(begin, mid);
    other.join();
}

} // namespace

GridSize PatternGridSize(const Settings& settings, std::optional<std::pair<int, int>> defaultPrinterPage)
{
    const int pages = settings.getInt(kSection, "NUMPAGES", 0) + 1;
    if (settings.getInt(kSection, "USECURPRN", 1) != 0 && defaultPrinterPage)
        return GridSize{defaultPrinterPage->first * pages, defaultPrinterPage->second * pages};
    const int dpi = resolutionDpi(settings.getInt(kSection, "PRNRES", 2));
    const PaperInches paper = paperInches(settings.getInt(kSection, "PRNPAGESIZE", kDefaultPaper),
                                          settings.getInt(kSection, "PRNORIENT", 0) != 0);
    return GridSize{int(pages * double(dpi) * paper.width), int(pages * double(dpi) * paper.height)};
}

void PatternGenerator::mergeUnpaintableAreas(CTessel20Doc& doc)
{
    const PaintableParams& p = doc.paintable();
    if (p.minAreaMm2 <= 0 && p.minWidthMm <= 0) return;
    const double perMm = doc.sheetPixelsPerMm();
    std::vector<Rgb> paints;
    for (const CFlossColor& c : doc.params().colors()) paints.push_back(Rgb{c.red, c.green, c.blue});
    mergeSmallAreas(doc.indexMap(), paints,
                    PaintableOptions{p.minAreaMm2 * perMm * perMm, p.minWidthMm * perMm});
}

int smoothingWindow(int longerSide) { return std::clamp((longerSide + 29) / 30, 3, 15); }

int spotWindow(int longerSide) { return std::clamp((longerSide + 79) / 80, 3, 15); }

GridSize FitPatternGrid(GridSize grid, int pictureWidth, int pictureHeight)
{
    const int64_t w = std::max(pictureWidth, 1), h = std::max(pictureHeight, 1);
    int64_t W = grid.width, H = grid.height;
    if (h * W <= w * H)
        H = h * W / w;
    else
        W = w * H / h;
    return GridSize{int(std::max<int64_t>(W, 1)), int(std::max<int64_t>(H, 1))};
}

PatternGenerator::PatternGenerator(ToolSite& site, const Settings& settings)
    : mSite(site), mSettings(settings),
      mOklabChoice(settings.getInt("SETTINGS", "MATCHOKLAB", 0) != 0)
{
}

int PatternGenerator::colorCorrectionPercent() const
{
    return mSettings.getInt("COLORCORRECTION", "PERCENT", 100);
}

bool PatternGenerator::ChooseColorsForPicture(CTesselParams& params, int count, const WA& picture)
{
    return params.ChooseColorsForPicture(count, picture, colorCorrectionPercent(), mOklabChoice);
}

bool PatternGenerator::ChooseColorsForBrand(CTesselParams& params, int count)
{
    return params.ChooseColorsForBrand(count);
}

bool PatternGenerator::RenderPattern(CTessel20Doc& doc, const Rect& rect, bool keepNumbers)
{
    return pigmenta::RenderPattern(doc, rect, keepNumbers);
}

// A failed or cancelled run leaves the project as it was before Prepare.
bool PatternGenerator::fail(CTessel20Doc& doc, bool toPicture)
{
    doc.host().progressEnd();
    doc.RollBack();
    if (toPicture) doc.setStage(0);
    return false;
}

bool PatternGenerator::CreatePattern(CTessel20Doc& doc)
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

    const int method = params.tesselMethod();
    int passes = method == 6 ? 4 : (method == 0 || method == 1 || method == 3 || method == 5) ? 5 : 6;
    if (W != initial.width() && H != initial.height()) ++passes;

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
    host.progressBegin(passes);
    WA converted = toTrueColor(initial);
    doc.setSelection(nullptr);
    // Releasing the images shows the picture meanwhile; the stage the user
    // was looking at comes back at the end.
    const int shownStage = doc.stage();
    doc.releasePatternImages();
    if (converted.isNull()) return fail(doc, false);

    const int64_t w = converted.width(), h = converted.height();

    WA pattern = WA::create(WA_PAL256, W, H);
    WA indexMap = WA::create(WA_GREY, W, H);
    if (pattern.isNull() || indexMap.isNull()) return fail(doc, false);

    {
        StageClock clock(mTimings.filter);
        host.progressPass();
        const int k = smoothingWindow(int(std::max(w, h)));
        const std::string values = pairText(k, k) + ",0,0";
        if (!RunToolInPlace(mSite, "graham_filt", converted, values, "%d,%d,%d,%d"))
            return fail(doc, false);
    }
    if (converted.width() != W || converted.height() != H) {
        StageClock clock(mTimings.resize);
        host.progressPass();
        const std::string values = "{" + pairText(W, H) + "},0," +
                                   pairText(converted.xDpi(), converted.yDpi());
        WA resized;
        if (!RunToolToNewImage(mSite, "Change_Size", converted, resized, values, "%p,%d,%d,%d"))
            return fail(doc, false);
        converted = std::move(resized);
        if (converted.width() != W || converted.height() != H) return fail(doc, false);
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

bool PatternGenerator::MapToPalette(CTessel20Doc& doc, const Rect& rect)
{
    DocHost& host = doc.host();
    std::vector<Rgb> palette;
    for (const CFlossColor& c : doc.params().colors()) {
        if (palette.size() == 256) break;
        palette.push_back(Rgb{c.red, c.green, c.blue});
    }
    if (palette.empty()) return fail(doc, true);
    const int percent = colorCorrectionPercent();
    WA& converted = doc.convertedPicture();
    WA& indexMap = doc.indexMap();
    const int width = converted.width(), height = converted.height();
    WAPIX bgrRows(converted, 1);
    WAPIX indexRows(indexMap, 1);
    // One memo-carrying search and correction per core.
    NearestColor nearest[2] = {NearestColor(palette), NearestColor(palette)};
    // Paintable patterns map by OKLab; the memos (1.25 MiB each) only then.
    const bool oklab = doc.paintable().oklab;
    const NearestOklab nearestOklab(oklab ? palette : std::vector<Rgb>{});
    std::vector<NearestOklabMemo> oklabMemo;
    if (oklab) {
        oklabMemo.emplace_back(nearestOklab);
        oklabMemo.emplace_back(nearestOklab);
    }
    ColorCorrection correction[2] = {ColorCorrection(percent), ColorCorrection(percent)};
    const Rect inside = rect.intersected(converted.rect());

    const auto mapRows = [&](int part, int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            uint8_t* bgr = bgrRows.GetWritableRow(y);
            uint8_t* idx = indexRows.GetWritableRow(y);
            for (int x = 0; x < width; ++x) {
                uint8_t* px = bgr + 3 * x;
                if (!inside.contains(x, y)) {
                    px[0] = px[1] = px[2] = 0;
                    idx[x] = 0;
                    continue;
                }
                const Rgb c = correction[part].correct(Rgb{px[2], px[1], px[0]});
                const int p = oklab ? oklabMemo[part].find(c) : nearest[part].find(c.red, c.green, c.blue);
                const Rgb& paint = palette[size_t(p)];
                px[0] = paint.blue;
                px[1] = paint.green;
                px[2] = paint.red;
                idx[x] = uint8_t(p);
            }
        }
    };
    for (int y = 0; y < height; y += kRowsPerBlock) {
        const int end = std::min(y + kRowsPerBlock, height);
        // The lower half of a block uses memo 0, the upper half memo 1.
        splitRows(y, end, [&](int a, int b) { mapRows(a == y ? 0 : 1, a, b); });
        for (int r = y; r < end; ++r)
            if (host.progressStep(r, height)) return fail(doc, true);
    }
    return true;
}

bool PatternGenerator::RemoveSpots(CTessel20Doc& doc)
{
    DocHost& host = doc.host();
    if (!doc.hasConverted()) return false;
    WA& indexMap = doc.indexMap();
    const int W = indexMap.width(), H = indexMap.height();
    {
        StageClock clock(mTimings.spots);
        host.progressPass();
        const int k = spotWindow(std::max(W, H));
        if (!RunToolInPlace(mSite, "median_filt", indexMap, pairText(k, k) + ",0,0",
                            "%d,%d,%d,%d"))
            return fail(doc, true);
        mergeUnpaintableAreas(doc);

        host.progressPass();
        std::vector<Rgb> palette;
        for (const CFlossColor& c : doc.params().colors()) palette.push_back(Rgb{c.red, c.green, c.blue});
        WAPIX bgrRows(doc.convertedPicture(), 1);
        for (int y = 0; y < H; ++y) {
            const uint8_t* idx = indexMap.row(y);
            uint8_t* bgr = bgrRows.GetWritableRow(y);
            for (int x = 0; x < W; ++x) {
                const Rgb c = idx[x] < palette.size() ? palette[idx[x]] : Rgb{};
                bgr[3 * x] = c.blue;
                bgr[3 * x + 1] = c.green;
                bgr[3 * x + 2] = c.red;
            }
            if (host.progressStep(y, H)) return fail(doc, true);
        }
    }
    StageClock clock(mTimings.render);
    return RenderPattern(doc, Rect{0, 0, W, H}, false);
}

} // namespace pigmenta
