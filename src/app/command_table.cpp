/*
 * Holds the one constant table of commands, grouped by menu area. commandTable hands out the whole
 * array, and findCommand looks an entry up by id. Each entry gives the id, menu text with its
 * mnemonic, status-bar prompt, an optional shortcut (nullptr for none) and the route that handles
 * it. Pen widths take consecutive ids from cmd::PenWidthFirst, offset 0 for 1 pixel up to offset 7
 * for 128, each step doubling the width. The table is never written after initialisation.
 */
#include "app/command_table.h"

#include "app/app_commands.h"

namespace pigmenta {

namespace {

using R = CommandRoute;

// Texts in quotes are the program's own and stand exactly as it has always
// shown them, spelling included.
constexpr CommandInfo kCommands[] = {
    // Projects
    {cmd::FileNew, "&New Project", "Create a new project", "Ctrl+N", R::App},
    {cmd::FileOpen, "&Open Project...", "Open an existing project", "Ctrl+O", R::App},
    {cmd::FileSave, "&Save Project", "Save the project", "Ctrl+S", R::Document},
    {cmd::FileSaveAs, "Save Project &As...", "Save the project under a new name", "Ctrl+Shift+S",
     R::Document},
    {cmd::AppExit, "E&xit", "Quit the application; prompts to save the project", "Ctrl+Q", R::App},

    // Picture sources
    {cmd::LoadPicture, "&Disk...", "Load picture from disk", "Ctrl+L", R::Document},
    {cmd::PastePicture, "P&aste Picture", "Paste picture frome clipboard", "Ctrl+P", R::Document},
    {cmd::Scanner, "&Scanner...", "Acquire a picture from a scanner", nullptr, R::Document},
    {cmd::Camera, "Digital &Camera...", "Acquire a picture from a digital camera", nullptr,
     R::Document},
    {cmd::OtherTwain, "Other &Device...", "Acquire a picture from another device", nullptr,
     R::Document},
    {cmd::TwainSettings, "&Device Settings...", "Choose the acquisition devices", nullptr, R::Document},

    // Saving stages as pictures
    {cmd::SavePictureAs, "Save P&icture As...", "Save picture for future use", nullptr,
     R::Document},
    {cmd::SaveConvertedAs, "Save &Converted Picture As...",
     "Save converted picture as graphic file", nullptr, R::Document},
    {cmd::SavePatternAs, "Save &Painting Pattern As...", "Save painting pattern as graphic file",
     nullptr, R::Document},

    // Printing
    {cmd::Print, "&Print...", "Print the picture, the pattern or the color key", nullptr, R::View},
    {cmd::FilePrintPreview, "Print Pre&view", "Preview the printed pages", nullptr, R::View},
    {cmd::PrintSetup, "P&rint Setup...", "Change the printer and printing options", nullptr,
     R::Document},
    {cmd::PrintInitial, "&Initial picture", "Print the initial picture", nullptr, R::View},
    {cmd::PrintConverted, "&Converted picture", "Print the converted picture", nullptr, R::View},
    {cmd::PrintPattern, "&Painting pattern", "Print the painting pattern", nullptr, R::View},
    {cmd::PrintMaterialList, "Color &Key", "Print material list", nullptr, R::View},
    {cmd::PreviewInitial, "&Initial picture", "Preview the initial picture", nullptr, R::View},
    {cmd::PreviewConverted, "&Converted picture", "Preview the converted picture", nullptr,
     R::View},
    {cmd::PreviewPattern, "&Painting pattern", "Preview the painting pattern", nullptr, R::View},
    {cmd::PreviewColorKey, "Color key", "Material list", nullptr, R::View},

    // History and selection
    {cmd::Undo, "&Undo", "Undo the last action", "Ctrl+Z", R::Document},
    {cmd::Redo, "&Redo", "Redo the previously undone action", "Ctrl+Y", R::Document},
    {cmd::Reset, "R&eset", "Undo all picture edits", nullptr, R::Document},
    {cmd::SelectAll, "Select All", "Select the whole picture", "Ctrl+A", R::Document},
    {cmd::SelectNone, "Select None", "Remove the selection", "Ctrl+R", R::Document},
    {cmd::SelectInvert, "Select Invert", "Invert the selection", "Ctrl+I", R::Document},
    {cmd::SelectArea, "Select &Area", "Select one area", nullptr, R::Document},
    {cmd::SelectRegion, "Select a &Region...", "Select a region on the picture", nullptr, R::Frame},

    // Picture editing
    {cmd::StartEditing, "&Start Editing", "Start editing the picture", nullptr, R::Document},
    {cmd::FinishEditing, "F&inish Picture Editing", "Finish picture editing", nullptr, R::Document},
    {cmd::EditInitialImage, "Edit initial image", "Edit initial image", nullptr, R::Document},
    {cmd::RotateMenu, "Rotate", "Rotate", nullptr, R::Document},
    {cmd::FilterMenu, "Filter", "Filter", nullptr, R::Document},
    {cmd::SizeMenu, "Size", "Size", nullptr, R::Document},
    {cmd::RotateLeft90, "&Left 90", "Rotate picture left by 90 degree", nullptr, R::Document},
    {cmd::RotateRight90, "&Right 90", "Rotate picture right by 90 degree", nullptr, R::Document},
    {cmd::RotateByDegree, "By &Degree...", "Rotate picture by any angle", nullptr, R::Document},
    {cmd::FlipHorizontal, "Flip &Horizontal", "Flip picture horizontally", nullptr, R::Document},
    {cmd::FlipVertical, "Flip &Vertical", "Flip picture vertically", nullptr, R::Document},
    {cmd::FlipBoth, "Flip &Both", "Flip picture horizontally and vertically", nullptr, R::Document},
    {cmd::Lighter, "&Lighter", "Make picture lighter", nullptr, R::Document},
    {cmd::Darker, "&Darker", "Make picture darker", nullptr, R::Document},
    {cmd::MoreContrast, "More &Contrast", "Increase contrast", nullptr, R::Document},
    {cmd::LessContrast, "Less C&ontrast", "Decrease contrast", nullptr, R::Document},
    {cmd::Sharpen, "Sha&rpen", "Sharpen picture", nullptr, R::Document},
    {cmd::Smooth, "Smoot&h", "Smooth picture", nullptr, R::Document},
    {cmd::CropToSelection, "&Crop to Selection", "Crop picture to the selection", nullptr,
     R::Document},
    {cmd::Resize, "Re&size...", "Change the size of the picture", nullptr, R::Document},
    {cmd::SmartTune, "&Smart Tune...", "Adjust colors automatically", nullptr, R::Document},
    {cmd::Posterize, "&Posterize...", "Reduce the levels of each color channel", nullptr,
     R::Document},
    {cmd::ReduceColors, "Red&uce Colors...", "Reduce the number of colors", nullptr, R::Document},

    // Stages and views
    {cmd::ViewInitial, "&Initial picture", "Show the initial picture", nullptr, R::Document},
    {cmd::ViewConverted, "&Converted picture", "Show the converted picture", nullptr, R::Document},
    {cmd::ViewPattern, "&Painting pattern", "Show the painting pattern", nullptr, R::Document},
    {cmd::WhatToDisplay, "What to display", "What to display", nullptr, R::Document},
    {cmd::WhatToView, "What to view", "What to view", nullptr, R::Document},
    {cmd::Prepare, "&Prepare", "Create drawing pattern", "F5", R::Document},
    {cmd::ViewAsColorBlocks, "View as color blocks", "View as color blocks", nullptr, R::Document},
    {cmd::ZoomIn, "Zoom in", "Zoom in", "Ctrl++", R::View},
    {cmd::ZoomOut, "Zoom Out", "Zoom Out", "Ctrl+-", R::View},
    {cmd::ActualSize, "Actual size", "Actual size", "Ctrl+0", R::View},
    {cmd::Scale, "Fit to &Window", "Scale the picture to fit the window", "Ctrl+9", R::View},

    // Pattern settings and tools
    {cmd::Colors, "&Colors...", "Choose the paint colors", nullptr, R::Document},
    {cmd::BordersColor, "&Borders color...", "Choose the color of borders and numbers", nullptr,
     R::Document},
    {cmd::PatternSize, "&Size...", "Size of the painting pattern", nullptr, R::Document},
    {cmd::PaintablePattern, "Paint&able Pattern...",
     "Smallest areas, a number in every area, paint matching and numbers", nullptr, R::Frame},
    {cmd::PatternType, "&Type of Painting Pattern...", "Numbers, patterns or borders only", nullptr,
     R::Document},
    {cmd::SelectColor, "S&elect Color...", "Current color for painting", nullptr, R::Document},
    {cmd::RemoveSpots, "Remove &Spots", "Remove small spots from the pattern", nullptr,
     R::Document},
    {cmd::Text, "&Text... ", "Add text", nullptr, R::Document},
    {cmd::InsertPicture, "Insert Picture",
     "Insert picture from file. Press CTRL key to keep picture proportions.", nullptr, R::Document},
    {cmd::DrawMenu, "Draw over pattern", "Draw over pattern", nullptr, R::Document},
    {cmd::ClearSelected, "Clear selected area", "Clear selected area", nullptr, R::Document},
    {cmd::FillSelected, "Fill selected area", "Fill selected area", nullptr, R::Document},
    {cmd::Pen, "&Pen", "Pen Tool", nullptr, R::Document},
    {cmd::Line, "&Line", "Line Tool", nullptr, R::Document},
    {cmd::Rectangle, "&Rectangle", "Rectangle Tool", nullptr, R::Document},
    {cmd::Ellipse, "&Ellipse", "Ellipse Tool", nullptr, R::Document},
    {cmd::PickColor, "Pick &Color", "Pick color from pattern", nullptr, R::Document},
    {cmd::ColorInfo, "Color Inf&o", "Pick information about color", nullptr, R::Document},
    {cmd::FillSelection, "&Selection", "Fill selection", nullptr, R::Document},
    {cmd::ChangeColor, "&Change Color", "Change color, picked by mouse", nullptr, R::Document},
    {cmd::PenWidthFirst + 0, "&1 Pixel", "1 Pixel pen width", nullptr, R::Document},
    {cmd::PenWidthFirst + 1, "&2 Pixels", "2 Pixels pen width", nullptr, R::Document},
    {cmd::PenWidthFirst + 2, "&4 Pixels", "4 Pixels pen width", nullptr, R::Document},
    {cmd::PenWidthFirst + 3, "&8 Pixels", "8 Pixels pen width", nullptr, R::Document},
    {cmd::PenWidthFirst + 4, "&16 Pixels", "16 Pixels pen width", nullptr, R::Document},
    {cmd::PenWidthFirst + 5, "&32 Pixels", "32 Pixels pen width", nullptr, R::Document},
    {cmd::PenWidthFirst + 6, "&64 Pixels", "64 Pixels pen width", nullptr, R::Document},
    {cmd::PenWidthFirst + 7, "&128 Pixels", "128 Pixels pen width", nullptr, R::Document},
    {cmd::PenRound, "&Round", "Round pen", nullptr, R::Document},
    {cmd::PenSquare, "&Square", "Square pen ", nullptr, R::Document},
    {cmd::PenSizeMenu, "Pen Width", "Selects size of drawing tool", nullptr, R::Document},
    {cmd::PenShapeMenu, "Pen Shape", "Selects shape of drawing tool", nullptr, R::Document},

    // Windows and information
    {cmd::ColorPaletteWindow, "Color Palet&te", "Show or hide the colors window", nullptr,
     R::Document},
    {cmd::Navigator, "&Navigator Window", "Show or hide the navigator", nullptr, R::Document},
    {cmd::Properties, "&Properties...", "Information about the picture and the pattern",
     "Alt+Return", R::Document},
    {cmd::Wizard, "&Wizard...", "Launch pattern creation wizard", nullptr, R::Document},

    // Stage bar
    {cmd::StageStart, "Start your work", "Start your work", nullptr, R::Frame},
    {cmd::StagePicture, "Edit your picture", "Edit your picture", nullptr, R::Frame},
    {cmd::StageSettings, "Settings", "Settings", nullptr, R::Frame},
    {cmd::StagePattern, "Edit painting pattern", "Edit painting pattern", nullptr, R::Frame},
    {cmd::StageFinish, "Save, print, share", "Save, print, share", nullptr, R::Frame},

    // Options and help
    {cmd::Options, "&General Options...", "Options", nullptr, R::App},
    {cmd::ShowHideMenu, "Show &Menu", "Show/hide standard menu", nullptr, R::App},
    {cmd::AnimateToolbars, "&Animate Toolbars", "Animate toolbars", nullptr, R::App},
    {cmd::ShowHideToolbars, "Show &Toolbars", "Show/hide toolbars", nullptr, R::App},
    {cmd::StandardInterface, "&Standard Windows", "Standard Windows interface", nullptr, R::App},
    {cmd::ColorCorrection, "Color &Correction...", "Brightness factor of the color correction",
     nullptr, R::App},
    {cmd::Autosave, "Auto &Save", "Auto save project each 5 minutes", nullptr, R::App},
    {cmd::Help, "&Help", "How to make a painting pattern", "F1", R::App},
    {cmd::AppAbout, "&About Pigmenta", "Program information and version", nullptr, R::App},
};

} // namespace

// The span covers every entry in table order, and its size follows the array itself. An entry
// added to the table therefore reaches every reader without a count to update elsewhere.
std::span<const CommandInfo> commandTable() { return kCommands; }

// Linear scan in table order, so each lookup costs up to one comparison per entry. When two
// entries share an id, the earlier one is returned and the later one is never found.
const CommandInfo* findCommand(int id)
{
    // The returned pointer points into the static array and stays valid for the whole run.
    for (const CommandInfo& c : kCommands)
        if (c.id == id) return &c;
    // An id with no entry yields nullptr, so callers must check it before reading text, prompt or
    // route.
    return nullptr;
}

} // namespace pigmenta
