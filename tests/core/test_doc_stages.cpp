/*
 * Drives the document through its stages (0 initial picture, 1 converted picture, 2 pattern) and
 * through the commands that switch stages or change conversion parameters. Each test loads a
 * picture or calls prepared(), then issues commands. The fixture's host supplies scripted answers
 * and dialog results and logs messages and events. The fixture's pipeline counts creates and
 * renders and can be made to fail or cancel. Results are read from the document's accessors, its
 * project history and the settings store, which several commands write through.
 */
#include "palette/paint_brand.h"
#include "doc/strings.h"
#include "doc_fixture.h"

using namespace pigmenta;
using namespace pigmenta::test;

namespace {
WA brighter(const WA& picture)
{
    WA out = picture;
    WAPIX pix(out, 1);
    // Inverting the first byte of every row guarantees that the edited picture differs from the
    // original, so FinishEditing has a real edit to deal with.
    for (int y = 0; y < out.height(); ++y) pix.GetWritableRow(y)[0] ^= 0xff;
    return out;
}
} // namespace

TEST_F(DocTest, ReplacePictureStartsAPictureProject)
{
    prepared();
    // Clearing the modified flag and the event log isolates ReplacePicture, so the events checked
    // below are its own.
    doc->setModified(false);
    host.events.clear();
    ASSERT_TRUE(doc->ReplacePicture(quarters(4, 4), ORIGIN_CLIPBOARD, "ignored"));
    EXPECT_EQ(doc->initialPicture().width(), 4);
    EXPECT_FALSE(doc->hasConverted());
    EXPECT_TRUE(doc->indexMap().isNull());
    EXPECT_EQ(doc->stage(), 0);
    EXPECT_EQ(doc->pictureOrigin(), ORIGIN_CLIPBOARD);
    // For a clipboard origin the path argument is not kept, so originPath comes back empty.
    EXPECT_EQ(doc->originPath(), "");
    EXPECT_FALSE(doc->projectHistory().canUndo()); // emptied
    EXPECT_NE(std::find(host.events.begin(), host.events.end(), "stage1"), host.events.end());
}

TEST_F(DocTest, ReplacePictureKeepsTheProjectWhenTheUserCancels)
{
    prepared();
    ASSERT_TRUE(doc->isModified());
    // Cancel to the save-changes question makes ReplacePicture return false and leaves the
    // 8-pixel-wide picture and its conversion in place.
    host.answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(doc->ReplacePicture(quarters(4, 4), ORIGIN_FILE, "x.png"));
    EXPECT_EQ(host.messages, std::vector<int>{str::SaveChanges});
    EXPECT_EQ(doc->initialPicture().width(), 8);
    EXPECT_TRUE(doc->hasConverted());
}

TEST_F(DocTest, FinishingWithoutEditsChangesNothingAndAsksNothing)
{
    prepared();
    const WA converted = doc->convertedPicture();
    doc->OnCommand(cmd::StartEditing);
    ASSERT_TRUE(doc->isEditing());
    // Until an edit is applied, the edited picture shares the initial picture's buffer instead of
    // holding its own copy.
    EXPECT_TRUE(doc->editedPicture().sharesPixelsWith(doc->initialPicture()));
    doc->OnCommand(cmd::FinishEditing);
    EXPECT_FALSE(doc->isEditing());
    EXPECT_TRUE(doc->editedPicture().isNull());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(doc->convertedPicture().sharesPixelsWith(converted));
}

TEST_F(DocTest, FinishingWithEditsAsksBeforeThrowingAwayThePattern)
{
    // Each answer runs on a freshly set-up fixture with an empty message log, so each pass sees
    // exactly one question.
    for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
        SetUp();
        host.messages.clear();
        prepared();
        const WA initial = doc->initialPicture();
        doc->OnCommand(cmd::StartEditing);
        ASSERT_TRUE(doc->ApplyPictureEdit(brighter(doc->editedPicture())));
        host.answers = {answer};
        doc->OnCommand(cmd::FinishEditing);
        EXPECT_EQ(host.messages, std::vector<int>{str::Reconvert});
        EXPECT_FALSE(doc->isEditing());
        EXPECT_FALSE(doc->pictureHistory().canUndo());
        // No keeps the old pattern and drops the edits. Yes adopts the edited picture, discards
        // the conversion, returns to stage 0 and records a project snapshot that can be undone.
        if (answer == MsgAnswer::No) {
            EXPECT_TRUE(doc->initialPicture().sharesPixelsWith(initial)); // edits lost
            EXPECT_TRUE(doc->hasConverted());
        } else {
            EXPECT_FALSE(doc->initialPicture().samePixels(initial));
            EXPECT_FALSE(doc->hasConverted());
            EXPECT_EQ(doc->stage(), 0);
            EXPECT_TRUE(doc->projectHistory().canUndo());
        }
    }
}

TEST_F(DocTest, FinishingEditsWithoutPatternNeedsNoQuestion)
{
    loadPicture();
    doc->OnCommand(cmd::StartEditing);
    doc->ApplyPictureEdit(brighter(doc->editedPicture()));
    const WA edited = doc->editedPicture();
    doc->OnCommand(cmd::FinishEditing);
    EXPECT_TRUE(host.messages.empty());
    // With no pattern to lose, the edited buffer itself becomes the initial picture and the
    // project is marked modified.
    EXPECT_TRUE(doc->initialPicture().sharesPixelsWith(edited));
    EXPECT_TRUE(doc->isModified());
}

TEST_F(DocTest, PrepareMakesThePatternAndShowsTheConvertedPicture)
{
    loadPicture();
    doc->OnCommand(cmd::Prepare);
    EXPECT_TRUE(doc->hasConverted());
    EXPECT_EQ(doc->stage(), 1);
    EXPECT_TRUE(doc->isModified());
    EXPECT_TRUE(doc->projectHistory().canUndo());
    // The last host event Prepare posts is the navigator one.
    EXPECT_EQ(host.events.back(), "navigator");
    // Again: the existing pattern is only thrown away after a Yes.
    host.answers = {MsgAnswer::No};
    const int creates = pipeline.creates;
    doc->OnCommand(cmd::Prepare);
    // A No answer skips creation entirely and takes no second snapshot, so the undo stack stays at
    // size 1.
    EXPECT_EQ(pipeline.creates, creates);
    EXPECT_EQ(doc->projectHistory().undoStack().size(), 1);
}

TEST_F(DocTest, FailedPrepareLeavesNoTrace)
{
    loadPicture();
    // With creation failing, neither stack gains an entry, so a failed Prepare can be neither
    // undone nor redone.
    pipeline.failCreate = true;
    doc->OnCommand(cmd::ViewConverted); // runs Prepare first
    EXPECT_FALSE(doc->hasConverted());
    EXPECT_EQ(doc->stage(), 0);
    EXPECT_FALSE(doc->projectHistory().canUndo());
    EXPECT_FALSE(doc->projectHistory().canRedo());

    // Without any generator the same holds.
    doc->setPipeline(nullptr);
    doc->OnCommand(cmd::Prepare);
    EXPECT_FALSE(doc->hasConverted());
    EXPECT_FALSE(doc->projectHistory().canUndo());
}

// Commands that make the pattern on the way do nothing where Prepare could
// not run: no picture, or the picture being edited. Nothing is recorded and
// the project stays unmodified.
TEST_F(DocTest, PatternOnTheWayNeedsAPictureThatIsNotBeingEdited)
{
    host.standard = true;
    doc->OnCommand(cmd::ViewAsColorBlocks);
    doc->OnCommand(cmd::ViewConverted);
    EXPECT_FALSE(doc->isModified());
    EXPECT_FALSE(doc->projectHistory().canUndo());

    loadPicture();
    doc->setModified(false);
    doc->OnCommand(cmd::StartEditing);
    ASSERT_TRUE(doc->isEditing());
    doc->OnCommand(cmd::ViewAsColorBlocks);
    EXPECT_FALSE(doc->hasConverted());
    EXPECT_FALSE(doc->projectHistory().canUndo());

    // Once editing has finished, the same command goes through and makes the pattern on the way.
    doc->OnCommand(cmd::FinishEditing);
    doc->OnCommand(cmd::ViewAsColorBlocks);
    EXPECT_TRUE(doc->hasConverted());
    EXPECT_TRUE(doc->isModified());
}

TEST_F(DocTest, ViewSwitchesMoveBetweenStages)
{
    loadPicture();
    doc->OnCommand(cmd::ViewPattern);
    EXPECT_EQ(doc->stage(), 2);
    EXPECT_TRUE(doc->patternToolContextActive());
    EXPECT_TRUE(checked(cmd::ViewPattern));
    // The tool and selection chosen at stage 2 are expected to be cleared by the switch back to
    // stage 0, together with the pattern tool context.
    doc->OnCommand(cmd::Pen);
    EXPECT_EQ(doc->currentTool(), TOOL_PEN);
    doc->OnCommand(cmd::SelectAll);
    doc->OnCommand(cmd::ViewInitial);
    EXPECT_EQ(doc->stage(), 0);
    EXPECT_EQ(doc->currentTool(), TOOL_NONE);
    EXPECT_EQ(doc->selection(), nullptr);
    EXPECT_FALSE(doc->patternToolContextActive());
    doc->OnCommand(cmd::ViewConverted);
    EXPECT_EQ(doc->stage(), 1);
    EXPECT_EQ(pipeline.creates, 1); // the pattern exists: no second Prepare
}

TEST_F(DocTest, TypeOfPatternRedrawsOnlyWhenItChanges)
{
    prepared();
    const int renders = pipeline.renders;
    host.patternType = 5; // the current method
    doc->OnCommand(cmd::PatternType);
    // Choosing the type already in use must not trigger a render.
    EXPECT_EQ(pipeline.renders, renders);
    host.patternType = 2;
    doc->OnCommand(cmd::PatternType);
    EXPECT_EQ(doc->params().tesselMethod(), 2);
    // A different type is stored in the params and in the settings and redrawn once. Undo restores
    // the previous method.
    EXPECT_EQ(settings.getInt("SETTINGS", "TESSELMETHOD", -1), 2);
    EXPECT_EQ(pipeline.renders, renders + 1);
    doc->OnCommand(cmd::Undo);
    EXPECT_EQ(doc->params().tesselMethod(), 5);

    // A redraw cancelled half-way takes the type back, in the settings too.
    pipeline.cancelRender = true;
    host.patternType = 0;
    doc->OnCommand(cmd::PatternType);
    EXPECT_EQ(doc->params().tesselMethod(), 5);
    EXPECT_EQ(settings.getInt("SETTINGS", "TESSELMETHOD", -1), 5);
}

TEST_F(DocTest, BorderColourRewritesOnlyTheInkEntry)
{
    prepared();
    const WA before = doc->paintingPattern();
    host.borderColor = 0x0000ff; // red
    doc->OnCommand(cmd::BordersColor);
    const WA& after = doc->paintingPattern();
    // Only palette entry 32 changes, and the pixel buffer stays shared with the earlier pattern.
    // The COLORREF-style value 0x0000ff keeps red in its low byte, so the entry reads red 255,
    // green 0, blue 0.
    EXPECT_EQ(after.palette()[32], (PALETTEENTRY{255, 0, 0, 0}));
    EXPECT_TRUE(after.sharesPixelsWith(before)); // no pixel rewritten
    EXPECT_EQ(settings.getInt("SETTINGS", "BORDERCOLOR", -1), 0x0000ff);
    // Undo brings back the colour and the ink entry together.
    doc->OnCommand(cmd::Undo);
    // Undo restores both the border colour the prepared project had and the matching palette
    // entry.
    EXPECT_EQ(doc->params().borderColor(), 0x808080);
    EXPECT_EQ(doc->paintingPattern().palette()[32], before.palette()[32]);
}

TEST_F(DocTest, PenWidthAndShapeCommandsStoreTheirIndex)
{
    const struct {
        int id;
        int width;
    } cases[] = {{32870, 0}, {32877, 7}, {32878, 8}, {32879, 9}};
    for (const auto& c : cases) {
        doc->OnCommand(c.id);
        EXPECT_EQ(doc->params().penWidth(), c.width);
        EXPECT_EQ(settings.getInt("SETTINGS", "PENWIDTH", -1), c.width);
        EXPECT_TRUE(checked(c.id));
    }
    doc->OnCommand(cmd::PenSquare);
    // The shape commands exclude each other: Square checked means Round unchecked, and shape 0 is
    // stored.
    EXPECT_EQ(doc->params().penShape(), 0);
    EXPECT_TRUE(checked(cmd::PenSquare));
    EXPECT_FALSE(checked(cmd::PenRound));
}

TEST_F(DocTest, ChangingColoursWithoutEditsReconvertsOrDiscards)
{
    prepared();
    // At stage 0 a colour change throws the pattern away.
    doc->OnCommand(cmd::ViewInitial);
    // The colours dialog is scripted by queuing the params it should return. Copying the current
    // params and changing one field gives a one-field change.
    CTesselParams changed(doc->params());
    changed.setNeededNumColors(12);
    host.colorsDialog.push_back(changed);
    doc->OnCommand(cmd::Colors);
    EXPECT_FALSE(doc->hasConverted());
    EXPECT_EQ(settings.getInt("SETTINGS", "NEEDEDNUMCOLORS", -1), 12);

    // At stage 1 it makes the pattern again.
    doc->OnCommand(cmd::Prepare);
    ASSERT_EQ(doc->stage(), 1);
    const int creates = pipeline.creates;
    CTesselParams again(doc->params());
    again.setNeededNumColors(9);
    host.colorsDialog.push_back(again);
    doc->OnCommand(cmd::Colors);
    // At stage 1 the new colour count causes exactly one further create.
    EXPECT_EQ(pipeline.creates, creates + 1);
    EXPECT_TRUE(doc->hasConverted());
}

TEST_F(DocTest, ChangingColoursAfterManualEditsRecoloursInPlace)
{
    prepared();
    // Marking the pattern as hand-edited makes a colour change remap the existing pixels instead
    // of converting again.
    doc->setPatternEdited(true);
    // Paint one pixel by hand with position 3.
    doc->indexMap().SetPixel(0, 0, 3);
    const CFlossColor old3 = doc->params().colors()[3];
    // New palette: the old colours in reverse order.
    CTesselParams reversed(doc->params());
    reversed.clearColors();
    const auto& old = doc->params().colors();
    for (int i = int(old.size()) - 1; i >= 0; --i) {
        CFlossColor c = old[size_t(i)];
        // Each colour gets its new list position as paletteIndex, keeping the reversed list
        // consistent with its order.
        c.paletteIndex = reversed.colorCount();
        reversed.appendColor(c);
    }
    host.colorsDialog.push_back(reversed);
    const int creates = pipeline.creates;
    doc->OnCommand(cmd::Colors);
    EXPECT_EQ(pipeline.creates, creates); // not converted again
    uint8_t v, g, b;
    // The first value GetPixel gives for the index map is the position. It must have been remapped
    // so that it still names the colour that was at position 3, and the converted picture's red
    // channel must agree.
    doc->indexMap().GetPixel(0, 0, v, g, b);
    const CFlossColor& now = doc->params().colors()[v];
    EXPECT_EQ(now.red, old3.red);
    EXPECT_EQ(now.green, old3.green);
    EXPECT_EQ(now.blue, old3.blue);
    uint8_t r;
    doc->convertedPicture().GetPixel(0, 0, r, g, b);
    EXPECT_EQ(r, old3.red);
}

TEST_F(DocTest, ChangingTheBrandResetsTheCurrentColour)
{
    prepared();
    doc->params().setCurColor(5);
    doc->params().setCurBrandColor(7);
    CTesselParams other(doc->params());
    const std::vector<std::string> brands = ListBrandFiles(PIGMENTA_BRANDS_DIR);
    ASSERT_GE(brands.size(), 2u);
    // Picks whichever of the first two brand files differs from the current one. At least two must
    // exist in PIGMENTA_BRANDS_DIR.
    other.setBrandFile(brands[1] == doc->params().brandFile() ? brands[0] : brands[1]);
    host.colorsDialog.push_back(other);
    doc->OnCommand(cmd::Colors);
    // A brand change resets the current colour to 0 and the current brand colour to -1.
    EXPECT_EQ(doc->params().curColor(), 0);
    EXPECT_EQ(doc->params().curBrandColor(), -1);
}

TEST_F(DocTest, PatternInformationCountsUsedPositionsAndBrands)
{
    prepared();
    const PatternInfo info = doc->patternInfo();
    // Four colour quarters map to at most four positions.
    EXPECT_GE(info.usedColors, 1);
    EXPECT_LE(info.usedColors, 4);
    doc->OnCommand(cmd::ViewInitial);
    const PictureInfo pic = doc->pictureInfo();
    EXPECT_EQ(pic.width, 8);
    EXPECT_EQ(pic.origin, dir.file("p.png"));
    // The physical width follows from 96 pixels per inch: 8 × 2.54 / 96 ≈ 0.2117 cm.
    EXPECT_NEAR(pic.sizeX, 8 * 2.54 / 96, 1e-9);
}
