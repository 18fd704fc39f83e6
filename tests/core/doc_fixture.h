#pragma once
// A project document driven by a script: ScriptedHost answers message boxes
// and dialogs from queues and records every notification; TestPipeline makes
// a small but real pattern (nearest palette colour per pixel) so stage rules
// can be checked without the full generator.

#include "doc/tessel20_doc.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace pigmenta::test {

// Queued answers (message boxes, colours dialog) are used up one per call. Every other dialog
// returns the same preset optional on each call, unset unless a test fills it.
struct ScriptedHost : DocHost {
    std::deque<MsgAnswer> answers;      // next message box answers (Yes when empty)
    std::vector<int> messages;          // string ids shown
    std::vector<std::string> events;    // notifications in order
    std::vector<std::string> errors;
    std::deque<std::optional<CTesselParams>> colorsDialog;
    std::optional<int> patternType;
    std::optional<int32_t> borderColor;
    std::optional<std::string> savePath;
    std::vector<std::string> suggestedPaths; // what each save dialog offered
    std::optional<RotateChoice> rotate;
    std::optional<uint32_t> background;
    std::vector<int> backgroundTitles; // background dialogs opened, by title
    std::optional<ResizeChoice> resize;
    std::optional<int> smartTuneChoice;
    std::optional<PosterizeLevels> posterizeLevels;
    std::optional<int> reduceCount;
    int reduceStart = -1;
    std::vector<int> handled; // commands handed to the host
    std::vector<int> posted;
    bool standard = false;

    MsgAnswer messageBox(int id, MsgStyle, const std::string& = {}) override
    {
        messages.push_back(id);
        if (answers.empty()) return MsgAnswer::Yes;
        const MsgAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    bool standardInterface() const override { return standard; }
    void showError(const std::string& text) override { errors.push_back(text); }
    // With an empty queue the colours dialog returns no parameters.
    std::optional<CTesselParams> runColorsDialog(const CTesselParams&, const WA&) override
    {
        if (colorsDialog.empty()) return std::nullopt;
        std::optional<CTesselParams> p = std::move(colorsDialog.front());
        colorsDialog.pop_front();
        return p;
    }
    std::optional<int> runPatternTypeDialog(int) override { return patternType; }
    std::optional<int32_t> runBorderColorDialog(int32_t) override { return borderColor; }
    // The offered path is recorded even when no save path is set.
    std::optional<std::string> askProjectPath(const std::string& suggested) override
    {
        suggestedPaths.push_back(suggested);
        return savePath;
    }
    std::optional<RotateChoice> runRotateDialog() override { return rotate; }
    std::optional<uint32_t> runBackgroundColorDialog(int title) override
    {
        backgroundTitles.push_back(title);
        return background;
    }
    std::optional<ResizeChoice> runResizeDialog(int, int) override { return resize; }
    std::optional<int> runSmartTuneDialog(const std::array<ToneCurve, kSmartTuneMethodCount>&) override
    {
        return smartTuneChoice;
    }
    std::optional<PosterizeLevels> runPosterizeDialog() override { return posterizeLevels; }
    // Records the count the dialog was opened with, whatever it returns.
    std::optional<int> runReduceColorsDialog(int start) override
    {
        reduceStart = start;
        return reduceCount;
    }
    // Notifications are kept as strings in call order; selectStage(2) records "stage2".
    void selectStage(int s) override { events.push_back("stage" + std::to_string(s)); }
    void updateAllViews() override { events.push_back("update"); }
    void refreshNavigator() override { events.push_back("navigator"); }
    void documentEmptied() override { events.push_back("emptied"); }
    // Every command handed to the host counts as handled.
    bool handleCommand(int id) override
    {
        handled.push_back(id);
        return true;
    }
    void postCommand(int id) override { posted.push_back(id); }
    void runWizard() override { events.push_back("wizard"); }
};

// Makes converted picture, index map and pattern of the initial picture's
// size: each pixel mapped to the nearest of the chosen colours.
struct TestPipeline : PatternPipeline {
    // failCreate forces CreatePattern to fail, and cancelRender makes RenderPattern act as if
    // cancelled; the two counters record how often each ran.
    bool failCreate = false;
    bool cancelRender = false;
    int renders = 0;
    int creates = 0;

    // On failure, or when there is no initial picture, the document is rolled back and false is
    // returned.
    bool CreatePattern(CTessel20Doc& doc) override
    {
        ++creates;
        const WA& picture = doc.initialPicture();
        if (failCreate || picture.isNull()) {
            doc.RollBack();
            return false;
        }
        doc.params().setPaletteFixed(true);
        const int w = picture.width(), h = picture.height();
        WA converted = WA::create(WA_TRUECOLOR, w, h);
        WA index = WA::create(WA_GREY, w, h);
        WA pattern = WA::create(WA_PAL256, w, h);
        const auto& colors = doc.params().colors();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t r, g, b;
                picture.GetPixel(x, y, r, g, b);
                // Nearest colour by squared RGB distance. The strict < keeps the lower index on a
                // tie. Pixel (250, 250, 120) against colours (255, 255, 128) and (0, 0, 0) gives
                // 25 + 25 + 64 = 114 for index 0, which wins.
                int best = 0, bestD = 1 << 30;
                for (size_t i = 0; i < colors.size(); ++i) {
                    const int d = (r - colors[i].red) * (r - colors[i].red) +
                                  (g - colors[i].green) * (g - colors[i].green) +
                                  (b - colors[i].blue) * (b - colors[i].blue);
                    if (d < bestD) bestD = d, best = int(i);
                }
                // The index map stores the palette index as a grey value, so at most 256 colours
                // can be told apart.
                index.SetPixel(x, y, uint8_t(best));
                converted.SetPixel(x, y, colors[size_t(best)].red, colors[size_t(best)].green,
                                   colors[size_t(best)].blue);
            }
        // The selection is cleared before the pattern images are replaced.
        doc.setSelection(nullptr);
        doc.setPatternImages(converted, index, pattern);
        // Only a project at stage 0 is moved to stage 1; a later stage is kept.
        if (doc.stage() == 0) doc.setStage(1);
        return RenderPattern(doc, converted.rect(), false);
    }
    bool RemoveSpots(CTessel20Doc& doc) override
    {
        return RenderPattern(doc, doc.convertedPicture().rect(), false);
    }
    bool RenderPattern(CTessel20Doc& doc, const Rect&, bool) override
    {
        ++renders;
        if (cancelRender) { // the user pressed Escape: back to the snapshot
            doc.RollBack();
            return false;
        }
        // Each pattern pixel becomes 255 minus its index, so index 3 gives 252, a value tests can
        // trace back to the index map.
        WA& pattern = doc.paintingPattern();
        for (int y = 0; y < pattern.height(); ++y)
            for (int x = 0; x < pattern.width(); ++x) {
                uint8_t v, g, b;
                doc.indexMap().GetPixel(x, y, v, g, b);
                pattern.SetPixel(x, y, uint8_t(255 - v));
            }
        return true;
    }
    // Colour choice only fixes the palette; the colours themselves are left as they are.
    bool ChooseColorsForPicture(CTesselParams& params, int, const WA&) override
    {
        params.setPaletteFixed(true);
        return true;
    }
    bool ChooseColorsForBrand(CTesselParams& params, int) override
    {
        params.setPaletteFixed(true);
        return true;
    }
};

// A small picture with four colour quarters.
inline WA quarters(int w = 8, int h = 6)
{
    // Left half red 250 and top half green 250, blue always 120; in the default 8 x 6 picture, (0,
    // 0) is (250, 250, 120) and (7, 5) is (5, 5, 120).
    WA img = WA::create(WA_TRUECOLOR, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.SetPixel(x, y, x < w / 2 ? 250 : 5, y < h / 2 ? 250 : 5, 120);
    return img;
}

// A picture of more than one of the project writer's 4 MiB chunks (1501 x
// 1500, 4.5 MB of rows), smooth with a little noise like a photograph.
inline WA twoChunkPhoto()
{
    // A fixed seed makes the same picture on every run.
    WA img = WA::create(WA_TRUECOLOR, 1501, 1500);
    uint32_t noise = 12345;
    for (int y = 0; y < img.height(); ++y) {
        uint8_t* row = img.rowWrite(y);
        for (int i = 0; i < img.width() * 3; ++i) {
            noise = noise * 1103515245u + 12345u;
            // noise >> 29 keeps the top three bits, adding 0 to 7 to a gradient over the row and
            // the picture; the uint8_t cast wraps the gradient every 256.
            row[i] = uint8_t(i / 7 + y / 3 + (noise >> 29));
        }
    }
    return img;
}

class DocTest : public ::testing::Test {
protected:
    TempDir dir;
    MemorySettings settings;
    ScriptedHost host;
    TestPipeline pipeline;
    std::unique_ptr<CTessel20Doc> doc;

    void SetUp() override
    {
        // Brands are read from PIGMENTA_BRANDS_DIR.
        doc = std::make_unique<CTessel20Doc>(host, settings, DocPaths{PIGMENTA_BRANDS_DIR});
        doc->setPipeline(&pipeline);
    }
    void loadPicture(WA picture = quarters())
    {
        // The picture is registered as coming from a file at p.png in the test's folder.
        ASSERT_TRUE(doc->ReplacePicture(std::move(picture), ORIGIN_FILE, dir.file("p.png")));
    }
    void prepared()
    {
        loadPicture();
        // Prepare runs through TestPipeline, which leaves converted, index and pattern images of
        // the picture's size.
        doc->OnCommand(cmd::Prepare);
        ASSERT_TRUE(doc->hasConverted());
    }
    // Both read the command state the document reports through UpdateCommand.
    bool enabled(int id) const { return doc->UpdateCommand(id).enabled; }
    bool checked(int id) const { return doc->UpdateCommand(id).checked; }
};

} // namespace pigmenta::test
