#pragma once
// DocHost: everything the project document asks of the world around it. The
// desktop program implements it with windows and dialogs; tests implement it
// with a script. The document never shows anything itself.
//
// Dialog calls return the values the user confirmed, or nothing on Cancel.
// Notifications default to doing nothing, so a host overrides only what it
// shows.

#include "doc/picture_edit.h"
#include "doc/tessel_params.h"
#include "pattern/imaging/wa.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pigmenta {

enum class MsgStyle {
    Ok,
    YesNo,
    YesNoCancel,
};

enum class MsgAnswer {
    Ok,
    Yes,
    No,
    Cancel,
};

// Values of the "Picture info" dialog.
struct PictureInfo {
    int width = 0;
    int height = 0;
    std::string origin; // the file path, "Clipboard", or the device name
    int dpiX = 72;
    int dpiY = 72;
    bool centimeters = true; // measuring unit of the application setting
    double sizeX = 0;        // width in that unit
    double sizeY = 0;
};

// Values of the "Painting pattern info" dialog.
struct PatternInfo {
    int usedColors = 0;
    std::vector<std::string> brands; // palette order, each name once
};

struct RotateChoice {
    int degrees = 0;    // 0 ... 360 as entered
    bool right = true; // "&Right" (clockwise) or "&Left"
};

struct ResizeChoice {
    int width = 0;
    int height = 0;
};

// The "Add text" dialog's values: the line of text and its font.
struct TextChoice {
    std::string text;
    std::string fontFamily = "Arial";
    int pointSize = 12;
};

struct PosterizeLevels {
    int red = 4;
    int green = 4;
    int blue = 4;
};

// The tables the view applies to the edited picture while a tone dialog
// shows its preview: one 256-entry table per channel.
using PreviewTable = ColorTables;

class DocHost {
public:
    virtual ~DocHost() = default;

    // --- messages -------------------------------------------------------------
    // `stringId` names the text of the string table; `arg` fills its "%1".
    virtual MsgAnswer messageBox(int stringId, MsgStyle style, const std::string& arg = {}) = 0;
    // True when the standard menu-and-toolbar interface is on (setting
    // INTERFACE/WININTERFACE = 1), false in the graphical interface.
    virtual bool standardInterface() const { return false; }
    // A failure the framework reports in its own words (file errors).
    virtual void showError(const std::string& /*text*/) {}

    // --- dialogs ----------------------------------------------------------------
    virtual std::optional<CTesselParams> runColorsDialog(const CTesselParams&, const WA& /*picture*/)
    {
        return std::nullopt;
    }
    // The method of the "Type of pattern" dialog (5, 2 or 0).
    virtual std::optional<int> runPatternTypeDialog(int /*method*/) { return std::nullopt; }
    virtual std::optional<int32_t> runBorderColorDialog(int32_t /*colorRef*/) { return std::nullopt; }
    // Returns whether the pattern size settings changed in a way that needs a
    // new pattern; nothing when cancelled.
    virtual std::optional<bool> runPatternSizeDialog() { return std::nullopt; }
    virtual std::optional<CTesselParams> runSelectColorDialog(const CTesselParams&)
    {
        return std::nullopt;
    }
    virtual std::optional<RotateChoice> runRotateDialog() { return std::nullopt; }
    // Colour chooser for a background; `titleId` names the dialog title.
    virtual std::optional<uint32_t> runBackgroundColorDialog(int /*titleId*/) { return std::nullopt; }
    virtual std::optional<ResizeChoice> runResizeDialog(int /*width*/, int /*height*/)
    {
        return std::nullopt;
    }
    // Tone dialogs with a live preview: while open, the host shows the edited
    // picture through the tables of the current choice (setPreviewTable) and
    // clears them on OK and Cancel. Smart Tune answers the chosen position in
    // `curves` (the methods in list order).
    virtual std::optional<int> runSmartTuneDialog(
        const std::array<ToneCurve, kSmartTuneMethodCount>& /*curves*/)
    {
        return std::nullopt;
    }
    virtual std::optional<PosterizeLevels> runPosterizeDialog() { return std::nullopt; }
    virtual std::optional<int> runReduceColorsDialog(int /*start*/) { return std::nullopt; }
    virtual void showPictureInfo(const PictureInfo&) {}
    virtual void showPatternInfo(const PatternInfo&) {}
    // The information command with no project: handed to the application.
    virtual void showApplicationInfo() {}
    // The "Save Project As" file chooser; nothing when cancelled.
    virtual std::optional<std::string> askProjectPath(const std::string& /*suggested*/)
    {
        return std::nullopt;
    }

    // --- notifications to the main frame, views and windows ---------------------
    virtual void selectStage(int /*stageValue*/) {}
    virtual void editingStarts() {}
    virtual void editingEnds() {}
    virtual void patternViewLeft() {}
    virtual void viewChanges() {}
    virtual void refreshTaskBar() {}
    virtual void updateAllViews() {}
    virtual void resetScrollSizes() {}
    virtual void refreshNavigator() {}
    virtual void closeColorsWindow() {}
    virtual void refreshColorsWindow() {}
    virtual void showWindowsIfWanted() {} // colours window and navigator, when meant to be visible
    virtual void showNavigatorIfWanted() {}
    // A new picture is in place (the wizard waits for pictures from devices).
    virtual void pictureReplaced(int /*origin*/) {}
    virtual void closeNavigator() {}
    virtual void documentEmptied() {}
    virtual void releaseMouseCapture() {}
    // Pixels of the converted picture, index map and pattern changed inside
    // `rect` (image coordinates, y upwards): repaint that part only.
    virtual void imageRectChanged(const Rect& /*rect*/) {}
    // The information beep (a tool clicked outside the picture).
    virtual void beep() {}
    // The current colour was picked from the picture: refresh its displays.
    virtual void currentColorChanged() {}
    virtual void showColorInformation(const CFlossColor& /*color*/) {}
    // The picture for "Insert picture", chosen with the picture open dialog,
    // as true colour; null when cancelled or unreadable (the host has then
    // said why).
    virtual WA askInsertPicture() { return {}; }
    // Whether the Ctrl key is held now ("Insert picture" keeps proportions).
    virtual bool controlKeyDown() const { return false; }
    // The "Add text" dialog; nothing on Cancel.
    virtual std::optional<TextChoice> runAddTextDialog(const TextChoice& /*start*/)
    {
        return std::nullopt;
    }
    // The text drawn for placing: an 8-bit image (type 8), 255 where the
    // text's pixels are and 0 elsewhere, as wide as the text and one blank
    // plus 2 and as tall as the font plus 2. Null when it cannot be made.
    virtual WA renderTextMask(const TextChoice& /*text*/) { return {}; }
    // The floating "Select Region" window closes (a drawing tool was chosen).
    virtual void closeRegionWindow() {}
    virtual void dropFloatingObjects() {} // pending text object, floating inserted picture
    virtual void setPreviewTable(const PreviewTable* /*table*/) {}
    // Popup menu of a task-bar button at the cursor (menu: 0 Rotate, 1 Filters,
    // 2 Size, 3 What view, 4 Draw, 5 Fill, 6 context).
    virtual void popupMenu(int /*menu*/) {}
    // Commands the document hands on (picture sources, printing, windows).
    virtual bool handleCommand(int /*id*/) { return false; }
    virtual bool commandEnabled(int /*id*/) const { return false; }
    virtual bool commandChecked(int /*id*/) const { return false; }
    // Queues a command for the main frame (as if the user chose it).
    virtual void postCommand(int /*id*/) {}
    virtual void runWizard() {}

    // --- printing ------------------------------------------------------------
    // Printable area of the default printer's page in dots (device width and
    // height), or nothing when there is no printer.
    virtual std::optional<std::pair<int, int>> defaultPrinterPage() const { return std::nullopt; }

    // --- progress ------------------------------------------------------------
    // A long operation of `passes` passes begins (the progress window opens)
    // and ends. Passes and steps outside such a bracket show no window but
    // may still be cancelled.
    virtual void progressBegin(int /*passes*/) {}
    virtual void progressEnd() {}
    // A new pass of a long operation starts.
    virtual void progressPass() {}
    // `done` of `total` steps of the current pass; true when the user cancelled.
    virtual bool progressStep(int /*done*/, int /*total*/) { return false; }
    virtual void beginBusy() {}
    virtual void endBusy() {}
};

// Shows the busy cursor for its lifetime.
class BusyScope {
public:
    explicit BusyScope(DocHost& host) : mHost(host) { mHost.beginBusy(); }
    ~BusyScope() { mHost.endBusy(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    DocHost& mHost;
};

} // namespace pigmenta
