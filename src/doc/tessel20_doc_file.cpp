// Project files and the life of a project: emptying, the save question,
// opening, saving, autosave, the recent-projects list and the wizard's start.

#include "doc/tessel20_doc.h"

#include "doc/image_block.h"
#include "doc/pattern_tools.h"
#include "doc/recent_projects.h"
#include "doc/strings.h"
#include "palette/atomic_file.h"
#include "palette/paint_brand.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <new>

namespace pigmenta {

namespace {

constexpr const char* kWizardSection = "WIZARD";

bool equalNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

bool hasProjectExtension(const std::string& path)
{
    return equalNoCase(std::filesystem::path(path).extension().string(), ".mop");
}

// Pattern-size images from a file must agree with each other before any code
// that indexes one by another's size sees them.
bool patternImagesConsistent(const WA& converted, const WA& indexMap, const WA& pattern)
{
    const bool any = !converted.isNull() || !indexMap.isNull() || !pattern.isNull();
    if (!any) return true;
    if (converted.isNull() || indexMap.isNull() || pattern.isNull()) return false;
    const auto eightBit = [](const WA& w) { return w.type() == WA_PAL256 || w.type() == WA_GREY; };
    return converted.type() == WA_TRUECOLOR && eightBit(indexMap) && eightBit(pattern) &&
           indexMap.width() == converted.width() && indexMap.height() == converted.height() &&
           pattern.width() == converted.width() && pattern.height() == converted.height();
}

// Every position in the index map names one of the chosen colours. A file
// whose map points past its paints is refused as malformed, so no code that
// looks a paint up by position ever has to guard against it.
bool indexMapWithinPalette(const WA& indexMap, int colorCount)
{
    if (indexMap.isNull()) return true;
    for (int y = 0; y < indexMap.height(); ++y) {
        const uint8_t* row = indexMap.row(y);
        const uint8_t highest = *std::max_element(row, row + indexMap.width());
        if (highest >= colorCount) return false;
    }
    return true;
}

} // namespace

// --- emptying and the save question ---------------------------------------------------------

void CTessel20Doc::DeleteContents()
{
    mTools->cancel();
    if (mEditing) FinishPictureEditing();
    mInitial.reset();
    mInitialAhead.reset();
    mSelection.reset();
    mEdited.reset();
    releasePatternImages();
    mEditing = false;
    mCurrentTool = TOOL_NONE;
    mPatternToolContext = false;
    mPictureHistory.clear();
    mProjectHistory.clear();
    mHost.documentEmptied();
    mHost.closeColorsWindow();
    mHost.closeNavigator();
    mPatternEdited = false;
    mAutosaveAskedForName = false;
    // The origin describes the initial picture and goes with it, so that a
    // later project does not store or suggest a name that is not its own.
    mOrigin = ORIGIN_FILE;
    mOriginPath.clear();
    if (mPaletteFromFile) {
        mParams.releasePalette();
        mPaletteFromFile = false;
        mHost.refreshColorsWindow();
    }
}

void CTessel20Doc::OnNewDocument()
{
    DeleteContents();
    mTitle = LoadString(str::Untitled);
    mPath.clear();
    mModified = false;
    mPaintable.readSettings(mSettings);
}

bool CTessel20Doc::SaveModified()
{
    if (!mModified) return true;
    switch (mHost.messageBox(str::SaveChanges, MsgStyle::YesNoCancel, displayName())) {
    case MsgAnswer::Cancel: return false;
    case MsgAnswer::No: return true;
    default:
        // Edits still open on the picture are part of what is to be kept.
        if (mEditing) FinishPictureEditing();
        return DoFileSave();
    }
}

// --- serialisation -------------------------------------------------------------------------

void CTessel20Doc::Serialize(ArchiveWriter& ar) const
{
    ar.writeString(kMagic);
    writeImageBlock(ar, mInitial, mInitialAhead.get());
    writeImageBlock(ar, mConverted);
    writeImageBlock(ar, mIndexMap); // the index map comes before the pattern
    writeImageBlock(ar, mPattern);
    ar.writeInt32(mOrigin);
    ar.writeInt32(mStage);
    mParams.serialize(ar);
    ar.writeString(mOriginPath);
    if (!mPaintable.isDefault()) mPaintable.write(ar);
}

void CTessel20Doc::compressInitialPictureAhead()
{
    mInitialAhead.reset();
    try {
        mInitialAhead = std::make_unique<ImageBlockAhead>(mInitial);
    } catch (const std::bad_alloc&) {
        // Only a head start: the save compresses everything itself.
    }
}

void CTessel20Doc::Deserialize(ArchiveReader& ar)
{
    if (ar.readString() == kMagic) {
        readCurrentLayout(ar);
        return;
    }
    ar.rewind();
    try {
        readLegacyLayout(ar);
    } catch (const ArchiveError& e) {
        if (e.cause() == ArchiveError::TooLarge) throw;
        throw ArchiveError(ArchiveError::BadFormat, "bad index");
    } catch (const std::exception&) {
        // Any failure inside an old layout reads as a bad file, whatever the cause.
        throw ArchiveError(ArchiveError::BadFormat, "bad index");
    }
}

void CTessel20Doc::readCurrentLayout(ArchiveReader& ar)
{
    WA initial = readImageBlock(ar, true);
    WA converted = readImageBlock(ar, true);
    WA indexMap = readImageBlock(ar, true);
    WA pattern = readImageBlock(ar, true);
    const int32_t origin = ar.readInt32();
    const int32_t stage = ar.readInt32();
    // Parameters go into a twin until the whole file has read: they outlive a
    // failed open, so a file that breaks later must not leave them half taken.
    CTesselParams params(mParams);
    params.deserialize(ar);
    std::string originPath = ar.readString();
    // Options block of newer files; bytes that are not one are left alone, as
    // a reader that stops at the origin path would.
    PaintableParams paintable;
    try {
        if (ar.remaining() > 0 && ar.readString() == PaintableParams::kBlockTag) paintable.read(ar);
    } catch (const ArchiveError&) {
        paintable = PaintableParams{};
    }
    if (!patternImagesConsistent(converted, indexMap, pattern))
        throw ArchiveError(ArchiveError::BadFormat, "pattern images do not match");
    if (!indexMapWithinPalette(indexMap, params.colorCount()))
        throw ArchiveError(ArchiveError::BadFormat, "index map beyond the chosen colours");

    mParams = std::move(params);
    mPaintable = paintable;
    mInitial = std::move(initial);
    setPatternImages(std::move(converted), std::move(indexMap), std::move(pattern));
    mOrigin = origin;
    mStage = (stage >= 0 && stage <= 2 && hasConverted()) ? stage : 0;
    mOriginPath = std::move(originPath);
}

void CTessel20Doc::readLegacyLayout(ArchiveReader& ar)
{
    const bool compressed = ar.readInt32() != 0;
    WA initial = readImageBlock(ar, compressed);
    WA converted = readImageBlock(ar, compressed);
    WA pattern = readImageBlock(ar, compressed);
    WA indexMap = readImageBlock(ar, compressed);
    ar.readInt32(); // unused
    const LegacyParamBlock block = LegacyParamBlock::read(ar);
    std::string originPath = ar.readString();
    const std::string brandName = ar.readString();
    if (!patternImagesConsistent(converted, indexMap, pattern))
        throw ArchiveError(ArchiveError::BadFormat, "pattern images do not match");
    // Into a twin, as above: a missing brand file must leave the parameters be.
    CTesselParams params(mParams);
    params.applyLegacyBlock(block, brandName);
    if (!indexMapWithinPalette(indexMap, params.colorCount()))
        throw ArchiveError(ArchiveError::BadFormat, "index map beyond the chosen colours");

    mParams = std::move(params);
    mPaintable = PaintableParams{};
    mInitial = std::move(initial);
    setPatternImages(std::move(converted), std::move(indexMap), std::move(pattern));
    if (!hasConverted()) mStage = 0;
    mOriginPath = std::move(originPath);
}

// --- open and save -----------------------------------------------------------------------------

bool CTessel20Doc::OnOpenDocument(const std::string& path, std::string* error)
{
    // A failed open leaves an empty, untitled project: keeping the previous
    // project's name and path would let Save write the empty document over it.
    if (!hasProjectExtension(path)) {
        OnNewDocument();
        if (error) error->clear();
        return false;
    }
    DeleteContents();
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size == 0) {
        // An empty file is a project with nothing in it yet.
    } else {
        try {
            ArchiveReader ar(path);
            Deserialize(ar);
        } catch (const ArchiveError& e) {
            OnNewDocument();
            const bool explained =
                e.cause() == ArchiveError::FileError || e.cause() == ArchiveError::TooLarge;
            if (error)
                *error = explained ? std::string(e.what()) : LoadString(str::UnexpectedFormat);
            return false;
        } catch (const BrandFileError&) {
            OnNewDocument();
            if (error) *error = LoadString(str::UnexpectedFormat);
            return false;
        } catch (const std::exception&) { // out of memory, no thread for the reader
            OnNewDocument();
            if (error) *error = LoadString(str::FailedToOpen);
            return false;
        }
    }
    mPath = path;
    mTitle = std::filesystem::path(path).filename().string();
    mModified = false;
    mPaletteFromFile = mParams.paletteFixed();
    mSettings.setString(kWizardSection, "LASTPROJECT", path);
    if (hasConverted()) mHost.selectStage(FRAME_STAGE_PATTERN);
    mHost.showWindowsIfWanted();
    return true;
}

bool CTessel20Doc::OnSaveDocument(const std::string& path, std::string* error)
{
    std::string tempPath;
    try {
        AtomicFile file(path);
        tempPath = file.tempPath();
        ArchiveWriter ar(tempPath);
        Serialize(ar);
        ar.close();
        file.commit();
    } catch (const ArchiveError& e) {
        // The user knows the project's name, not the hidden file it is
        // written to first.
        std::string what = e.what();
        if (!tempPath.empty())
            for (size_t at = what.find(tempPath); at != std::string::npos;
                 at = what.find(tempPath, at + path.size()))
                what.replace(at, tempPath.size(), path);
        if (error) *error = std::string(LoadString(str::FailedToSave)) + "\n" + what;
        return false;
    } catch (const std::exception&) { // out of memory, no thread for the writer
        if (error) *error = LoadString(str::FailedToSave);
        return false;
    }
    mPath = path;
    mTitle = std::filesystem::path(path).filename().string();
    mModified = false;
    mSettings.setString(kWizardSection, "LASTPROJECT", path);
    rebuildRecentList(path);
    return true;
}

// Keeps the recent projects that still exist, in order, and appends the saved
// one unless it is already there. The key after the new end is cleared: when
// entries drop out, the stale keys behind would otherwise be read back next
// time as a second copy of the list's tail.
void CTessel20Doc::rebuildRecentList(const std::string& savedPath)
{
    std::vector<std::string> list = readRecentProjects(mSettings, true);
    const bool listed = std::any_of(list.begin(), list.end(), [&](const std::string& e) {
        return equalNoCase(e, savedPath);
    });
    if (!listed) list.push_back(savedPath);
    writeRecentProjects(mSettings, list);
}

bool CTessel20Doc::saveWithDialog(bool askAlways)
{
    std::string target = mPath;
    if (askAlways || target.empty()) {
        // A project never saved is offered the name of the picture it was
        // made from ("coffee.png" -> "coffee.mop"), which is what users
        // would type; pasted or scanned pictures have no such name.
        std::string suggested = mPath;
        if (suggested.empty()) {
            const bool untitled = mTitle.empty() || mTitle == LoadString(str::Untitled);
            if (untitled && mOrigin == ORIGIN_FILE && !mOriginPath.empty())
                suggested = std::filesystem::path(mOriginPath).stem().string() + ".mop";
            else
                suggested = displayName() + ".mop";
        }
        std::optional<std::string> chosen = mHost.askProjectPath(suggested);
        if (!chosen) return false;
        target = *chosen;
    }
    std::string error;
    if (OnSaveDocument(target, &error)) return true;
    mHost.showError(error);
    return false;
}

bool CTessel20Doc::DoFileSave() { return saveWithDialog(false); }

bool CTessel20Doc::DoSaveAs() { return saveWithDialog(true); }

void CTessel20Doc::Autosave()
{
    if (!mModified) return;
    if (!mPath.empty()) {
        std::string error;
        if (!OnSaveDocument(mPath, &error)) mHost.showError(error);
        return;
    }
    // An untitled project is asked for a name once: repeating the modal
    // question at every interval would stop a user who chose not to save
    // from working at all. A new, opened or replaced project asks again.
    if (mAutosaveAskedForName) return;
    mAutosaveAskedForName = true;
    mHost.messageBox(str::AutosaveNoName, MsgStyle::Ok);
    mHost.postCommand(cmd::FileSave);
}

void CTessel20Doc::Wizard()
{
    if (!SaveModified()) return;
    DeleteContents();
    mTitle = LoadString(str::Untitled);
    mPath.clear();
    mModified = false;
    mPaintable.readSettings(mSettings);
    mHost.runWizard();
}

} // namespace pigmenta
