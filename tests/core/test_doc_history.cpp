/*
 * Exercises the document's undo histories: a bounded stack that keeps only its ten newest entries,
 * the picture history used while editing, and the project history that Prepare and PushProjectUndo
 * fill. Each test drives the document through OnCommand and ApplyPictureEdit and reads the state
 * back through the fixture's enabled() helper and the document's accessors. StartEditing must come
 * before any picture edit. Snapshots are compared either by buffer identity (sharesPixelsWith) or
 * by pixel values (samePixels).
 */
#include "doc_fixture.h"

using namespace pigmenta;
using namespace pigmenta::test;

namespace {
// The edited picture with its first byte set to `v`: a distinct, recognisable step.
WA step(const WA& picture, uint8_t v)
{
    // The copy gets one byte changed, so that mark() can read back which step is current after
    // each undo or redo.
    WA out = picture;
    out.rowWrite(0)[0] = v;
    return out;
}
uint8_t mark(const WA& picture) { return picture.row(0)[0]; }
} // namespace

TEST(BoundedStack, KeepsTheTenMostRecent)
{
    BoundedStack<int> s;
    // Twelve pushes into a stack that holds ten drop entries 1 and 2 from the old end. Slot 0 is
    // the newest (12) and slot 9 the oldest kept (3).
    for (int i = 1; i <= 12; ++i) s.push(i);
    EXPECT_EQ(s.size(), 10);
    EXPECT_EQ(s.slot(0), 12);
    EXPECT_EQ(s.slot(9), 3);
    // take() pops newest first and gives an empty optional once nothing is left.
    for (int i = 12; i >= 3; --i) EXPECT_EQ(s.take(), i);
    EXPECT_FALSE(s.take().has_value());
}

TEST_F(DocTest, ElevenPictureEditsUndoTenTimes)
{
    loadPicture();
    doc->OnCommand(cmd::StartEditing);
    // Eleven edits make eleven undo entries, but only ten are kept. Undo can therefore return to
    // the picture marked 1 and no further back to the unedited one.
    for (int i = 1; i <= 11; ++i) doc->ApplyPictureEdit(step(doc->editedPicture(), uint8_t(i)));
    EXPECT_EQ(mark(doc->editedPicture()), 11);
    for (int i = 10; i >= 1; --i) {
        doc->OnCommand(cmd::Undo);
        EXPECT_EQ(mark(doc->editedPicture()), i);
    }
    EXPECT_FALSE(enabled(cmd::Undo));
    doc->OnCommand(cmd::Undo); // the eleventh: nothing
    EXPECT_EQ(mark(doc->editedPicture()), 1);
    // Redo walks forward again; a new edit empties the redo stack.
    doc->OnCommand(cmd::Redo);
    EXPECT_EQ(mark(doc->editedPicture()), 2);
    doc->ApplyPictureEdit(step(doc->editedPicture(), 99));
    EXPECT_FALSE(enabled(cmd::Redo));
}

TEST_F(DocTest, UndoThenRedoGivesIdenticalPixels)
{
    loadPicture();
    doc->OnCommand(cmd::StartEditing);
    const WA before = doc->editedPicture();
    doc->ApplyPictureEdit(step(before, 200));
    const WA after = doc->editedPicture();
    doc->OnCommand(cmd::Undo);
    EXPECT_TRUE(doc->editedPicture().samePixels(before));
    doc->OnCommand(cmd::Redo);
    EXPECT_TRUE(doc->editedPicture().samePixels(after));
}

TEST_F(DocTest, ResetDropsAllPictureEdits)
{
    loadPicture();
    doc->OnCommand(cmd::StartEditing);
    for (int i = 1; i <= 3; ++i) doc->ApplyPictureEdit(step(doc->editedPicture(), uint8_t(i)));
    EXPECT_TRUE(enabled(cmd::Reset));
    // Reset empties the picture history and restores the initial pixels, yet editing stays on.
    // Reset itself is disabled again until the next edit.
    doc->OnCommand(cmd::Reset);
    EXPECT_FALSE(enabled(cmd::Undo));
    EXPECT_FALSE(enabled(cmd::Reset));
    EXPECT_TRUE(doc->editedPicture().samePixels(doc->initialPicture()));
    EXPECT_TRUE(doc->isEditing());
}

TEST_F(DocTest, UndoAfterPrepareRestoresTheEarlierProject)
{
    prepared();
    const WA converted = doc->convertedPicture();
    const WA pattern = doc->paintingPattern();
    const std::string path = doc->originPath();
    // Prepare again with another palette size: a second snapshot.
    host.answers = {MsgAnswer::Yes};
    doc->params().setNeededNumColors(7);
    doc->params().setPenWidth(6);
    doc->OnCommand(cmd::Prepare);
    doc->OnCommand(cmd::Undo);
    EXPECT_TRUE(doc->convertedPicture().sharesPixelsWith(converted));
    EXPECT_TRUE(doc->paintingPattern().sharesPixelsWith(pattern));
    EXPECT_EQ(doc->params().neededNumColors(), 7); // as it was when the second Prepare began
    EXPECT_EQ(doc->params().penWidth(), 6); // the pen is not part of a snapshot's copy
    EXPECT_EQ(doc->originPath(), path);
    doc->OnCommand(cmd::Undo); // back before the first Prepare
    EXPECT_EQ(doc->params().neededNumColors(), 32);
    EXPECT_FALSE(doc->hasConverted());
    EXPECT_EQ(doc->stage(), 0);
    doc->OnCommand(cmd::Redo);
    EXPECT_TRUE(doc->convertedPicture().sharesPixelsWith(converted));
    EXPECT_EQ(doc->stage(), 1);
}

TEST_F(DocTest, EachHistoryOnlyInItsMode)
{
    prepared();
    // prepared() leaves one project snapshot. The size check below shows that picture-mode Undo
    // leaves it in place.
    ASSERT_TRUE(doc->projectHistory().canUndo());
    doc->OnCommand(cmd::StartEditing);
    EXPECT_FALSE(enabled(cmd::Undo)); // the picture history is empty
    doc->ApplyPictureEdit(step(doc->editedPicture(), 5));
    doc->OnCommand(cmd::Undo);
    EXPECT_TRUE(doc->hasConverted()); // project history untouched
    EXPECT_EQ(doc->projectHistory().undoStack().size(), 1);
}

TEST_F(DocTest, SnapshotsOfAnUnchangedPictureShareItsPixels)
{
    loadPicture(quarters(400, 300));
    // Ten pushes stay within the stack's capacity of ten, so none is dropped and the use count is
    // exactly 1 + 10.
    for (int i = 0; i < 10; ++i) doc->PushProjectUndo();
    // The document's picture and ten snapshots: one pixel buffer.
    EXPECT_EQ(doc->initialPicture().useCount(), 11);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(doc->projectHistory().undoStack().slot(i).initial.sharesPixelsWith(
            doc->initialPicture()));
}

TEST_F(DocTest, RollBackLeavesBothStacksAsBefore)
{
    prepared();
    doc->PushProjectUndo();
    EXPECT_EQ(doc->projectHistory().undoStack().size(), 2);
    // RollBack discards the newest snapshot, and the undo stack shrinks from 2 to 1. Unlike Undo,
    // it moves nothing onto the redo stack.
    EXPECT_TRUE(doc->RollBack());
    EXPECT_EQ(doc->projectHistory().undoStack().size(), 1);
    EXPECT_FALSE(doc->projectHistory().canRedo());
}
