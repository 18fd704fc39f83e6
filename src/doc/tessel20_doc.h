#pragma once
// CTessel20Doc: the one project document. It owns the project's images, the
// pattern parameters, the selection and both undo histories, decides which
// stage exists and which one is shown, and carries out nearly every picture
// and pattern command by id (OnCommand / UpdateCommand).
//
// Images and invariants:
// - initial picture: what the project starts from (after picture editing,
//   the edited result);
// - converted picture (true colour), index map (8-bit palette positions) and
//   painting pattern (8-bit, palette entry 32 = ink) exist together or not at
//   all, and have one size;
// - the displayed stage (0 initial, 1 converted, 2 pattern) is 0 whenever the
//   converted picture is absent;
// - the edited picture exists exactly while picture-editing mode is on.
// All images are WA values: copies share pixels until written.
//
// The document shows nothing itself: messages, dialogs, views and progress
// go through its DocHost; pattern generation through a PatternPipeline.

#include "doc/command_ids.h"
#include "doc/doc_host.h"
#include "doc/paintable_params.h"
#include "doc/pattern_pipeline.h"
#include "doc/settings.h"
#include "doc/tessel_params.h"
#include "doc/undo_history.h"
#include "palette/archive.h"
#include "pattern/imaging/fragment.h"
#include "pattern/imaging/wa.h"

#include <memory>
#include <string>

namespace pigmenta {

class ToolSite;
class ImageBlockAhead;
class PatternTools;

struct CommandState {
    bool enabled = false;
    bool checked = false;
    friend bool operator==(const CommandState&, const CommandState&) = default;
};

// Where the picture came from.
enum PictureOrigin : int {
    ORIGIN_FILE = 0,
    ORIGIN_CLIPBOARD = 1,
    ORIGIN_DEVICE = 2,
};

// Tools armed in the pattern view.
enum PatternTool : int {
    TOOL_NONE = 0,
    TOOL_PEN = 1,
    TOOL_LINE = 2,
    TOOL_RECTANGLE = 3,
    TOOL_ELLIPSE = 4,
    TOOL_PICK_COLOR = 5,
    TOOL_COLOR_INFO = 6,
    TOOL_CHANGE_COLOR = 8,
    TOOL_SELECT_AREA = 12,
};

// Stage values handed to the main frame.
enum FrameStage : int {
    FRAME_STAGE_PICTURE = 1,
    FRAME_STAGE_PATTERN = 3,
};

// Popup menus of the task-bar buttons.
enum PopupMenu : int {
    POPUP_ROTATE = 0,
    POPUP_FILTERS = 1,
    POPUP_SIZE = 2,
    POPUP_WHAT_VIEW = 3,
    POPUP_DRAW = 4,
    POPUP_FILL = 5,
    POPUP_CONTEXT = 6,
    POPUP_PEN_SIZE = 7,
    POPUP_PEN_SHAPE = 8,
};

// Where the program's files lie.
struct DocPaths {
    std::string brandFolder; // the shipped "*.dat" brand files
};

class CTessel20Doc {
public:
    static constexpr const char* kMagic = "KVHUE20";

    // Reads the pattern parameters from `settings`; throws BrandNotFoundError
    // when the brand folder holds no brand file. The host, settings and tool
    // site must outlive the document. With a tool site (holding the standard
    // tools) the document makes patterns with its own generator.
    CTessel20Doc(DocHost& host, Settings& settings, DocPaths paths, ToolSite* toolSite = nullptr);
    ~CTessel20Doc();
    CTessel20Doc(const CTessel20Doc&) = delete;
    CTessel20Doc& operator=(const CTessel20Doc&) = delete;

    // Another generator (tests); null leaves pattern making to fail cleanly.
    void setPipeline(PatternPipeline* pipeline) { mPipeline = pipeline; }
    PatternPipeline* pipeline() const { return mPipeline; }
    DocHost& host() const { return mHost; }
    Settings& settings() const { return mSettings; }
    ToolSite* toolSite() const { return mToolSite; }

    // --- the project ---------------------------------------------------------
    const WA& initialPicture() const { return mInitial; }
    const WA& convertedPicture() const { return mConverted; }
    const WA& indexMap() const { return mIndexMap; }
    const WA& paintingPattern() const { return mPattern; }
    const WA& editedPicture() const { return mEdited; }
    // Pattern generation and the pattern tools write through these.
    WA& convertedPicture() { return mConverted; }
    WA& indexMap() { return mIndexMap; }
    WA& paintingPattern() { return mPattern; }
    // Replaces or drops the three pattern-size images at once.
    void setPatternImages(WA converted, WA indexMap, WA pattern);
    void releasePatternImages();

    int stage() const { return mStage; }
    void setStage(int stage) { mStage = stage; }
    int pictureOrigin() const { return mOrigin; }
    const std::string& originPath() const { return mOriginPath; }
    const std::string& deviceName() const { return mDeviceName; }
    void setDeviceName(std::string name) { mDeviceName = std::move(name); }

    CTesselParams& params() { return mParams; }
    const CTesselParams& params() const { return mParams; }
    // Options for paintable patterns: a new project takes them from the
    // settings, an opened one from its file (off when it has none).
    PaintableParams& paintable() { return mPaintable; }
    const PaintableParams& paintable() const { return mPaintable; }
    // New options from the user: stored in the settings; the pattern is made
    // again when the areas or the paint matching change (with the usual
    // question and undo step), drawn again when only the numbers do.
    void SetPaintable(const PaintableParams& options);
    // Pattern pixels per millimetre of the sheet the pattern is sized for:
    // the custom printer's resolution, or 600 dots per inch for a default
    // printer (whose resolution the core does not know).
    double sheetPixelsPerMm() const;

    const Fragment* selection() const { return mSelection.get(); }
    Fragment* selection() { return mSelection.get(); }
    void setSelection(FragmentPtr selection) { mSelection = std::move(selection); }

    bool isEditing() const { return mEditing; }
    int currentTool() const { return mCurrentTool; }
    void setCurrentTool(int tool) { mCurrentTool = tool; }
    bool patternEdited() const { return mPatternEdited; }
    void setPatternEdited(bool edited) { mPatternEdited = edited; }
    bool patternToolContextActive() const { return mPatternToolContext; }
    // The drawing and fill tools' gestures (mouse entries from the view).
    PatternTools& tools() { return *mTools; }
    const PatternTools& tools() const { return *mTools; }

    // The image the view shows: the edited picture while editing, else the
    // image of the displayed stage (null when neither picture exists).
    const WA& currentImage() const;
    bool hasInitial() const { return !mInitial.isNull(); }
    bool hasConverted() const { return !mConverted.isNull(); }

    // --- framework document state ------------------------------------------------
    bool isModified() const { return mModified; }
    void setModified(bool modified = true) { mModified = modified; }
    const std::string& pathName() const { return mPath; }
    const std::string& title() const { return mTitle; }
    void setTitle(std::string title) { mTitle = std::move(title); }
    // The name shown in questions: the path's file title, else the title,
    // else "Untitled".
    std::string displayName() const;

    // --- stages ------------------------------------------------------------------
    // A new picture; false when the user kept the current project.
    bool ReplacePicture(WA picture, int origin, const std::string& path);
    void StartEditing();
    void FinishPictureEditing();
    void EditInitialImage();
    void Prepare();
    void ViewInitial();
    // Target stage 1 or 2.
    void ViewStage(int target);

    // --- pattern settings commands -------------------------------------------------
    void PaintingColors();
    void PatternType();
    // Stores a method chosen elsewhere (the type dialog's answer) and draws again.
    void SetPatternMethod(int method);
    void BordersColor();
    void SetBorderColor(int32_t colorRef);
    void PatternSize();
    void SelectColor();
    void SetPenWidth(int index);
    void SetPenShape(int shape);
    void RemoveSpotsCommand();
    void SelectAll();
    void SelectNone();
    void SelectInvert();
    void Properties();
    // Values of the information dialogs.
    PictureInfo pictureInfo() const;
    PatternInfo patternInfo() const;

    // --- histories ----------------------------------------------------------------------
    void PushPictureUndo();
    void PushProjectUndo();
    void Undo();
    void Redo();
    void ResetPictureEdits();
    // Restores the most recent project snapshot without recording anything;
    // false when there is none.
    bool RollBack();
    const PictureHistory& pictureHistory() const { return mPictureHistory; }
    const ProjectHistory& projectHistory() const { return mProjectHistory; }
    // The common end of every picture editing command: a null result changes
    // nothing; otherwise a picture step is recorded and `result` becomes the
    // edited picture.
    bool ApplyPictureEdit(WA result);

    // --- pattern generation (through the pipeline) -------------------------------------------
    bool CreatePattern();
    bool RemoveSpots();
    bool RenderPattern(const Rect& rect, bool keepNumbers);
    // Brings the converted picture, index map and pattern to new chosen colours
    // while keeping manual edits: each old position goes to the nearest new
    // colour.
    void RecolorToPalette(const CTesselParams& previous);

    // --- commands --------------------------------------------------------------------
    void OnCommand(int id);
    CommandState UpdateCommand(int id) const;

    // --- life of a project -------------------------------------------------------------
    // Empties the document (finishing picture editing first).
    void DeleteContents();
    // New project: emptied, "Untitled", no path, not modified.
    void OnNewDocument();
    // The question before closing or replacing: true to go on.
    bool SaveModified();
    // Opens a ".mop" project; on failure the document is empty and *error
    // holds the message to show.
    bool OnOpenDocument(const std::string& path, std::string* error = nullptr);
    // Writes the project to `path` atomically; on failure the document and
    // its modified flag stay as they were and *error holds the message.
    bool OnSaveDocument(const std::string& path, std::string* error = nullptr);
    // "&Save Project" (asks for a name when there is none) and "Save Project &As...".
    bool DoFileSave();
    bool DoSaveAs();
    // Saves a modified project to its own file; an untitled one is asked for
    // a name (once per project) and the Save command is queued.
    void Autosave();
    void Wizard();

    // Starts compressing the initial picture for the project file on a thread
    // of its own, so that other work (Prepare) goes on meanwhile; the next
    // save, if the picture is unchanged, writes those bytes. Holds at most
    // what a save holds (ImageBlockAhead) until then.
    void compressInitialPictureAhead();

    // Project file body (both layouts on reading).
    void Serialize(ArchiveWriter& ar) const;
    void Deserialize(ArchiveReader& ar);

private:
    ProjectSnapshot makeSnapshot() const;
    void takeOverSnapshot(ProjectSnapshot&& snapshot);
    bool confirmReconvert();
    // Prepare, making the pattern with `options` (null: the current ones).
    void prepareWith(const PaintableParams* options);
    void leavePatternToolContext();
    void armTool(int tool);
    void resetEditing();
    void readCurrentLayout(ArchiveReader& ar);
    void readLegacyLayout(ArchiveReader& ar);
    void rebuildRecentList(const std::string& savedPath);
    bool saveWithDialog(bool askAlways);
    bool dispatchPictureEdit(int id);
    bool runEditCommand(int id);

    DocHost& mHost;
    Settings& mSettings;
    DocPaths mPaths;
    ToolSite* mToolSite;
    std::unique_ptr<PatternPipeline> mOwnPipeline;
    PatternPipeline* mPipeline = nullptr;

    WA mInitial;
    std::unique_ptr<ImageBlockAhead> mInitialAhead; // its block, if compressed ahead
    WA mConverted;
    WA mIndexMap;
    WA mPattern;
    WA mEdited;
    int mOrigin = ORIGIN_FILE;
    std::string mOriginPath;
    std::string mDeviceName;
    int mStage = 0;
    CTesselParams mParams;
    PaintableParams mPaintable;
    FragmentPtr mSelection;
    bool mEditing = false;
    int mCurrentTool = TOOL_NONE;
    bool mPatternEdited = false;
    bool mPatternToolContext = false; // the view was last switched to the pattern
    std::unique_ptr<PatternTools> mTools;
    bool mAutosaveAskedForName = false; // this untitled project was asked once

    PictureHistory mPictureHistory;
    ProjectHistory mProjectHistory;

    bool mModified = false;
    // The chosen colours came from an opened project file (not from the
    // colours dialog): they belong to that project and are released when the
    // document is emptied, so the next picture gets paints of its own.
    bool mPaletteFromFile = false;
    std::string mPath;
    std::string mTitle;

public:
    // Text tool defaults.
    std::string textDefault = "Kestrun Soft";
    std::string textFont = "Arial";
    int textPointSize = 12;
};

} // namespace pigmenta
