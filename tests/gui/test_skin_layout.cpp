/*
 * Checks the skin tables: each of the eleven button sets lists its command ids in a fixed order
 * under a fixed name, and set numbers outside the table give an empty list and an empty name. It
 * also checks that a command's caption comes from its first appearance across the sets, and that
 * an id found in no set, such as 12345, gives an empty caption.
 */
#include "ui/skin_layout.h"

#include <gtest/gtest.h>

#include <vector>

using namespace pigmenta;

namespace {

// Flattens a set to its command ids, so one vector equality checks the contents and the order of a
// whole set.
std::vector<int> ids(int set)
{
    std::vector<int> out;
    for (const skin::SkinItem& item : skin::skinSet(set)) out.push_back(item.commandId);
    return out;
}

} // namespace

TEST(SkinLayout, SetsListTheirButtonsInOrder)
{
    struct Case {
        int set;
        const char* name;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {0, "Bar", {32785, 32786, 32787, 33067, 33068, 33103}},
        {1, "Task", {32788, 32792, 32833, 32819, 32789}},
        {2, "Start", {57601, 32771, 32784, 32793, 32859, 32860}},
        {3, "Picture", {32773, 32800, 32816, 32817, 32818, 32844}},
        {4, "Settings", {32820, 33117, 32823, 32837, 32825}},
        {5, "Edit pattern", {32773, 33119, 32828, 32830, 32832, 33118, 32850, 32851}},
        {6, "Finish", {57603, 33105, 57606, 57609, 57665}},
        {7, "IconBar", {32790, 32791}},
        {8, "TaskBar", {32794, 32795, 32796, 32797, 32780, 32838, 32849}},
        {9, "ToolBar", {57643, 57644, 32798, 32799}},
        {10, "StatusBar", {32867, 32866, 32865, 32864, 32868}},
    };
    for (const Case& c : cases) {
        // Puts the set's name into any failure message from the two checks below.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ids(c.set), c.ids);
        EXPECT_EQ(skin::skinSetName(c.set), QString::fromLatin1(c.name));
    }
    // Both sides of the valid range are probed: -1 below it, and kSkinSetCount one past the last
    // set.
    EXPECT_TRUE(skin::skinSet(-1).empty());
    EXPECT_TRUE(skin::skinSet(skin::kSkinSetCount).empty());
    // Set 11 is the first number after the last case, so it has no name.
    EXPECT_TRUE(skin::skinSetName(11).isEmpty());
}

TEST(SkinLayout, CaptionIsTheTextOfTheFirstOccurrence)
{
    struct Case {
        int id;
        const char* caption;
    };
    const Case cases[] = {
        {32788, "Start"},       {32819, "Pattern"},       {57601, "Open"},
        {32771, "Load Picture"}, {32823, "Size"},         {32817, "Size"},
        {32773, "Select"},      {33117, "Borders color"}, {57609, "Print Preview"},
        {33103, "Kx Brushbar"}, {32838, "Select color"},  {32849, ""},
        {32794, "Up"},          {32864, "Actual"},        {32799, "Options"},
        {12345, ""},
    };
    // The command id is streamed into the message because this loop has no scoped trace.
    for (const Case& c : cases) EXPECT_EQ(skin::skinCaption(c.id), QString::fromLatin1(c.caption)) << c.id;
}
