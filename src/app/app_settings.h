#pragma once
// The application-wide settings: read once at start, held for the run,
// written back at exit (a crash loses the run's changes, never the stored
// ones). The pattern parameters keep their own keys (CTesselParams) and are
// written as soon as they change; the wizard and recent-project keys belong
// to the document.
//
// Folders are kept as the user's platform spells them: on Linux "/" is the
// separator, and the folder defaults end with one as the stored defaults
// always have.

#include "doc/settings.h"

#include <string>

namespace pigmenta {

struct AppSettings {
    // PATHS
    std::string projects;  // folder of project files
    std::string images;    // start folder of picture open and save dialogs
    std::string converted; // folder of exported converted pictures
    std::string patterns;  // folder of exported patterns
    // INTERFACE
    int animation = 1;
    int menu = 1;          // menu bar shown in the graphical interface
    int graph = 1;         // graphic bars shown in the graphical interface
    int winInterface = -1; // -1 not chosen yet, 0 graphical, 1 standard
    int prefUnits = 0;     // 0 centimetres, 1 inches
    // AUTOSAVE, COLORCORRECTION, COLORSSELECTION
    int autosave = 0;
    int percent = 100;
    int listView = 1;
    // SETTINGS (printing)
    int numPages = 0;
    int useCurrentPrinter = 1;
    int printerPageSize = 3;
    int printerResolution = 2;
    int printerOrientation = 0;
    // SELECTOR
    int selectorX = 10;
    int selectorY = 10;
    // TWAIN
    std::string scanner;
    std::string camera;
    std::string otherDevice;
    // PRINT
    int fit = 1;
    int separate = 0;
    int markEach = 10;
    int printMarksDigits = 1;
    // PALETTES
    int colorsWindow = 1;
    int navigatorWindow = 1;

    bool standardInterface() const { return winInterface == 1; }

    // PATHS: empty PROJECTS becomes `appDir` + "Projects"; empty IMAGES,
    // CONVERTED, PATTERNS become the projects folder + "/". The three export
    // folders are created when missing (failures are not reported: a later
    // dialog simply starts elsewhere).
    void readPaths(const Settings& s, const std::string& appDir);
    // INTERFACE, then units, autosave, colour correction, list view and the
    // five printing keys. Both MENU and GRAPH off reads as MENU on.
    void readInterfaceAndOptions(const Settings& s);
    // SELECTOR, TWAIN, PRINT (a stored 0 for FIT reads as 1, for MARKEACH as
    // 10) and PALETTES.
    void readLateSections(const Settings& s);
    // Everything above, in the order the program has always written it.
    void write(Settings& s) const;
    // The keys Prepare reads from the store (the colour correction and the
    // five that size the pattern): written as soon as the user changes them.
    void writeColorCorrection(Settings& s) const;
    void writePatternSize(Settings& s) const;
};

// The folder part of a file path, without the trailing separator ("" for a
// bare name).
std::string folderOf(const std::string& filePath);

} // namespace pigmenta
