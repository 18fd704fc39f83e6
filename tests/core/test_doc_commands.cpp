/*
 * Checks how the document enables and runs menu commands by driving a fixture document into one of
 * six states and comparing each command's enabled flag against a hand-written table. The
 * parameterized suite reaches its state through enter() before reading that state's column of
 * kRows. Other tests check that a disabled command has no effect, that tool commands arm and
 * disarm the current tool, that the selection commands create, invert and clear a selection, and
 * that some commands are handed to the host in the order they were issued.
 */
#include "doc_fixture.h"

using namespace pigmenta;
using namespace pigmenta::test;

namespace {

// The enum values are used directly as indexes into Row::on, so their order must match the six
// columns of each row. enter() also compares with Stage0 using >=, so the three stages must stay
// last.
enum State { Empty, Picture, Editing, Stage0, Stage1, Stage2 };

// One command id with its expected enabled flag for each State.
struct Row {
    int id;
    // enabled in Empty, Picture, Editing, Prepared at stage 0, 1, 2
    bool on[6];
};

// The enabling rules of the command table, state by state.
const Row kRows[] = {
    {cmd::LoadPicture, {1, 1, 1, 1, 1, 1}},
    {cmd::SavePictureAs, {0, 1, 1, 1, 1, 1}},
    {cmd::SaveConvertedAs, {0, 0, 0, 1, 1, 1}},
    {cmd::SavePatternAs, {0, 0, 0, 1, 1, 1}},
    {cmd::SaveViewOfPattern, {0, 0, 0, 0, 1, 1}},
    {cmd::SaveColorKey, {0, 0, 0, 1, 1, 1}},
    {cmd::FileSave, {1, 1, 1, 1, 1, 1}},
    {cmd::FilePrint, {0, 0, 0, 1, 1, 1}},
    {cmd::StartEditing, {0, 1, 0, 1, 1, 1}},
    {cmd::FinishEditing, {0, 0, 1, 0, 0, 0}},
    {cmd::EditInitialImage, {0, 1, 1, 1, 1, 1}},
    {cmd::RotateMenu, {0, 0, 1, 0, 0, 0}},
    {cmd::RotateLeft90, {0, 0, 1, 0, 0, 0}},
    {cmd::SmartTune, {0, 0, 1, 0, 0, 0}},
    {cmd::Posterize, {0, 0, 1, 0, 0, 0}},
    {cmd::ReduceColors, {0, 0, 1, 0, 0, 0}},
    {cmd::SelectAll, {0, 1, 1, 1, 1, 1}},
    {cmd::SelectNone, {0, 0, 0, 0, 0, 0}},
    {cmd::ViewInitial, {0, 1, 1, 1, 1, 1}},
    {cmd::ViewConverted, {0, 1, 0, 1, 1, 1}},
    {cmd::ViewPattern, {0, 1, 0, 1, 1, 1}},
    {cmd::Prepare, {0, 1, 1, 1, 1, 1}}, // while editing: finishes the edits first
    {cmd::Colors, {1, 1, 0, 1, 1, 1}},
    {cmd::BordersColor, {1, 1, 0, 1, 1, 1}},
    {cmd::PatternType, {1, 1, 0, 1, 1, 1}},
    {cmd::SelectColor, {0, 0, 0, 1, 1, 1}},
    {cmd::Text, {0, 0, 0, 0, 1, 1}},
    {cmd::Pen, {0, 0, 0, 0, 1, 1}},
    {cmd::SelectArea, {0, 0, 0, 0, 1, 1}},
    {cmd::ChangeColor, {0, 0, 0, 1, 1, 1}},
    {cmd::RemoveSpots, {0, 0, 0, 1, 1, 1}},
    {cmd::PenWidthFirst + 9, {1, 1, 1, 1, 1, 1}},
    {cmd::ColorPaletteWindow, {0, 0, 0, 1, 1, 1}},
    {cmd::Navigator, {0, 1, 1, 1, 1, 1}},
    {cmd::Properties, {1, 1, 1, 1, 1, 1}},
    {cmd::Wizard, {1, 1, 1, 1, 1, 1}},
    {cmd::Reset, {0, 0, 0, 0, 0, 0}},
    {cmd::Unnamed32839, {0, 0, 0, 0, 1, 1}},
};

} // namespace

// The fixture takes a State parameter, and the instantiation below runs the table test once per
// state.
class DocCommandTable : public DocTest, public ::testing::WithParamInterface<State> {
protected:
    // Each state is reached by replaying commands. Empty does nothing, and every other state loads
    // a picture first. Editing then starts editing. The three stages prepare the document, after
    // which Stage0 switches to the initial view and Stage2 to the pattern view, while Stage1 keeps
    // whatever view Prepare leaves.
    void enter(State s)
    {
        if (s == Empty) return;
        loadPicture();
        if (s == Editing) doc->OnCommand(cmd::StartEditing);
        if (s >= Stage0) doc->OnCommand(cmd::Prepare);
        if (s == Stage0) doc->OnCommand(cmd::ViewInitial);
        if (s == Stage2) doc->OnCommand(cmd::ViewPattern);
    }
};

TEST_P(DocCommandTable, EnablingFollowsTheState)
{
    const State s = GetParam();
    enter(s);
    // on[s] is read by enum value. For example, Editing is 2, so the FinishEditing row
    // {0,0,1,0,0,0} expects it enabled in that state only.
    for (const Row& row : kRows)
        EXPECT_EQ(enabled(row.id), row.on[s]) << "command " << row.id << " in state " << s;
}

INSTANTIATE_TEST_SUITE_P(States, DocCommandTable,
                         ::testing::Values(Empty, Picture, Editing, Stage0, Stage1, Stage2));

TEST_F(DocTest, DisabledCommandsDoNothing)
{
    // With no picture loaded, Prepare is disabled, so the pipeline's create counter must stay at
    // zero.
    doc->OnCommand(cmd::Prepare); // no picture
    EXPECT_EQ(pipeline.creates, 0);
    doc->OnCommand(cmd::Pen);
    EXPECT_EQ(doc->currentTool(), TOOL_NONE);
}

TEST_F(DocTest, ToolCommandsArmAndDisarm)
{
    prepared();
    doc->OnCommand(cmd::ViewPattern);
    doc->OnCommand(cmd::Line);
    EXPECT_TRUE(checked(cmd::Line));
    doc->OnCommand(cmd::Ellipse);
    EXPECT_EQ(doc->currentTool(), TOOL_ELLIPSE);
    EXPECT_FALSE(checked(cmd::Line));
    // Issuing the command of the tool that is already armed disarms it instead of re-arming it.
    doc->OnCommand(cmd::Ellipse); // the armed tool again: disarmed
    EXPECT_EQ(doc->currentTool(), TOOL_NONE);
    doc->OnCommand(cmd::SelectArea);
    EXPECT_EQ(doc->currentTool(), TOOL_SELECT_AREA);
    // Start Editing leaves the pattern tools.
    doc->OnCommand(cmd::StartEditing);
    EXPECT_EQ(doc->currentTool(), TOOL_NONE);
}

TEST_F(DocTest, SelectionCommands)
{
    loadPicture();
    doc->OnCommand(cmd::SelectAll);
    ASSERT_NE(doc->selection(), nullptr);
    EXPECT_TRUE(doc->selection()->contains(3, 3));
    EXPECT_TRUE(enabled(cmd::SelectNone));
    // Inverting a full selection leaves a selection object that contains nothing, rather than
    // removing the selection; only SelectNone makes it null.
    doc->OnCommand(cmd::SelectInvert); // everything inverted: nothing
    EXPECT_FALSE(doc->selection()->contains(3, 3));
    doc->OnCommand(cmd::SelectNone);
    EXPECT_EQ(doc->selection(), nullptr);
}

TEST_F(DocTest, HostCommandsAreHandedOn)
{
    prepared();
    // The host records each id it is handed, so the comparison below also checks their order.
    for (int id : {cmd::LoadPicture, cmd::SaveConvertedAs, cmd::FilePrint, cmd::Navigator})
        doc->OnCommand(id);
    EXPECT_EQ(host.handled, (std::vector<int>{cmd::LoadPicture, cmd::SaveConvertedAs,
                                               cmd::FilePrint, cmd::Navigator}));
    EXPECT_FALSE(enabled(cmd::PastePicture)); // the host says the clipboard is empty
}
