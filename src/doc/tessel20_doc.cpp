// Stages, pattern settings commands and information of the project document.

#include "doc/tessel20_doc.h"

#include "doc/doc_pattern_pipeline.h"
#include "doc/image_block.h"
#include "doc/pattern_tools.h"
#include "doc/strings.h"

#include <algorithm>
#include <filesystem>

namespace pigmenta {

// mTools is built with a reference to the document still under construction. A pattern pipeline is
// made and owned only when a tool site is given; PaintingColors checks mPipeline before it chooses
// colours.
CTessel20Doc::CTessel20Doc(DocHost& host, Settings& settings, DocPaths paths, ToolSite* toolSite)
    : mHost(host), mSettings(settings), mPaths(std::move(paths)), mToolSite(toolSite),
      mParams(settings, mPaths.brandFolder), mTools(std::make_unique<PatternTools>(*this)),
      mTitle(LoadString(str::Untitled))
{
    // A new document starts with the paintable options last stored in the settings.
    mPaintable.readSettings(settings);
    if (mToolSite) {
        mOwnPipeline = std::make_unique<DocPatternPipeline>(*mToolSite, mSettings);
        mPipeline = mOwnPipeline.get();
    }
}

CTessel20Doc::~CTessel20Doc() = default;

const WA& CTessel20Doc::currentImage() const
{
    // While the picture is being edited, the edited copy is shown whatever the stage.
    if (mEditing) return mEdited;
    // Stage 0 is the picture, 1 the converted picture and 2 the pattern; any other value falls
    // back to the picture.
    switch (mStage) {
    case 1: return mConverted;
    case 2: return mPattern;
    default: return mInitial;
    }
}

void CTessel20Doc::setPatternImages(WA converted, WA indexMap, WA pattern)
{
    mConverted = std::move(converted);
    mIndexMap = std::move(indexMap);
    mPattern = std::move(pattern);
    // With no converted picture there is no pattern stage to show, so the stage falls to 0; the
    // index map and pattern are still kept as given.
    if (mConverted.isNull()) mStage = 0;
}

void CTessel20Doc::releasePatternImages()
{
    mConverted.reset();
    mIndexMap.reset();
    mPattern.reset();
    mStage = 0;
}

std::string CTessel20Doc::displayName() const
{
    // A saved project is named by its file name without folder or extension, so "a/rose.pts" gives
    // "rose".
    if (!mPath.empty()) return std::filesystem::path(mPath).stem().string();
    if (!mTitle.empty()) return mTitle;
    return LoadString(str::Untitled);
}

// --- stages -------------------------------------------------------------------------

bool CTessel20Doc::ReplacePicture(WA picture, int origin, const std::string& path)
{
    if (picture.isNull()) return false;
    if (hasInitial() || hasConverted()) {
        // An open project is closed first; if the user cancels saving it, the new picture is
        // refused.
        if (!SaveModified()) return false;
        DeleteContents();
        mTitle = LoadString(str::Untitled);
        mPath.clear();
        mModified = false;
    }
    // Only a picture from a file keeps a path; clipboard and device pictures have none.
    mOriginPath = origin == ORIGIN_FILE ? path : std::string();
    mOrigin = origin;
    mInitial = std::move(picture);
    mInitialAhead.reset(); // compressed the picture before
    releasePatternImages();
    // A pasted or scanned picture exists nowhere else: losing it must be asked.
    if (origin != ORIGIN_FILE) mModified = true;

    mHost.updateAllViews();
    mHost.resetScrollSizes();
    // In the standard interface, a picture opened from a file does not switch the stage.
    if (origin != ORIGIN_FILE || !mHost.standardInterface()) mHost.selectStage(FRAME_STAGE_PICTURE);
    mHost.showNavigatorIfWanted();
    mHost.pictureReplaced(origin);
    return true;
}

void CTessel20Doc::leavePatternToolContext()
{
    // The running pattern tool is cancelled before the selection and floating objects are dropped.
    mTools->cancel();
    mCurrentTool = TOOL_NONE;
    mSelection.reset();
    mHost.dropFloatingObjects();
    mPatternToolContext = false;
}

void CTessel20Doc::StartEditing()
{
    if (mPatternToolContext) leavePatternToolContext();
    // Without a picture there is nothing to edit, and a call while editing already does nothing.
    if (mEditing || !hasInitial()) return;
    if (mHost.standardInterface()) mHost.editingStarts();

    mHost.closeColorsWindow();
    mPictureHistory.clear();
    // Edits go to a copy; mInitial stays as it was until FinishPictureEditing applies them.
    mEdited = mInitial;
    mEditing = true;
    // Views and scroll sizes are refreshed only when the stage really changes.
    if (mStage != 0) {
        mStage = 0;
        mHost.updateAllViews();
        mHost.resetScrollSizes();
    }
    mHost.selectStage(FRAME_STAGE_PICTURE);
    mHost.refreshNavigator();
}

bool CTessel20Doc::confirmReconvert()
{
    // Without a converted picture there is nothing to lose, so no question is asked.
    if (!hasConverted()) return true;
    return mHost.messageBox(str::Reconvert, MsgStyle::YesNo) == MsgAnswer::Yes;
}

void CTessel20Doc::FinishPictureEditing()
{
    if (!mEditing) return;
    if (mHost.standardInterface()) mHost.editingEnds();
    mEditing = false;

    // Edits are applied only if there is a step to undo and the user accepts losing the
    // conversion; otherwise resetEditing throws them away. The undo step is pushed before mInitial
    // is overwritten, so Undo brings back the old picture.
    if (mPictureHistory.canUndo() && confirmReconvert()) {
        PushProjectUndo();
        mStage = 0;
        mInitial = mEdited;
        releasePatternImages();
        mHost.refreshNavigator();
    }
    resetEditing();
    mHost.updateAllViews();
}

// What every end of picture editing drops, edits applied or not.
void CTessel20Doc::resetEditing()
{
    mEdited.reset();
    mPictureHistory.clear();
    mSelection.reset();
    mHost.dropFloatingObjects();
}

void CTessel20Doc::EditInitialImage()
{
    if (mEditing)
        FinishPictureEditing();
    else
        StartEditing();
}

void CTessel20Doc::Prepare() { prepareWith(nullptr); }

void CTessel20Doc::prepareWith(const PaintableParams* options)
{
    // Some commands make the pattern on the way (a view switch in the
    // standard interface, a new pattern size); without a picture, or while
    // the picture is being edited, there is nothing to make it from, and no
    // undo entry or modified flag must come of it.
    if (!hasInitial() || mEditing) return;
    if (!confirmReconvert()) return;
    // The snapshot is taken before the options change, so Undo restores both the old pattern and
    // the old options.
    PushProjectUndo();
    // New options belong to the new pattern: the undo step keeps the old ones.
    if (options) mPaintable = *options;
    CreatePattern();
    // When no pattern came of it, the undo entry stays but the stage is not switched.
    if (!hasConverted()) return;
    mHost.refreshTaskBar();
    FinishPictureEditing();
    mHost.selectStage(FRAME_STAGE_PATTERN);
    mHost.refreshNavigator();
}

void CTessel20Doc::ViewInitial()
{
    if (mStage == 0) return;
    mHost.patternViewLeft();
    mSelection.reset();
    mStage = 0;
    mHost.releaseMouseCapture();
    mTools->cancel();
    mCurrentTool = TOOL_NONE;
    mHost.dropFloatingObjects();
    mHost.updateAllViews();
    mHost.refreshNavigator();
    mHost.resetScrollSizes();
    mPatternToolContext = false;
}

void CTessel20Doc::ViewStage(int target)
{
    // The standard interface makes the pattern before any switch, even to the current stage, and
    // marks the project modified only once a pattern exists.
    if (mHost.standardInterface() && !hasConverted()) {
        Prepare();
        if (hasConverted()) setModified();
    }
    if (mStage == target) return;
    mHost.viewChanges();
    // In the other interface, conversion happens only when the stage really changes.
    if (!hasConverted()) {
        Prepare();
        if (!hasConverted()) return;
    }
    setModified();
    const bool fromPicture = mStage == 0;
    // A selection made on the picture does not carry over to the pattern.
    if (fromPicture && mSelection) mSelection.reset();
    mStage = target;
    mHost.updateAllViews();
    if (fromPicture) mHost.resetScrollSizes();
    mHost.refreshNavigator();
    mPatternToolContext = target == 2;
}

// --- pattern settings commands ------------------------------------------------------------

void CTessel20Doc::PaintingColors()
{
    std::optional<CTesselParams> chosen = mHost.runColorsDialog(mParams, mInitial);
    // A cancelled or unchanged dialog takes no undo step.
    if (!chosen || *chosen == mParams) return;
    // Once the pattern has been edited, new colours recolour it in place instead of converting the
    // picture again.
    const bool reconvert = !mPatternEdited;

    PushProjectUndo();
    // With another brand file, the current colour indices are reset, since the old ones belong to
    // the old brand.
    if (chosen->brandFile() != mParams.brandFile()) {
        chosen->setCurColor(0);
        chosen->setCurBrandColor(-1);
    }
    const CTesselParams previous(mParams);
    mParams.copyFrom(*chosen);
    mPaletteFromFile = false; // the user's own choice now, kept for the next project

    if (reconvert && !mParams.paletteFixed() && mPipeline) {
        // Capped at 256 because the index map stores palette indices in single bytes.
        const int count = std::min(mParams.neededNumColors(), 256);
        if (hasInitial())
            mPipeline->ChooseColorsForPicture(mParams, count, mInitial);
        else
            mPipeline->ChooseColorsForBrand(mParams, count);
    }
    // When a conversion is due and the palette is not fixed, the method ends after the colour
    // choice: the settings are not written and no pattern is redrawn.
    if (reconvert && !mParams.paletteFixed()) return;

    mParams.writeSettings(mSettings);
    mHost.refreshColorsWindow();

    // There are three outcomes: recolour the edited pattern; redraw it while a pattern stage is
    // shown; or, on the picture stage, drop the pattern images.
    if (!reconvert) {
        BusyScope busy(mHost);
        RecolorToPalette(previous);
        mHost.updateAllViews();
        mHost.refreshNavigator();
    } else if (mStage != 0) {
        CreatePattern();
        if (!hasConverted()) mStage = 0;
        mHost.updateAllViews();
        if (hasConverted()) mHost.refreshNavigator();
    } else {
        releasePatternImages();
        mHost.refreshNavigator();
    }
}

void CTessel20Doc::PatternType()
{
    if (std::optional<int> method = mHost.runPatternTypeDialog(mParams.tesselMethod()))
        SetPatternMethod(*method);
}

// The snapshot is taken before the new method is stored, so that Undo brings
// back the method together with the pattern drawn by it.
void CTessel20Doc::SetPatternMethod(int method)
{
    // The same method again takes no undo step and writes nothing.
    if (method == mParams.tesselMethod()) return;
    if (hasConverted()) PushProjectUndo();
    mParams.setTesselMethod(method);
    mParams.writeSettings(mSettings);
    if (hasConverted()) {
        BusyScope busy(mHost);
        // A cancelled redraw rolls the project back to the old method; the
        // settings follow, so the next project does not start with a type
        // the user took back.
        if (!RenderPattern(mConverted.rect(), false)) mParams.writeSettings(mSettings);
    }
    if (mStage != 0) mHost.updateAllViews();
    mHost.refreshNavigator();
}

void CTessel20Doc::BordersColor()
{
    if (std::optional<int32_t> color = mHost.runBorderColorDialog(mParams.borderColor()))
        SetBorderColor(*color);
}

// Borders, frame and digits are drawn with palette entry 32 of the pattern, so
// a new colour only rewrites that entry: no pixel changes. As with the method,
// the snapshot keeps the old colour together with the old ink entry.
void CTessel20Doc::SetBorderColor(int32_t colorRef)
{
    if (colorRef == mParams.borderColor()) return;
    if (hasConverted()) PushProjectUndo();
    mParams.setBorderColor(colorRef);
    mParams.writeSettings(mSettings);
    if (hasConverted()) {
        if (!mPattern.isNull()) {
            // The colour's low byte is red, the next green, then blue: 0x00FF8000 gives red 0x00,
            // green 0x80 and blue 0xFF.
            const PALETTEENTRY ink{uint8_t(colorRef & 0xff), uint8_t((colorRef >> 8) & 0xff),
                                   uint8_t((colorRef >> 16) & 0xff), 0};
            mPattern.SetPaletteEntries(32, 1, &ink);
        }
    }
    mHost.updateAllViews();
}

void CTessel20Doc::PatternSize()
{
    const std::optional<bool> changed = mHost.runPatternSizeDialog();
    // When the dialog reports no change, or no pattern exists yet, nothing is made.
    if (!changed || !*changed || !hasConverted()) return;
    Prepare();
    if (mStage != 0) mHost.updateAllViews();
    mHost.refreshNavigator();
}

void CTessel20Doc::SelectColor()
{
    std::optional<CTesselParams> chosen = mHost.runSelectColorDialog(mParams);
    if (!chosen) return;
    // A paint taken from the brand joins the palette, which the project keeps.
    if (chosen->colorCount() != mParams.colorCount()) setModified();
    mParams.copyFrom(*chosen);
    mParams.writeSettings(mSettings);
    mHost.refreshColorsWindow();
    mHost.refreshTaskBar();
}

void CTessel20Doc::SetPenWidth(int index)
{
    mParams.setPenWidth(index);
    mParams.writeSettings(mSettings);
}

void CTessel20Doc::SetPenShape(int shape)
{
    mParams.setPenShape(shape);
    mParams.writeSettings(mSettings);
}

void CTessel20Doc::RemoveSpotsCommand()
{
    if (!hasConverted()) return;
    BusyScope busy(mHost);
    PushProjectUndo();
    RemoveSpots();
    if (mStage != 0) mHost.updateAllViews();
    mHost.refreshNavigator();
}

void CTessel20Doc::SelectAll()
{
    mSelection = CreateEmptyFrg(1);
    mHost.updateAllViews();
}

void CTessel20Doc::SelectNone()
{
    mSelection.reset();
    mHost.updateAllViews();
}

void CTessel20Doc::SelectInvert()
{
    if (!mSelection) return;
    // Only the inversion flag flips; with no selection, nothing happens.
    mSelection->setInverted(!mSelection->isInverted());
    mHost.updateAllViews();
}

// --- information -------------------------------------------------------------------------

PictureInfo CTessel20Doc::pictureInfo() const
{
    PictureInfo info;
    info.width = mInitial.width();
    info.height = mInitial.height();
    switch (mOrigin) {
    case ORIGIN_FILE: info.origin = mOriginPath; break;
    case ORIGIN_CLIPBOARD: info.origin = LoadString(str::Clipboard); break;
    default: info.origin = mDeviceName; break;
    }
    // A resolution of zero counts as 72 dpi.
    info.dpiX = mInitial.xDpi() ? mInitial.xDpi() : 72;
    info.dpiY = mInitial.yDpi() ? mInitial.yDpi() : 72;
    // PREFUNITS 0, the default, means centimetres.
    info.centimeters = mSettings.getInt("INTERFACE", "PREFUNITS", 0) == 0;
    const double perInch = info.centimeters ? 2.54 : 1.0;
    // For example, 720 pixels at 72 dpi in centimetres give 720 * 2.54 / 72 = 25.4.
    info.sizeX = info.width * perInch / info.dpiX;
    info.sizeY = info.height * perInch / info.dpiY;
    return info;
}

PatternInfo CTessel20Doc::patternInfo() const
{
    PatternInfo info;
    if (mIndexMap.isNull()) return info;
    // Each byte of the index map marks its palette index as used, so usedColors counts distinct
    // indices.
    bool used[256] = {};
    for (int y = 0; y < mIndexMap.height(); ++y) {
        const uint8_t* row = mIndexMap.row(y);
        for (int x = 0; x < mIndexMap.width(); ++x) used[row[x]] = true;
    }
    const std::vector<CFlossColor>& colors = mParams.colors();
    for (int i = 0; i < 256; ++i) {
        if (!used[i]) continue;
        ++info.usedColors;
        // An index beyond the colour list counts as used but adds no brand.
        if (i >= int(colors.size())) continue;
        const std::string& brand = colors[size_t(i)].brand;
        // Each brand is listed once, in the order of the first index that uses it.
        if (std::find(info.brands.begin(), info.brands.end(), brand) == info.brands.end())
            info.brands.push_back(brand);
    }
    return info;
}

void CTessel20Doc::Properties()
{
    // With a picture off stage 0 and no converted picture, none of the three windows is shown.
    if (!hasInitial() && !hasConverted())
        mHost.showApplicationInfo();
    else if (hasInitial() && mStage == 0)
        mHost.showPictureInfo(pictureInfo());
    else if (hasConverted())
        mHost.showPatternInfo(patternInfo());
}

} // namespace pigmenta
