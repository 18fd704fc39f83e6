/*
 * Holds the skin layout as constant arrays of command ids and captions, grouped into named sets,
 * and answers lookups against them. kSets is indexed directly by SkinSet number, so its rows must
 * stay in enum order, from Bar at 0 to StatusBar at 10. skinSet and skinSetName reject indices
 * outside the table, and skinCaption scans every set in table order. Nothing is computed or
 * changed at run time.
 */
#include "ui/skin_layout.h"

#include <array>
#include <iterator>

namespace pigmenta::skin {

namespace {

// Texts stand as the program has always shown them; "Kx Brushbar" appears
// twice on purpose.
constexpr SkinItem kBars[] = {{32785, "Taskbar"},     {32786, "Toolbar"},
                              {32787, "Iconbar"},     {33067, "Kx Toolbar"},
                              {33068, "Kx Brushbar"}, {33103, "Kx Brushbar"}};
constexpr SkinItem kStages[] = {
    {32788, "Start"}, {32792, "Picture"}, {32833, "Settings"}, {32819, "Pattern"}, {32789, "Finish"}};
constexpr SkinItem kStart[] = {{57601, "Open"},        {32771, "Load Picture"},
                               {32784, "Paste"},       {32793, "Use Scanner"},
                               {32859, "Use Camera"},  {32860, "Other Device"}};
constexpr SkinItem kPicture[] = {{32773, "Select"}, {32800, "Rotate"}, {32816, "Filter"},
                                 {32817, "Size"},   {32818, "Reset"},  {32844, "Save As"}};
constexpr SkinItem kSettings[] = {{32820, "Colors"},
                                  {33117, "Borders color"},
                                  {32823, "Size"},
                                  {32837, "Pattern Type"},
                                  {32825, "Display"}};
constexpr SkinItem kEditPattern[] = {{32773, "Select"},       {33119, "Select Area"},
                                     {32828, "Text"},         {32830, "Draw"},
                                     {32832, "Fill"},         {33118, "Remove Spots"},
                                     {32850, "Color info"},   {32851, "Display"}};
constexpr SkinItem kFinish[] = {{57603, "Save"},
                                {33105, "Print"},
                                {57606, "Print Setup"},
                                {57609, "Print Preview"},
                                {57665, "Exit"}};
constexpr SkinItem kIconBar[] = {{32790, "Up"}, {32791, "Down"}};
// The empty text makes skinCaption return an empty string for 32849, the same result as for a
// command no set carries.
constexpr SkinItem kTaskBar[] = {{32794, "Up"},    {32795, "Down"},         {32796, "Title"},
                                 {32797, "Trash"}, {32780, "Roll"},         {32838, "Select color"},
                                 {32849, ""}};
constexpr SkinItem kToolBar[] = {{57643, "Undo"}, {57644, "Redo"}, {32798, "Help"}, {32799, "Options"}};
constexpr SkinItem kStatusBar[] = {{32867, "Info"},
                                   {32866, "Zoom In"},
                                   {32865, "Zoom Out"},
                                   {32864, "Actual"},
                                   {32868, "Scale"}};

struct NamedSet {
    const char* name;
    std::span<const SkinItem> items;
};

// Eleven rows, one for each SkinSet value. The sets borrow the arrays above, which live for the
// whole program.
constexpr std::array<NamedSet, kSkinSetCount> kSets = {{
    {"Bar", kBars},
    {"Task", kStages},
    {"Start", kStart},
    {"Picture", kPicture},
    {"Settings", kSettings},
    {"Edit pattern", kEditPattern},
    {"Finish", kFinish},
    {"IconBar", kIconBar},
    {"TaskBar", kTaskBar},
    {"ToolBar", kToolBar},
    {"StatusBar", kStatusBar},
}};

} // namespace

std::span<const SkinItem> skinSet(int submenu)
{
    // A negative or too-large number gives an empty span instead of indexing out of range.
    if (submenu < 0 || submenu >= kSkinSetCount) return {};
    return kSets[std::size_t(submenu)].items;
}

QString skinSetName(int submenu)
{
    if (submenu < 0 || submenu >= kSkinSetCount) return {};
    return QString::fromLatin1(kSets[std::size_t(submenu)].name);
}

QString skinCaption(int commandId)
{
    // The first match wins. For example, 32773 appears as "Select" in both Picture (set 3) and
    // Edit pattern (set 5), and the set 3 entry is found first.
    for (const NamedSet& set : kSets)
        for (const SkinItem& item : set.items)
            if (item.commandId == commandId) return QString::fromLatin1(item.text);
    return {};
}

} // namespace pigmenta::skin
