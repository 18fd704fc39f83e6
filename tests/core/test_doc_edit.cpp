// Picture editing commands through the document: dialogs, undo steps and
// the rules around them. The arithmetic itself is tested with the operations.

#include "doc/strings.h"
#include "doc_fixture.h"
#include "pattern/imaging/tools/standard_tools.h"

using namespace pigmenta;
using namespace pigmenta::test;

// Replaces the fixture's document with one built on its own ToolSite that has the standard tools
// registered. It then loads a 10 by 6 picture and starts editing, so each test begins in editing
// mode.
class DocEditTest : public DocTest {
protected:
    // The site is registered before the document is created and is passed to it by address, so it
    // lives as long as the fixture.
    ToolSite site;
    void SetUp() override
    {
        registerStandardTools(site);
        doc = std::make_unique<CTessel20Doc>(host, settings, DocPaths{PIGMENTA_BRANDS_DIR}, &site);
        doc->setPipeline(&pipeline);
        loadPicture(quarters(10, 6));
        doc->OnCommand(cmd::StartEditing);
    }
    // One undo entry is counted per recorded edit.
    int steps() const { return doc->pictureHistory().undoStack().size(); }
};

TEST_F(DocEditTest, QuarterTurnsAndFlipsRecordOneStepEach)
{
    // Rotating the 10 by 6 picture a quarter turn gives width 6. Right then left, followed by
    // flipping both ways twice, gives four steps whose net effect leaves the initial pixels.
    doc->OnCommand(cmd::RotateRight90);
    EXPECT_EQ(doc->editedPicture().width(), 6);
    doc->OnCommand(cmd::RotateLeft90);
    doc->OnCommand(cmd::FlipBoth);
    doc->OnCommand(cmd::FlipBoth);
    EXPECT_EQ(steps(), 4);
    EXPECT_TRUE(doc->editedPicture().samePixels(doc->initialPicture()));
}

// The picture's block compressed before an edit is of the old pixels: the
// save must write the edited ones.
TEST_F(DocEditTest, AnEditAfterCompressingAheadSavesTheEditedPicture)
{
    // Leaves the editing state begun in SetUp so that another picture can be loaded and compressed
    // before editing starts again.
    doc->FinishPictureEditing();
    loadPicture(twoChunkPhoto());
    doc->compressInitialPictureAhead();
    doc->OnCommand(cmd::StartEditing);
    doc->OnCommand(cmd::FlipBoth);
    doc->FinishPictureEditing();
    // Makes sure the flip really changed the pixels; otherwise the saved-and-reopened comparison
    // would pass even if the old block were written.
    ASSERT_FALSE(doc->initialPicture().samePixels(twoChunkPhoto()));
    const std::string path = dir.file("edited.mop");
    ASSERT_TRUE(doc->OnSaveDocument(path));
    // A second document, built without a tool site, reads the file back.
    CTessel20Doc other(host, settings, DocPaths{PIGMENTA_BRANDS_DIR});
    std::string error;
    ASSERT_TRUE(other.OnOpenDocument(path, &error)) << error;
    EXPECT_TRUE(other.initialPicture().samePixels(doc->initialPicture()));
}

TEST_F(DocEditTest, RotateByDegreeAsksForABackgroundOnlyOffTheRightAngles)
{
    struct Case {
        RotateChoice choice;
        bool asks;
        int width; // of the result
    } cases[] = {
        {{90, false}, false, 6},   // Left 90 = 270 degrees clockwise, no background
        {{0, true}, false, 10},    // angle 0 still runs and records a step
        {{30, true}, true, 0},     // needs a background
    };
    // The count rises with each rotate and falls with each Undo, so every case starts from an
    // empty history.
    int expectedSteps = 0;
    for (const Case& c : cases) {
        host.backgroundTitles.clear();
        host.rotate = c.choice;
        host.background = 0x00ff00;
        doc->OnCommand(cmd::RotateByDegree);
        ++expectedSteps;
        EXPECT_EQ(steps(), expectedSteps);
        EXPECT_EQ(host.backgroundTitles.empty(), !c.asks);
        if (c.asks) {
            EXPECT_EQ(host.backgroundTitles[0], str::RotateBackgroundTitle);
        }
        if (c.width) {
            EXPECT_EQ(doc->editedPicture().width(), c.width);
        }
        doc->OnCommand(cmd::Undo);
        --expectedSteps;
    }
    // Cancel at the background dialog: nothing.
    host.rotate = RotateChoice{45, true};
    // With no background colour, the host's background dialog acts as cancelled, so the 45 degree
    // rotation records no step.
    host.background.reset();
    doc->OnCommand(cmd::RotateByDegree);
    EXPECT_EQ(steps(), 0);
}

TEST_F(DocEditTest, CropNeedsASelection)
{
    doc->OnCommand(cmd::CropToSelection);
    EXPECT_EQ(host.messages, std::vector<int>{str::SelectRegionFirst});
    EXPECT_EQ(steps(), 0);
    // An inverted rectangle keeps the size and paints the rectangle black.
    FragmentPtr sel = CreateRectFrg(Rect{2, 1, 3, 2});
    // With the selection inverted, the crop keeps the width at 10 and paints the rectangle black,
    // as the checks below show: (3,2) sums to 0 while (0,0) keeps red 250.
    sel->setInverted(true);
    doc->setSelection(std::move(sel));
    doc->OnCommand(cmd::CropToSelection);
    ASSERT_EQ(steps(), 1);
    const WA& out = doc->editedPicture();
    EXPECT_EQ(out.width(), 10);
    uint8_t r, g, b;
    out.GetPixel(3, 2, r, g, b);
    EXPECT_EQ(r + g + b, 0);
    out.GetPixel(0, 0, r, g, b);
    EXPECT_EQ(r, 250);
}

TEST_F(DocEditTest, ToneDialogsClearThePreviewAndCancelChangesNothing)
{
    // A reset choice makes the host cancel the dialog, so neither tone command records a step.
    host.smartTuneChoice.reset();
    doc->OnCommand(cmd::SmartTune);
    host.posterizeLevels.reset();
    doc->OnCommand(cmd::Posterize);
    EXPECT_EQ(steps(), 0);
    host.posterizeLevels = PosterizeLevels{1, 1, 1};
    doc->OnCommand(cmd::Posterize);
    EXPECT_EQ(steps(), 1);
    uint8_t r, g, b;
    doc->editedPicture().GetPixel(0, 0, r, g, b);
    EXPECT_EQ(r, 0); // one level: 0 ... 254 become 0
}

TEST_F(DocEditTest, ReduceColorsRemembersTheCount)
{
    host.reduceCount = 2;
    doc->OnCommand(cmd::ReduceColors);
    // With no saved count, the dialog opens at 32. The chosen 2 is stored under
    // REDUCECOLORS/NUMCOLORS and offered as the starting value the next time.
    EXPECT_EQ(host.reduceStart, 32);
    EXPECT_EQ(settings.getInt("REDUCECOLORS", "NUMCOLORS", -1), 2);
    EXPECT_EQ(steps(), 1);
    doc->OnCommand(cmd::ReduceColors);
    EXPECT_EQ(host.reduceStart, 2);
}

TEST_F(DocEditTest, ResizeRunsTheSizeTool)
{
    host.resize = ResizeChoice{20, 12};
    // Resize, Sharpen and Smooth each record one step, giving the three checked below.
    doc->OnCommand(cmd::Resize);
    EXPECT_EQ(doc->editedPicture().width(), 20);
    EXPECT_EQ(doc->editedPicture().height(), 12);
    doc->OnCommand(cmd::Sharpen);
    doc->OnCommand(cmd::Smooth);
    EXPECT_EQ(steps(), 3);
}
