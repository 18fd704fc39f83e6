/*
 * Maps string ids to fixed English texts by a linear search through a constant table.
 */
#include "doc/strings.h"

namespace pigmenta {

namespace {

struct Entry {
    int id;
    const char* text;
};

// The rows may stand in any order; if an id appeared twice, the first row would win. Texts with %1
// or %2 leave those markers for the caller to fill in.
constexpr Entry kStrings[] = {
    {str::PrintAllPages, "&All %1 pages"},
    {str::PageCaption, "Page No %1 from %2"},
    {str::SelectRegionFirst, "Please select a region first!  "},
    {str::CropBackgroundTitle, "Background color for Crop"},
    {str::RotateBackgroundTitle, "Background color for Rotate"},
    {str::AutosaveNoName,
     "Autosave option is on\nbut your project has no name.\nPlease save your project. "},
    {str::Centimeters, "Centimeters"},
    {str::Inches, "Inches"},
    {str::Clipboard, "Clipboard"},
    {str::AreasWithNumbers, "Areas with numbers"},
    {str::AreasWithPatterns, "Areas with patterns"},
    {str::AreasWithBordersOnly, "Areas with borders only"},
    {str::Reconvert, "Your work will be reconverted!\nAll edits will be lost!\nContinue?"},
    {str::SmartTuneLightShadow, "Light Shadow"},
    {str::SmartTuneInsideFlash, "Inside Flash"},
    {str::SmartTuneInsideRoom, "Inside Room"},
    {str::SmartTuneHeavyShadow, "Heavy Shadow"},
    {str::SmartTuneDaylightBright, "Daylight Bright"},
    {str::SmartTuneFaded, "Faded"},
    {str::SmartTuneDaylightCloudly, "Daylight Cloudly"},
    {str::SmartTuneAuto, "Auto"},
    {str::Untitled, "Untitled"},
    {str::FailedToOpen, "Failed to open document."},
    {str::FailedToSave, "Failed to save document."},
    {str::SaveChanges, "Save changes to %1?"},
    {str::UnexpectedFormat, "Unexpected file format."},
};

} // namespace

const char* LoadString(int id)
{
    // Each call scans the table from the top, which is cheap for a table this small.
    for (const Entry& e : kStrings)
        if (e.id == id) return e.text;
    // A string literal has static storage, so this pointer stays valid just like the table's
    // texts.
    return "";
}

} // namespace pigmenta
