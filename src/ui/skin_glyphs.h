#pragma once
// Internal to the skin: the drawings behind our command icons. Each glyph is
// drawn in a 48 x 48 design box that paintGlyph scales to the target, so one
// drawing serves every size from the 16-px menu icon to the 64-px bar button.

#include <QRectF>

class QPainter;

namespace pigmenta::skin::detail {

enum class Glyph : unsigned char {
    Generic,
    // stages
    Start, Picture, Settings, Pattern, Finish,
    // picture sources and files
    New, Open, LoadPicture, Paste, Scanner, Camera, Device, Save, SaveAs, SavePicture,
    Print, PrintSetup, PrintPreview, Exit,
    // pattern settings
    Colors, BordersColor, PatternSize, PatternType, Display,
    // selection and pattern tools
    Select, SelectArea, SelectAll, SelectNone, SelectInvert, Text, InsertPicture, Draw,
    Line, Rectangle, Ellipse, Fill, Eraser, RemoveSpots, ColorInfo, PickColor, SelectColor,
    // picture edits
    Rotate, RotateLeft, FlipHorizontal, FlipVertical, Filter, Resize, Crop, Reset,
    Lighter, Darker, MoreContrast, LessContrast, Sharpen, Smooth, ReduceColors, Blocks,
    // history, help, bars
    Undo, Redo, Help, Options, Up, Down, Title, Trash, Roll, Info, Navigator,
    ZoomIn, ZoomOut, ZoomActual, ZoomFit,
};

// Draws `glyph` scaled into `target` (kept square, centred). The painter's
// state is restored afterwards.
void paintGlyph(QPainter& painter, Glyph glyph, const QRectF& target);

} // namespace pigmenta::skin::detail
