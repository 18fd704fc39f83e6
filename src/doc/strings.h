#pragma once
// The string table: texts the program shows, by id. Texts stand exactly as
// the program has always shown them (trailing blanks included); the desktop
// program may translate them, the core never rewrites them.

namespace pigmenta {

namespace str {
enum : int {
    PrintAllPages = 12,          // "%1" is the number of pages
    PageCaption = 13,            // "%1" the page, "%2" the pages of the job
    SelectRegionFirst = 110,     // fill, clear and crop without a selection
    CropBackgroundTitle = 114,
    RotateBackgroundTitle = 120,
    AutosaveNoName = 133,
    Centimeters = 137,
    Inches = 140,
    Clipboard = 163,
    AreasWithNumbers = 177,
    AreasWithPatterns = 178,
    AreasWithBordersOnly = 179,
    Reconvert = 218,             // before throwing away a converted picture
    SmartTuneLightShadow = 61581,
    SmartTuneInsideFlash = 61582,
    SmartTuneInsideRoom = 61583,
    SmartTuneHeavyShadow = 61584,
    SmartTuneDaylightBright = 61585,
    SmartTuneFaded = 61586,
    SmartTuneDaylightCloudly = 61587,
    SmartTuneAuto = 61588,
    Untitled = 61443,
    FailedToOpen = 61697,
    FailedToSave = 61698,
    SaveChanges = 61699,         // "%1" is the document's name
    UnexpectedFormat = 61728,
};
} // namespace str

// The text of a string id; an empty text for an unknown id.
const char* LoadString(int id);

} // namespace pigmenta
