// Picture editing commands of the project document: each asks its host for
// the dialog values, computes a new picture and hands it to ApplyPictureEdit.
// Cancel anywhere, a failed tool or a missing selection change nothing.

#include "doc/tessel20_doc.h"

#include "doc/picture_edit.h"
#include "doc/strings.h"

#include <algorithm>

namespace pigmenta {

namespace {

// The low byte is red, the next green, the third blue, and the top byte is ignored: 0x00FF8000
// gives red 0x00, green 0x80, blue 0xFF.
Rgb fromColorRef(uint32_t c) { return Rgb{uint8_t(c & 0xff), uint8_t((c >> 8) & 0xff), uint8_t((c >> 16) & 0xff)}; }

// Settings section and key that remember the last colour count chosen in the reduce-colours
// dialog.
constexpr const char* kReduceSection = "REDUCECOLORS";
constexpr const char* kReduceKey = "NUMCOLORS";

} // namespace

// Returns false while not editing, for an unknown id, on a cancelled dialog and when no picture
// results; otherwise ApplyPictureEdit decides and records the undo step.
bool CTessel20Doc::runEditCommand(int id)
{
    if (!mEditing) return false;
    const WA& picture = mEdited;
    // May be null: the colour tools receive it as given, and only cropping refuses to run without
    // it.
    Fragment* selection = mSelection.get();
    WA result;
    switch (id) {
    case cmd::RotateLeft90: result = rotateLeft90(picture); break;
    case cmd::RotateRight90: result = rotateRight90(picture); break;
    case cmd::FlipHorizontal: result = flipHorizontal(picture); break;
    case cmd::FlipVertical: result = flipVertical(picture); break;
    case cmd::FlipBoth: result = flipBoth(picture); break;
    case cmd::Lighter: result = makeLighter(picture, selection); break;
    case cmd::Darker: result = makeDarker(picture, selection); break;
    case cmd::MoreContrast: result = changeContrast(picture, selection, +1); break;
    case cmd::LessContrast: result = changeContrast(picture, selection, -1); break;
    case cmd::Sharpen:
        // Without a tool site the result stays null, and ApplyPictureEdit turns that into false
        // with nothing changed.
        if (mToolSite) result = sharpenPicture(*mToolSite, picture, selection);
        break;
    case cmd::Smooth:
        if (mToolSite) result = smoothPicture(*mToolSite, picture, selection);
        break;
    case cmd::CropToSelection: {
        if (!selection) {
            mHost.messageBox(str::SelectRegionFirst, MsgStyle::Ok);
            return false;
        }
        Rgb background{0, 0, 0};
        // Black stays the background unless the crop needs one, and only then is the user asked.
        if (cropNeedsBackground(selection)) {
            const std::optional<uint32_t> c = mHost.runBackgroundColorDialog(str::CropBackgroundTitle);
            if (!c) return false;
            background = fromColorRef(*c);
        }
        result = cropToSelection(picture, selection, background);
        // The selection's origin moves only after a successful crop, so a failed crop leaves it
        // where it was.
        if (!result.isNull()) SetFragmentOriginPoint(selection, cropSelectionOrigin(selection));
        break;
    }
    case cmd::RotateByDegree: {
        const std::optional<RotateChoice> choice = mHost.runRotateDialog();
        // The dialog is shown even without a tool site; either a cancel or a missing site ends the
        // command.
        if (!choice || !mToolSite) return false;
        const int angle = rotateAngle(choice->degrees, choice->right);
        Rgb background{0, 0, 0};
        if (rotateNeedsBackground(angle)) {
            const std::optional<uint32_t> c = mHost.runBackgroundColorDialog(str::RotateBackgroundTitle);
            if (!c) return false;
            background = fromColorRef(*c);
        }
        result = rotateByDegree(*mToolSite, picture, angle, background);
        break;
    }
    case cmd::Resize: {
        const std::optional<ResizeChoice> size = mHost.runResizeDialog(picture.width(), picture.height());
        if (!size || !mToolSite) return false;
        result = resizePicture(*mToolSite, picture, size->width, size->height);
        break;
    }
    case cmd::SmartTune: {
        const auto curves = smartTuneCurves(picture);
        const std::optional<int> method = mHost.runSmartTuneDialog(curves);
        // The preview table is cleared whatever the dialog answered, so a cancel or an invalid
        // answer leaves no preview behind.
        mHost.setPreviewTable(nullptr);
        // The method indexes curves, so only 0 to kSmartTuneMethodCount - 1 is accepted.
        if (!method || *method < 0 || *method >= kSmartTuneMethodCount) return false;
        result = smartTune(picture, selection, curves[size_t(*method)]);
        break;
    }
    case cmd::Posterize: {
        const std::optional<PosterizeLevels> levels = mHost.runPosterizeDialog();
        mHost.setPreviewTable(nullptr);
        if (!levels) return false;
        result = posterize(picture, selection, levels->red, levels->green, levels->blue);
        break;
    }
    case cmd::ReduceColors: {
        // 32 is the starting count when nothing has been stored yet.
        const int start = mSettings.getInt(kReduceSection, kReduceKey, 32);
        const std::optional<int> count = mHost.runReduceColorsDialog(start);
        if (!count) return false;
        // Clamping before storing keeps the setting in range: an answer above kReduceColorsMax is
        // used and saved as kReduceColorsMax.
        const int n = std::clamp(*count, kReduceColorsMin, kReduceColorsMax);
        mSettings.setInt(kReduceSection, kReduceKey, n);
        // Busy state lasts only until the case's closing brace, which is after reduceColors and
        // before ApplyPictureEdit.
        BusyScope busy(mHost);
        result = reduceColors(picture, selection, n);
        break;
    }
    default: return false;
    }
    // A null result from a failed tool is refused here; a real one is pushed to the picture undo
    // history first.
    return ApplyPictureEdit(std::move(result));
}

} // namespace pigmenta
