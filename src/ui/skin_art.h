#pragma once
// The program's own artwork, drawn by code: the skin bitmaps by resource id,
// the command icons (a freedesktop theme icon where one fits, our drawing
// otherwise) and the seven-frame strips of the bar buttons.
//
// Everything is generated on first use and kept in QPixmapCache, so a repeated
// call costs a cache lookup; a pixmap evicted from the cache is simply drawn
// again, identically. Needs a QGuiApplication.

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace pigmenta::skin {

// Bitmap resource ids. The numbers are the skin's identity, shared with the
// frame and the dialogs; the check-box and radio ids are our own.
enum Bitmap : int {
    StageBarBackground = 208, // vertical bar, stretched along its length
    TaskBarBackground = 334,  // horizontal bar, stretched along its length
    ViewTile = 221,           // paper texture behind the pictures, tiles seamlessly
    Splash = 211,
    DlgButtonNormal = 329,    // three-slice dialog button: 26-px caps, tiling middle
    DlgButtonPushed = 237,
    SliderThumb = 339,
    // Page background, nine tiles of one size (the size of PageTop).
    PageTop = 321,
    PageTopRight = 322,
    PageLeft = 323,
    PageCentre = 324,
    PageRight = 325,
    PageBottomLeft = 326,
    PageBottom = 327,
    PageBottomRight = 328,
    PageTopLeft = 330,
    CheckOff = 9001,
    CheckOn = 9002,
    RadioOff = 9003,
    RadioOn = 9004,
};

constexpr int kDlgButtonCap = 26; // width of each end cap of the dialog buttons, pixels

// Frames of a bar button strip, top to bottom.
enum Frame : int {
    FrameDisabled = 0,
    FrameNormal = 1,
    FrameHot = 2,    // hovered with the focus
    FramePushed = 3,
    FrameGlow1 = 4,  // 4 ... 6: the hover ramp, glow growing
    FrameGlow2 = 5,
    FrameGlow3 = 6,
    FrameCount = 7,
};

// The bitmap of a resource id; a null pixmap for an id that is not ours.
QPixmap bitmap(int resourceId);

// The icon of a command: the theme's icon when the theme has one, else ours.
// Never null: a command without a drawing of its own gets a generic one.
QIcon commandIcon(int commandId);

// Our own drawing of a command's icon, whatever the theme offers.
QIcon bundledCommandIcon(int commandId);

// A short readable name of a command for accessibility and tool tips, used
// where the skin table gives the command no text.
QString commandFallbackText(int commandId);

// The seven frames of a bar button stacked vertically, each side x side
// pixels (logical), transparent where the bar shows through. `ratio` is the
// device pixel ratio to draw for.
QPixmap barButtonFrames(int commandId, int side, qreal ratio = 1.0);

// The alert symbols of the skinned message box.
enum class Alert { Information, Exclamation, Stop };
QPixmap alertIcon(Alert alert, int side);

// The application icon (resources/icons/pigmenta.svg, bundled).
QString applicationIconPath();
QIcon applicationIcon();

} // namespace pigmenta::skin
