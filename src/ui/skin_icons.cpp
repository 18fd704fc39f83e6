// Command icons and the bar button frame strips built from them.

#include "ui/skin_art.h"

#include "doc/command_ids.h"
#include "ui/skin_glyphs.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QRadialGradient>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

// Resources of a static library must be registered by hand; outside any
// namespace, as the macro requires.
static void registerSkinResources()
{
    // Runs only through the static initialiser in applicationIconPath, so the resources are
    // registered once, before the first resource path is handed out.
    Q_INIT_RESOURCE(skin);
}

namespace pigmenta::skin {

namespace {

using detail::Glyph;

// One row of the command table. Several rows may share a glyph or theme name, and rows are looked
// up by commandId alone.
struct IconEntry {
    int commandId;
    const char* themeName; // freedesktop name, or nullptr when none fits
    Glyph glyph;
    const char* name;      // readable name for accessibility
};

// Every command a skinned bar or a toolbar shows. Commands of the frame and
// the application have no constant in the document's list; their numbers
// stand here with their names.
constexpr IconEntry kIcons[] = {
    // stage bar
    {32788, nullptr, Glyph::Start, "Start your work"},
    {32792, nullptr, Glyph::Picture, "Edit your picture"},
    {32833, nullptr, Glyph::Settings, "Settings"},
    {32819, nullptr, Glyph::Pattern, "Edit painting pattern"},
    {32789, nullptr, Glyph::Finish, "Save, print, share"},
    // projects and picture sources
    {cmd::FileNew, "document-new", Glyph::New, "New project"},
    {cmd::FileOpen, "document-open", Glyph::Open, "Open project"},
    {cmd::LoadPicture, nullptr, Glyph::LoadPicture, "Load picture from disk"},
    {cmd::PastePicture, "edit-paste", Glyph::Paste, "Paste picture"},
    {cmd::Scanner, "scanner", Glyph::Scanner, "Use scanner"},
    {cmd::Camera, "camera-photo", Glyph::Camera, "Use camera"},
    {cmd::OtherTwain, nullptr, Glyph::Device, "Other device"},
    {cmd::TwainSettings, nullptr, Glyph::Device, "Acquisition devices"},
    {cmd::FileSave, "document-save", Glyph::Save, "Save project"},
    {cmd::FileSaveAs, "document-save-as", Glyph::SaveAs, "Save project as"},
    {cmd::SavePictureAs, "document-save-as", Glyph::SavePicture, "Save picture as"},
    {cmd::SaveConvertedAs, nullptr, Glyph::SavePicture, "Save converted picture as"},
    {cmd::SavePatternAs, nullptr, Glyph::SavePicture, "Save painting pattern as"},
    {cmd::SaveViewOfPattern, nullptr, Glyph::SavePicture, "Save view of pattern"},
    {cmd::SaveColorKey, nullptr, Glyph::SavePicture, "Save color key"},
    // printing
    {33105, "document-print", Glyph::Print, "Print"},
    {cmd::FilePrint, "document-print", Glyph::Print, "Print"},
    {cmd::PrintMaterialList, "document-print", Glyph::Print, "Print material list"},
    {cmd::PrintSymbolChart, "document-print", Glyph::Print, "Print symbol chart"},
    {cmd::PrintSetup, "document-page-setup", Glyph::PrintSetup, "Print setup"},
    {cmd::FilePrintPreview, "document-print-preview", Glyph::PrintPreview, "Print preview"},
    {57665, "application-exit", Glyph::Exit, "Exit"},
    // pattern settings
    {cmd::Colors, nullptr, Glyph::Colors, "Colors"},
    {cmd::BordersColor, nullptr, Glyph::BordersColor, "Borders color"},
    {cmd::PatternSize, nullptr, Glyph::PatternSize, "Pattern size"},
    {cmd::PatternType, nullptr, Glyph::PatternType, "Type of painting pattern"},
    {cmd::WhatToDisplay, nullptr, Glyph::Display, "Display"},
    {cmd::WhatToView, nullptr, Glyph::Display, "Display"},
    {cmd::ViewInitial, nullptr, Glyph::Picture, "Initial picture"},
    {cmd::ViewConverted, nullptr, Glyph::Blocks, "Converted picture"},
    {cmd::ViewPattern, nullptr, Glyph::Pattern, "Painting pattern"},
    {cmd::Prepare, nullptr, Glyph::Pattern, "Prepare"},
    // selection and pattern tools
    {32773, "edit-select", Glyph::Select, "Select a region"},
    {32827, "edit-select", Glyph::Select, "Select"},
    {cmd::SelectArea, nullptr, Glyph::SelectArea, "Select area"},
    {cmd::SelectAll, "edit-select-all", Glyph::SelectAll, "Select all"},
    {cmd::SelectNone, nullptr, Glyph::SelectNone, "Select none"},
    {cmd::SelectInvert, nullptr, Glyph::SelectInvert, "Invert selection"},
    {cmd::Text, "insert-text", Glyph::Text, "Text"},
    {cmd::InsertPicture, "insert-image", Glyph::InsertPicture, "Insert picture"},
    {cmd::DrawMenu, nullptr, Glyph::Draw, "Draw"},
    {cmd::Pen, nullptr, Glyph::Draw, "Pen"},
    {cmd::Line, nullptr, Glyph::Line, "Line"},
    {cmd::Rectangle, nullptr, Glyph::Rectangle, "Rectangle"},
    {cmd::Ellipse, nullptr, Glyph::Ellipse, "Ellipse"},
    {cmd::FillSelected, nullptr, Glyph::Fill, "Fill"},
    {cmd::FillSelection, nullptr, Glyph::Fill, "Fill selection"},
    {cmd::ChangeColor, nullptr, Glyph::Colors, "Change color"},
    {cmd::ClearSelected, nullptr, Glyph::Eraser, "Clear"},
    {cmd::RemoveSpots, nullptr, Glyph::RemoveSpots, "Remove spots"},
    {cmd::ColorInfo, nullptr, Glyph::ColorInfo, "Color info"},
    {cmd::PickColor, nullptr, Glyph::PickColor, "Pick color"},
    {cmd::SelectColor, nullptr, Glyph::SelectColor, "Select color"},
    {cmd::ColorPaletteWindow, nullptr, Glyph::Colors, "Color palette"},
    {cmd::Navigator, nullptr, Glyph::Navigator, "Navigator"},
    // picture edits
    {cmd::RotateMenu, "object-rotate-right", Glyph::Rotate, "Rotate"},
    {cmd::RotateLeft90, "object-rotate-left", Glyph::RotateLeft, "Rotate left"},
    {cmd::RotateRight90, "object-rotate-right", Glyph::Rotate, "Rotate right"},
    {cmd::RotateByDegree, nullptr, Glyph::Rotate, "Rotate by degree"},
    {cmd::FlipHorizontal, "object-flip-horizontal", Glyph::FlipHorizontal, "Flip horizontal"},
    {cmd::FlipVertical, "object-flip-vertical", Glyph::FlipVertical, "Flip vertical"},
    {cmd::FlipBoth, nullptr, Glyph::RotateLeft, "Flip both"},
    {cmd::FilterMenu, nullptr, Glyph::Filter, "Filter"},
    {cmd::SmartTune, nullptr, Glyph::Filter, "Smart tune"},
    {cmd::Wizard, nullptr, Glyph::Filter, "Wizard"},
    {cmd::SizeMenu, nullptr, Glyph::Resize, "Size"},
    {cmd::Resize, nullptr, Glyph::Resize, "Resize"},
    {cmd::CropToSelection, nullptr, Glyph::Crop, "Crop"},
    {cmd::Reset, nullptr, Glyph::Reset, "Reset"},
    {cmd::Lighter, nullptr, Glyph::Lighter, "Lighter"},
    {cmd::Darker, nullptr, Glyph::Darker, "Darker"},
    {cmd::MoreContrast, nullptr, Glyph::MoreContrast, "More contrast"},
    {cmd::LessContrast, nullptr, Glyph::LessContrast, "Less contrast"},
    {cmd::Sharpen, nullptr, Glyph::Sharpen, "Sharpen"},
    {cmd::Smooth, nullptr, Glyph::Smooth, "Smooth"},
    {cmd::Posterize, nullptr, Glyph::ReduceColors, "Posterize"},
    {cmd::ReduceColors, nullptr, Glyph::ReduceColors, "Reduce colors"},
    {cmd::StartEditing, nullptr, Glyph::Picture, "Start editing"},
    {cmd::FinishEditing, nullptr, Glyph::Finish, "Finish picture editing"},
    {cmd::EditInitialImage, nullptr, Glyph::Picture, "Edit initial image"},
    // history, help and the small bars
    {cmd::Undo, "edit-undo", Glyph::Undo, "Undo"},
    {cmd::Redo, "edit-redo", Glyph::Redo, "Redo"},
    {32798, "help-contents", Glyph::Help, "Help"},
    {57664, "help-about", Glyph::Info, "About"},
    {32799, "preferences-system", Glyph::Options, "Options"},
    {32790, "go-up", Glyph::Up, "Up"},
    {32791, "go-down", Glyph::Down, "Down"},
    {32794, "go-up", Glyph::Up, "Up"},
    {32795, "go-down", Glyph::Down, "Down"},
    {32796, nullptr, Glyph::Title, "Title"},
    {32797, "user-trash", Glyph::Trash, "Trash"},
    {32780, nullptr, Glyph::Roll, "Roll"},
    {cmd::Properties, "dialog-information", Glyph::Info, "Info"},
    {32866, "zoom-in", Glyph::ZoomIn, "Zoom in"},
    {32865, "zoom-out", Glyph::ZoomOut, "Zoom out"},
    {32864, "zoom-original", Glyph::ZoomActual, "Actual size"},
    {32868, "zoom-fit-best", Glyph::ZoomFit, "Scale to window"},
};

// Scans kIcons linearly and returns the first row whose commandId matches. If an id were listed
// twice, only its first row would ever be found.
const IconEntry* findIcon(int commandId)
{
    const auto it = std::find_if(std::begin(kIcons), std::end(kIcons),
                                 [commandId](const IconEntry& e) { return e.commandId == commandId; });
    // Returns nullptr for an unknown id. bundledCommandIcon, commandIcon and commandFallbackText
    // each check for it and fall back to the Generic glyph, the bundled icon or an empty string.
    return it == std::end(kIcons) ? nullptr : it;
}

// A faded grey copy: the disabled look of icons and of frame 0.
QImage greyed(const QImage& source, qreal opacity)
{
    // Converts to straight (non-premultiplied) ARGB32, so qGray and qAlpha read each pixel's own
    // colour. Premultiplied values would make semi-transparent pixels read darker than they are.
    QImage img = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // Squeezes every grey into the light band 96 ... 255. Black gives 96 + 0 = 96, and
            // white gives 96 + 255 * 5 / 8 = 96 + 159 = 255 in integer arithmetic.
            const int grey = 96 + qGray(row[x]) * 5 / 8;
            // Scales alpha by opacity. With the 0.45 used in this file, a fully opaque pixel gets
            // int(255 * 0.45) = 114.
            row[x] = qRgba(grey, grey, grey, int(qAlpha(row[x]) * opacity));
        }
    }
    // Hands the result back in premultiplied form, the same format as the images it is drawn into.
    return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Draws a glyph at any size, so menus, toolbars and bar buttons all get a
// sharp picture from one drawing.
class GlyphIconEngine final : public QIconEngine {
public:
    explicit GlyphIconEngine(Glyph glyph) : mGlyph(glyph) {}

    // In normal, active and selected modes the glyph is painted as vectors straight into the
    // target rect. Greying works pixel by pixel, so the disabled look first goes through an image
    // in scaledPixmap. The icon state is ignored, so on and off look the same.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        if (mode == QIcon::Disabled) {
            // Builds the greyed pixmap at the device's resolution, falling back to 1.0 when the
            // painter has no device. For example, a 16 x 16 rect on a ratio-2 screen greys a 32 x
            // 32 image and draws it back into 16 x 16.
            const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
            painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, ratio));
            return;
        }
        detail::paintGlyph(*painter, mGlyph, rect);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // The ratio-1 case of scaledPixmap.
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        // An empty size yields a null pixmap rather than a zero-sized image.
        if (size.isEmpty()) return {};
        // The image is in device pixels; for example, 24 x 24 at scale 1.5 becomes 36 x 36. It is
        // cleared to transparent before drawing, so only the glyph's own strokes show.
        QImage img(size * scale, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        {
            // The painter lives in its own block, so it has finished with the image before greyed
            // or fromImage reads it.
            QPainter p(&img);
            detail::paintGlyph(p, mGlyph, QRectF(QPointF(0, 0), QSizeF(img.size())));
        }
        // Uses the same 0.45 opacity that barButtonFrames uses for the disabled frame.
        if (mode == QIcon::Disabled) img = greyed(img, 0.45);
        QPixmap pm = QPixmap::fromImage(img);
        // With the ratio set, the pixmap reports the requested logical size even though it holds
        // size * scale pixels.
        pm.setDevicePixelRatio(scale);
        return pm;
    }
    // Any requested size can be drawn exactly, so the request is returned unchanged.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    // Only a list of common sizes to advertise. scaledPixmap renders whatever size is asked for.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {QSize(16, 16), QSize(22, 22), QSize(24, 24), QSize(32, 32), QSize(48, 48),
                QSize(64, 64), QSize(128, 128)};
    }
    QString key() const override { return QStringLiteral("pigmenta-glyph"); }
    // The glyph is the engine's only state, so copying it is a full clone.
    QIconEngine* clone() const override { return new GlyphIconEngine(mGlyph); }
    // QIcon therefore treats every icon from this engine as non-null, including the Generic
    // fallback.
    bool isNull() override { return false; }

private:
    Glyph mGlyph;
};

// --- bar button frames ----------------------------------------------------------

struct FrameLook {
    qreal plate;  // white plate opacity; negative: a dark, pressed-in plate
    qreal glow;   // glow opacity, 0 for none
    qreal reach;  // glow radius as a share of the frame side
    qreal scale;  // icon size relative to the normal frame
    qreal shift;  // icon offset down and right, pixels
};

// One row per frame, in the order the strip stacks them. Whether a frame draws the greyed icon
// depends on f == FrameDisabled in barButtonFrames, not on this row. The glow ramp rises 0.20,
// 0.40, 0.60, and its last row equals the hot row.
constexpr FrameLook kLooks[FrameCount] = {
    {0.0, 0.0, 0.0, 1.0, 0.0},     // disabled (icon greyed separately)
    {0.10, 0.0, 0.0, 1.0, 0.0},    // normal
    {0.24, 0.60, 0.56, 1.06, 0.0}, // hot
    {-0.28, 0.0, 0.0, 0.96, 1.0},  // pushed
    {0.14, 0.20, 0.40, 1.02, 0.0}, // glow ramp
    {0.18, 0.40, 0.48, 1.04, 0.0},
    {0.24, 0.60, 0.56, 1.06, 0.0},
};

// Paints one cell in layers: plate, then glow, then icon, each over the one before. The cell is
// taken to be square, since only its width is read.
void drawFrame(QPainter& p, const QRectF& cell, const QPixmap& icon, const QImage& disabledIcon,
               const FrameLook& look, bool disabled)
{
    const qreal side = cell.width();
    // The plate is inset 5 % of the side at left and right and 3 % at top and bottom; at side 64
    // that is 3.2 px and 1.92 px.
    const QRectF plate = cell.adjusted(side * 0.05, side * 0.03, -side * 0.05, -side * 0.03);
    // A plate value of zero, as in the disabled row, draws no plate at all.
    if (look.plate != 0.0) {
        // The sign picks white or black, and the magnitude gives the fill opacity. The rim uses
        // twice that, capped at 1. For the pushed row, -0.28 gives a black fill at 0.28 and a rim
        // at 0.56.
        const QColor tone = look.plate > 0 ? QColor(255, 255, 255) : QColor(0, 0, 0);
        QColor fillColor = tone;
        fillColor.setAlphaF(std::abs(look.plate));
        QColor rim = tone;
        rim.setAlphaF(std::min(1.0, std::abs(look.plate) * 2.0));
        p.setPen(QPen(rim, 1.0));
        p.setBrush(fillColor);
        p.drawRoundedRect(plate, side * 0.14, side * 0.14);
    }
    // The icon sits in the upper part, leaving the lower fifth to a caption.
    const qreal iconSide = side * 0.62 * look.scale;
    // The icon centre sits 40 % down the cell, and shift moves it equally down and right. The
    // pushed frame's icon is 1 px lower and 1 px further right. At side 64 the normal icon is 64 *
    // 0.62 = 39.68 px, centred 25.6 px below the cell top.
    const QPointF centre(cell.center().x() + look.shift, cell.top() + side * 0.40 + look.shift);
    // A warm radial glow fades from alpha 255 * glow at the centre to zero at side * reach. For
    // the hot frame at side 64 that is alpha 153 over a 35.84 px radius.
    if (look.glow > 0.0) {
        QRadialGradient glow(centre, side * look.reach);
        glow.setColorAt(0.0, QColor(255, 244, 170, int(255 * look.glow)));
        glow.setColorAt(1.0, QColor(255, 244, 170, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(centre, side * look.reach, side * look.reach);
    }
    const QRectF target(centre.x() - iconSide / 2, centre.y() - iconSide / 2, iconSide, iconSide);
    // Both branches draw the icon rendered at its largest frame size, scaled into target. The
    // disabled frame uses the copy greyed once in barButtonFrames.
    if (disabled)
        p.drawImage(target, disabledIcon);
    else
        p.drawPixmap(target, icon, QRectF(icon.rect()));
}

} // namespace

// Always uses the bundled glyph engine and never the desktop theme. Unknown ids get the Generic
// glyph.
QIcon bundledCommandIcon(int commandId)
{
    const IconEntry* entry = findIcon(commandId);
    return QIcon(new GlyphIconEngine(entry ? entry->glyph : Glyph::Generic));
}

QIcon commandIcon(int commandId)
{
    const IconEntry* entry = findIcon(commandId);
    // Built first so it can serve as the fallback. QIcon::fromTheme returns it when the theme has
    // no icon under the freedesktop name. Rows without a theme name, and unknown ids, skip the
    // theme lookup entirely.
    const QIcon ours = bundledCommandIcon(commandId);
    if (!entry || !entry->themeName) return ours;
    return QIcon::fromTheme(QString::fromLatin1(entry->themeName), ours);
}

QString commandFallbackText(int commandId)
{
    const IconEntry* entry = findIcon(commandId);
    // Unknown ids give an empty string.
    return entry ? QString::fromLatin1(entry->name) : QString();
}

// Returns FrameCount square frames stacked vertically, frame f at logical y = f * side, all built
// from one icon. Strips are kept in QPixmapCache; if the cache evicts one, the next call rebuilds
// it.
QPixmap barButtonFrames(int commandId, int side, qreal ratio)
{
    if (side <= 0) return {};
    // Ratios below 1 are treated as 1, so the strip never has fewer pixels than its logical size.
    ratio = std::max<qreal>(ratio, 1.0);
    // The key holds every input that changes the pixels. For example, command 32788 at side 48 and
    // ratio 2 gives "pigmenta/frames/32788/48/2".
    const QString key = QStringLiteral("pigmenta/frames/%1/%2/%3").arg(commandId).arg(side).arg(ratio);
    QPixmap strip;
    if (QPixmapCache::find(key, &strip)) return strip;

    // The icon at the largest size a frame uses, in device pixels.
    const int iconPixels = int(std::ceil(side * 0.62 * 1.06 * ratio));
    // The size is already in device pixels, so the icon is requested at ratio 1. It goes through
    // commandIcon, so a theme icon is used when the theme has one.
    const QPixmap icon = commandIcon(commandId).pixmap(QSize(iconPixels, iconPixels), 1.0);
    // The disabled version is greyed once here and passed to every frame.
    const QImage disabledIcon = greyed(icon.toImage(), 0.45);

    // The image is sized in device pixels, but with its ratio set the painter works in logical
    // units, so cells are laid out in multiples of side.
    QImage img(QSize(side, side * FrameCount) * ratio, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(ratio);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        for (int f = 0; f < FrameCount; ++f) {
            const QRectF cell(0, f * side, side, side);
            p.save();
            // The clip keeps each frame's glow inside its own cell. The hot glow reaches 0.56 side
            // from a centre 0.40 side down, so without the clip it would spill 0.16 side into the
            // frame above and past both sides.
            p.setClipRect(cell);
            drawFrame(p, cell, icon, disabledIcon, kLooks[f], f == FrameDisabled);
            p.restore();
        }
    }
    strip = QPixmap::fromImage(img);
    QPixmapCache::insert(key, strip);
    return strip;
}

// Draws in a 32-unit design square scaled to side; at side 48 the scale is 1.5. The 20-px font
// scales along with the shapes.
QPixmap alertIcon(Alert alert, int side)
{
    QImage img(side, side, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(side / 32.0, side / 32.0);
    const QColor rim(0x2b, 0x2d, 0x42);
    p.setPen(QPen(rim, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setBold(true);
    font.setPixelSize(20);
    switch (alert) {
    case Alert::Information:
        p.setBrush(QColor(0x35, 0x7d, 0xe0));
        p.drawEllipse(QPointF(16, 16), 14.5, 14.5);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("i"));
        break;
    case Alert::Exclamation:
        p.setBrush(QColor(0xf7, 0xc8, 0x3a));
        p.drawPolygon(QPolygonF{{16, 1.5}, {30.5, 29.5}, {1.5, 29.5}});
        p.setFont(font);
        p.setPen(rim);
        // The text box starts at y 6, which moves the mark's centre from 16 to 18, down toward the
        // wider lower part of the triangle.
        p.drawText(QRectF(0, 6, 32, 24), Qt::AlignCenter, QStringLiteral("!"));
        break;
    case Alert::Stop:
        p.setBrush(QColor(0xd9, 0x45, 0x3e));
        p.drawEllipse(QPointF(16, 16), 14.5, 14.5);
        p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10.5, 10.5), QPointF(21.5, 21.5));
        p.drawLine(QPointF(21.5, 10.5), QPointF(10.5, 21.5));
        break;
    }
    // Ends the painter before the image is converted to a pixmap.
    p.end();
    return QPixmap::fromImage(img);
}

QString applicationIconPath()
{
    // The comma expression runs the registration and then yields true. Because the variable is a
    // function-local static, this happens only on the first call, in a thread-safe way.
    static const bool registered = (registerSkinResources(), true);
    Q_UNUSED(registered);
    return QStringLiteral(":/pigmenta/icons/pigmenta.svg");
}

QIcon applicationIcon()
{
    // Rendered here rather than left to an icon-engine plugin, so the icon is
    // there even where the SVG plugin is not installed.
    QSvgRenderer svg(applicationIconPath());
    // A missing or unreadable SVG gives a null QIcon. Otherwise the renderer fills each image
    // whole, and each size is added as its own pixmap so QIcon can choose the closest one.
    QIcon icon;
    if (!svg.isValid()) return icon;
    for (int side : {16, 24, 32, 48, 64, 128, 256}) {
        QImage img(side, side, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        svg.render(&p);
        p.end();
        icon.addPixmap(QPixmap::fromImage(img));
    }
    return icon;
}

} // namespace pigmenta::skin
