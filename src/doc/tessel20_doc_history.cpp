// Undo histories and the seam to pattern generation of the project document.

#include "doc/tessel20_doc.h"

#include "pattern/nearest_color.h"

namespace pigmenta {

ProjectSnapshot CTessel20Doc::makeSnapshot() const
{
    ProjectSnapshot s{.initial = mInitial,
                      .converted = {},
                      .pattern = {},
                      .indexMap = {},
                      .stage = mStage,
                      .params = mParams,
                      .origin = mOrigin,
                      .paintable = mPaintable};
    if (hasConverted()) {
        s.converted = mConverted;
        s.pattern = mPattern;
        s.indexMap = mIndexMap;
    }
    return s;
}

void CTessel20Doc::takeOverSnapshot(ProjectSnapshot&& s)
{
    mInitial = std::move(s.initial);
    mConverted = std::move(s.converted);
    mPattern = std::move(s.pattern);
    mIndexMap = std::move(s.indexMap);
    mStage = mConverted.isNull() ? 0 : s.stage;
    mParams.copyFrom(s.params);
    mOrigin = s.origin;
    mPaintable = s.paintable;
}

void CTessel20Doc::PushPictureUndo()
{
    // An edited picture is a change the user would lose, prepared or not.
    mModified = true;
    mPictureHistory.push(mEdited);
}

void CTessel20Doc::PushProjectUndo()
{
    mModified = true;
    mProjectHistory.push(makeSnapshot());
}

void CTessel20Doc::Undo()
{
    if (mEditing) {
        if (!mPictureHistory.undo(mEdited)) return;
    } else {
        std::optional<ProjectSnapshot> s = mProjectHistory.undo(makeSnapshot());
        if (!s) return;
        takeOverSnapshot(std::move(*s));
    }
    mHost.updateAllViews();
    mHost.refreshNavigator();
}

void CTessel20Doc::Redo()
{
    if (mEditing) {
        if (!mPictureHistory.redo(mEdited)) return;
    } else {
        std::optional<ProjectSnapshot> s = mProjectHistory.redo(makeSnapshot());
        if (!s) return;
        takeOverSnapshot(std::move(*s));
    }
    mHost.updateAllViews();
    mHost.refreshNavigator();
}

void CTessel20Doc::ResetPictureEdits()
{
    mPictureHistory.clear();
    mEdited = mInitial;
    mEditing = true;
    mStage = 0;
    mHost.updateAllViews();
}

bool CTessel20Doc::RollBack()
{
    std::optional<ProjectSnapshot> s = mProjectHistory.rollBack();
    if (!s) return false;
    takeOverSnapshot(std::move(*s));
    return true;
}

bool CTessel20Doc::ApplyPictureEdit(WA result)
{
    if (result.isNull() || !mEditing) return false;
    PushPictureUndo();
    mEdited = std::move(result);
    mHost.updateAllViews();
    mHost.refreshNavigator();
    return true;
}

// --- pattern generation ------------------------------------------------------------------

bool CTessel20Doc::CreatePattern()
{
    if (mPipeline) return mPipeline->CreatePattern(*this);
    // Nothing can make a pattern: leave no trace of the attempt.
    RollBack();
    return false;
}

bool CTessel20Doc::RemoveSpots()
{
    if (mPipeline) return mPipeline->RemoveSpots(*this);
    RollBack();
    return false;
}

bool CTessel20Doc::RenderPattern(const Rect& rect, bool keepNumbers)
{
    return mPipeline && mPipeline->RenderPattern(*this, rect, keepNumbers);
}

} // namespace pigmenta

namespace pigmenta {

// Manual edits live in the index map and the converted picture, so instead of
// converting the picture again each old palette position moves to the new
// colour nearest to its old colour; the pattern is then drawn from the new map.
void CTessel20Doc::RecolorToPalette(const CTesselParams& previous)
{
    if (!hasConverted() || mParams.colorCount() == 0) return;
    std::vector<Rgb> palette;
    for (const CFlossColor& c : mParams.colors()) palette.push_back(Rgb{c.red, c.green, c.blue});
    NearestColor nearest(palette);
    uint8_t moveTo[256];
    for (int i = 0; i < 256; ++i) {
        if (i < previous.colorCount()) {
            const CFlossColor& c = previous.colors()[size_t(i)];
            moveTo[i] = uint8_t(nearest.find(c.red, c.green, c.blue));
        } else {
            moveTo[i] = 0; // a position the old palette never had
        }
    }
    WAPIX index(mIndexMap, 1);
    WAPIX converted(mConverted, 1);
    for (int y = 0; y < mIndexMap.height(); ++y) {
        uint8_t* in = index.GetWritableRow(y);
        uint8_t* bgr = converted.GetWritableRow(y);
        for (int x = 0; x < mIndexMap.width(); ++x) {
            const uint8_t p = moveTo[in[x]];
            in[x] = p;
            const Rgb& c = palette[p];
            bgr[3 * x] = c.blue;
            bgr[3 * x + 1] = c.green;
            bgr[3 * x + 2] = c.red;
        }
    }
    RenderPattern(mConverted.rect(), false);
}

} // namespace pigmenta
