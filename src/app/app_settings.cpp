/*
 * Reads and writes the application's settings fields to and from named Settings sections.
 * readPaths fills empty folders with defaults under the projects folder and creates them. The read
 * methods repair values the program cannot use, and write stores every field, delegating two
 * groups to writeColorCorrection and writePatternSize.
 */
#include "app/app_settings.h"

#include <filesystem>
#include <system_error>

namespace pigmenta {

namespace {

constexpr const char* kPaths = "PATHS";
constexpr const char* kInterface = "INTERFACE";

// Creation errors are swallowed through the error_code, and an empty name is skipped.
void createFolder(const std::string& folder)
{
    if (folder.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(folder), ec);
}

std::string withSeparator(std::string folder)
{
    // "/home/x" becomes "/home/x/"; an empty folder becomes "/".
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

} // namespace

// "/a/b.png" gives "/a", "/b.png" gives "/", and "b.png", with no slash, gives an empty string.
std::string folderOf(const std::string& filePath)
{
    const size_t slash = filePath.find_last_of('/');
    if (slash == std::string::npos) return {};
    if (slash == 0) return "/";
    return filePath.substr(0, slash);
}

void AppSettings::readPaths(const Settings& s, const std::string& appDir)
{
    projects = s.getString(kPaths, "PROJECTS", "");
    images = s.getString(kPaths, "IMAGES", "");
    converted = s.getString(kPaths, "CONVERTED", "");
    patterns = s.getString(kPaths, "PATTERNS", "");
    // With appDir "/opt/p", projects becomes "/opt/p/Projects" and the three picture folders
    // become "/opt/p/Projects/".
    if (projects.empty()) projects = withSeparator(appDir) + "Projects";
    const std::string fallback = withSeparator(projects);
    // Only these three folders are passed to createFolder; projects is created here only as the
    // parent of a fallback folder.
    for (std::string* folder : {&images, &converted, &patterns}) {
        if (folder->empty()) *folder = fallback;
        createFolder(*folder);
    }
}

void AppSettings::readInterfaceAndOptions(const Settings& s)
{
    animation = s.getInt(kInterface, "ANIMATION", 1);
    menu = s.getInt(kInterface, "MENU", 1);
    graph = s.getInt(kInterface, "GRAPH", 1);
    winInterface = s.getInt(kInterface, "WININTERFACE", -1);
    // Menu and graphics cannot both be off, so the menu is turned back on.
    if (menu == 0 && graph == 0) menu = 1;
    prefUnits = s.getInt(kInterface, "PREFUNITS", 0);
    autosave = s.getInt("AUTOSAVE", "AUTOSAVE", 0);
    percent = s.getInt("COLORCORRECTION", "PERCENT", 100);
    listView = s.getInt("COLORSSELECTION", "LISTVIEW", 1);
    numPages = s.getInt("SETTINGS", "NUMPAGES", 0);
    useCurrentPrinter = s.getInt("SETTINGS", "USECURPRN", 1);
    printerPageSize = s.getInt("SETTINGS", "PRNPAGESIZE", 3);
    printerResolution = s.getInt("SETTINGS", "PRNRES", 2);
    printerOrientation = s.getInt("SETTINGS", "PRNORIENT", 0);
}

void AppSettings::readLateSections(const Settings& s)
{
    selectorX = s.getInt("SELECTOR", "POSX", 10);
    selectorY = s.getInt("SELECTOR", "POSY", 10);
    scanner = s.getString("TWAIN", "SCANNER", "");
    camera = s.getString("TWAIN", "CAMERA", "");
    otherDevice = s.getString("TWAIN", "OTHER", "");
    fit = s.getInt("PRINT", "FIT", 1);
    // 0 is not a usable value for fit or markEach, so each falls back to its default.
    if (fit == 0) fit = 1;
    separate = s.getInt("PRINT", "SEPARATE", 0);
    markEach = s.getInt("PRINT", "MARKEACH", 10);
    if (markEach == 0) markEach = 10;
    printMarksDigits = s.getInt("PRINT", "PRINTMARKSDIGITS", 1);
    colorsWindow = s.getInt("PALETTES", "COLORS", 1);
    navigatorWindow = s.getInt("PALETTES", "NAVIGATOR", 1);
}

// Folders are written as readPaths left them, so fallback folders become stored values.
void AppSettings::write(Settings& s) const
{
    s.setInt(kInterface, "PREFUNITS", prefUnits);
    s.setInt("AUTOSAVE", "AUTOSAVE", autosave);
    s.setInt("SELECTOR", "POSX", selectorX);
    s.setInt("SELECTOR", "POSY", selectorY);
    s.setInt(kInterface, "ANIMATION", animation);
    s.setInt(kInterface, "MENU", menu);
    s.setInt(kInterface, "GRAPH", graph);
    s.setInt(kInterface, "WININTERFACE", winInterface);
    s.setString("TWAIN", "SCANNER", scanner);
    s.setString("TWAIN", "CAMERA", camera);
    s.setString("TWAIN", "OTHER", otherDevice);
    s.setInt("PRINT", "FIT", fit);
    s.setInt("PRINT", "SEPARATE", separate);
    s.setInt("PRINT", "MARKEACH", markEach);
    s.setInt("PRINT", "PRINTMARKSDIGITS", printMarksDigits);
    s.setInt("PALETTES", "COLORS", colorsWindow);
    s.setInt("PALETTES", "NAVIGATOR", navigatorWindow);
    writeColorCorrection(s);
    s.setInt("COLORSSELECTION", "LISTVIEW", listView);
    writePatternSize(s);
    s.setString(kPaths, "PROJECTS", projects);
    s.setString(kPaths, "IMAGES", images);
    s.setString(kPaths, "CONVERTED", converted);
    s.setString(kPaths, "PATTERNS", patterns);
}

void AppSettings::writeColorCorrection(Settings& s) const
{
    s.setInt("COLORCORRECTION", "PERCENT", percent);
}

void AppSettings::writePatternSize(Settings& s) const
{
    s.setInt("SETTINGS", "NUMPAGES", numPages);
    s.setInt("SETTINGS", "USECURPRN", useCurrentPrinter);
    s.setInt("SETTINGS", "PRNPAGESIZE", printerPageSize);
    s.setInt("SETTINGS", "PRNRES", printerResolution);
    s.setInt("SETTINGS", "PRNORIENT", printerOrientation);
}

} // namespace pigmenta
