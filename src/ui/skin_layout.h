#pragma once
// The skin layout table: which buttons each skinned set shows, in button
// order, with the item text that serves as the button's caption. The frame
// reads set 1 for the stage bar and sets 2 ... 6 for the task bar.

#include <QString>

#include <span>

namespace pigmenta::skin {

struct SkinItem {
    int commandId;
    const char* text; // caption; empty for a command the table leaves unnamed
};

// Set numbers, as the frame refers to them.
enum SkinSet : int {
    SetBars = 0,
    SetStages = 1,
    SetStart = 2,
    SetPicture = 3,
    SetSettings = 4,
    SetEditPattern = 5,
    SetFinish = 6,
    SetIconBar = 7,
    SetTaskBar = 8,
    SetToolBar = 9,
    SetStatusBar = 10,
};

constexpr int kSkinSetCount = 11;

// The items of set `submenu`; empty for a number outside 0 ... kSkinSetCount-1.
std::span<const SkinItem> skinSet(int submenu);
// The set's own name ("Bar", "Task", ...); empty outside the table.
QString skinSetName(int submenu);
// The text of the first item carrying `commandId`, searching the sets in
// order; empty when no set carries it.
QString skinCaption(int commandId);

} // namespace pigmenta::skin
