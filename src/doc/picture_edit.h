#pragma once
// The picture editing operations as pure functions: a picture in (with the
// selection and the values a dialog would give), a new 24-bit picture out.
// A null result means "no result": the document then changes nothing and
// records no undo step. No function here asks the user anything; the
// document asks its host for dialog values first, using the helpers below.
//
// Input pictures of any type are widened to 24 bits first (8-bit pictures to
// three equal channels, palette pictures to their colours). Results keep the
// picture's resolution (quarter turns swap its two halves). Selections are in
// image coordinates, as the document holds them; `selection` may be null.
//
// Operations "in the selection scope" change only the pixels SelectionScope
// names and copy all others.

#include "pattern/imaging/fragment.h"
#include "pattern/imaging/tool_host.h"
#include "pattern/imaging/wa.h"
#include "pattern/rgb.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace pigmenta {

// One 256-entry lookup table of byte values.
using ToneCurve = std::array<uint8_t, 256>;

// A lookup table per channel. The preview table the view draws the edited
// picture through while the Smart Tune or Posterize dialog is open is one of
// these (the document holds a pointer to it, null when no preview is shown).
struct ColorTables {
    ToneCurve red{};
    ToneCurve green{};
    ToneCurve blue{};
    // The same curve for the three channels.
    static ColorTables uniform(const ToneCurve& curve) { return ColorTables{curve, curve, curve}; }
};

// Every changed pixel of the selection scope through the tables.
WA applyColorTables(const WA& picture, const Fragment* selection, const ColorTables& tables);

// --- Flips and quarter turns (whole picture, selection ignored) ------------------

WA flipHorizontal(const WA& picture); // mirror left-right
WA flipVertical(const WA& picture);   // mirror top-bottom
WA flipBoth(const WA& picture);       // a half turn
// Clockwise and anticlockwise quarter turns: width and height exchange.
WA rotateRight90(const WA& picture);
WA rotateLeft90(const WA& picture);

// --- Crop to Selection ---------------------------------------------------------------
// Without a selection the document shows message 110 and calls nothing here.

// True when the user must choose a background colour first: every selection
// but a plain rectangle (black is used for those).
bool cropNeedsBackground(const Fragment* selection);
// The picture's part that the crop keeps: the whole picture for an inverted
// selection, else the selection's bounds, clipped to the picture.
Rect cropRect(const WA& picture, const Fragment* selection);
// A picture of cropRect()'s size: pixels inside the selection (outside it, for
// an inverted one) keep their colour, all others get `background`. Null
// without a selection or when the crop rectangle is empty.
WA cropToSelection(const WA& picture, const Fragment* selection, Rgb background);
// Where the document moves its selection after a successful crop
// (SetFragmentOriginPoint), so that the selection keeps covering the same
// pixels, now in the cropped picture's coordinates. Inverted selections
// stay where they are (the picture keeps its size): returns their origin.
Point cropSelectionOrigin(const Fragment* selection);

// --- Tone, in the selection scope ----------------------------------------------------

WA makeLighter(const WA& picture, const Fragment* selection); // +15 a channel, clamped
WA makeDarker(const WA& picture, const Fragment* selection);  // -15 a channel, clamped

// k = +1 more contrast, -1 less.
ToneCurve contrastCurve(int k);
WA changeContrast(const WA& picture, const Fragment* selection, int k);

// Smart Tune: the methods of the dialog's list, in list order; "Auto" first.
struct SmartTuneMethod {
    int stringId;
    std::string_view name;
};
inline constexpr int kSmartTuneMethodCount = 8;
const std::array<SmartTuneMethod, kSmartTuneMethodCount>& smartTuneMethods();
// The curves of all methods, in list order, for this picture: "Auto"
// stretches by the range of every byte of the whole picture (not only the
// selection); the presets do not depend on the picture. Computed once when
// the dialog opens.
std::array<ToneCurve, kSmartTuneMethodCount> smartTuneCurves(const WA& picture);
// The chosen curve on the three channels.
WA smartTune(const WA& picture, const Fragment* selection, const ToneCurve& curve);

// Posterize: levels per channel, 1 ... 256 (the dialog's range).
ToneCurve posterizeCurve(int levels);
ColorTables posterizeTables(int redLevels, int greenLevels, int blueLevels);
WA posterize(const WA& picture, const Fragment* selection, int redLevels, int greenLevels,
             int blueLevels);

// --- Reduce Colors, in the selection scope ---------------------------------------------

inline constexpr int kReduceColorsMin = 2;
inline constexpr int kReduceColorsMax = 256;
// From this count up the palette comes from our quantiser, below it from the
// popularity of 4096 colour bins.
inline constexpr int kQuantizerFrom = 16;
// The palette Reduce Colors maps to, chosen from the whole picture.
std::vector<Rgb> reduceColorsPalette(const WA& picture, int count);
// Every changed pixel becomes its nearest palette colour. Null for a count
// outside 2 ... 256 or when no palette can be made.
WA reduceColors(const WA& picture, const Fragment* selection, int count);

// --- Through the tool runner --------------------------------------------------------
// These run named tools of `site`; a tool that is missing or fails gives no
// result (its status stays in site.lastToolStatus()).

// Rotate by degree: the clockwise angle the tool turns by, from the dialog's
// 0 ... 360 and direction: as entered for Right, 360 - degrees for Left.
int rotateAngle(int degrees, bool right);
// True when the turn leaves corners to fill, so the user chooses their colour
// first; multiples of 90 degrees fill them with black.
bool rotateNeedsBackground(int angle);
WA rotateByDegree(ToolSite& site, const WA& picture, int angle, Rgb background);

// A 3 x 3 filter within the selection (the whole picture without one).
WA sharpenPicture(ToolSite& site, const WA& picture, const Fragment* selection);
WA smoothPicture(ToolSite& site, const WA& picture, const Fragment* selection);

// The Resize dialog keeps the aspect of the picture's starting size: the
// other side of a new width or height (integer division of the exact
// product; 0 for a start side of 0).
int resizeHeightForWidth(int width, int startWidth, int startHeight);
int resizeWidthForHeight(int height, int startWidth, int startHeight);
// A picture of the new size; its resolution is the picture's horizontal
// dots per inch both ways.
WA resizePicture(ToolSite& site, const WA& picture, int width, int height);

} // namespace pigmenta
