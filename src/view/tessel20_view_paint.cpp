// Painting of the project view: background around the picture, the picture
// at the zoom, and the selection outline over it.

#include "acquire/image_file.h"
#include "pattern/imaging/fragment.h"
#include "view/tessel20_view.h"
#include "view/zoom_render.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace pigmenta {

namespace {

// Non-negative remainder, also for negative (centred) positions.
int floorMod(int a, int m)
{
    const int r = a % m;
    return r < 0 ? r + m : r;
}

} // namespace

QImage CTessel20View::currentSource() const
{
    return toQImage(mDoc.currentImage());
}

void CTessel20View::setGraphicalInterface(bool graphical)
{
    mGraphical = graphical;
    viewport()->update();
}

void CTessel20View::setBackgroundTile(const QPixmap& tile)
{
    mTile = tile;
    viewport()->update();
}

void CTessel20View::setPreviewTable(const PreviewTable* table)
{
    mPreview = table;
    mReduced = QImage();
    viewport()->update();
}

void CTessel20View::dropCaches()
{
    mReduced = QImage();
    mOutlineKey.reset();
    mOutline.clear();
}

void CTessel20View::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect picture = pictureWindowRect();
    const QRegion exposed = event->region();
    paintBackground(painter, exposed.subtracted(picture));
    if (picture.isEmpty()) {
        paintEmptyHint(painter);
        return;
    }
    const QImage source = currentSource();
    if (source.isNull()) return;
    const QRegion onPicture = exposed.intersected(picture);
    for (const QRect& r : onPicture)
        paintPicture(painter, source, r);
    if (mDoc.selection()) paintSelection(painter, onPicture);
    paintRubber(painter);
}

// With nothing to show, a newcomer is told where a project starts.
void CTessel20View::paintEmptyHint(QPainter& painter)
{
    painter.save();
    QFont font = painter.font();
    font.setPointSizeF(font.pointSizeF() * 1.3);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
    painter.drawText(viewport()->rect().adjusted(24, 24, -24, -24), Qt::AlignCenter | Qt::TextWordWrap,
                     QStringLiteral("Load a picture to begin (Ctrl+L), paste one (Ctrl+P),\n"
                                    "or open a project (Ctrl+O or drop a .mop file here)."));
    painter.restore();
}

void CTessel20View::paintBackground(QPainter& painter, const QRegion& region)
{
    if (region.isEmpty()) return;
    painter.save();
    painter.setClipRegion(region);
    painter.setPen(Qt::NoPen);
    if (mGraphical && !mTile.isNull()) {
        // The tile's origin sits at −(s mod tile size): the texture moves with
        // the picture, and pixels moved by a scroll match the repainted strip.
        const QPoint s = scrollPosition();
        painter.setBrushOrigin(-floorMod(s.x(), mTile.width()), -floorMod(s.y(), mTile.height()));
        painter.fillRect(region.boundingRect(), QBrush(mTile));
    } else {
        painter.fillRect(region.boundingRect(), palette().color(QPalette::Button));
    }
    painter.restore();
}

void CTessel20View::paintPicture(QPainter& painter, const QImage& source, const QRect& windowRect)
{
    const QRect content = windowRect.translated(scrollPosition());
    if (mZoom.numerator < mZoom.denominator) {
        painter.drawImage(windowRect.topLeft(), reducedImage(source), content);
        return;
    }
    painter.drawImage(windowRect.topLeft(), magnifyArea(source, mZoom, content, mPreview));
}

const QImage& CTessel20View::reducedImage(const QImage& source)
{
    const QSize size = pigmenta::contentSize(source.size(), mZoom);
    if (mReduced.isNull() || mReducedZoom != mZoom || mReduced.size() != size ||
        mReducedBits != source.constBits()) {
        // Costs one pass over the whole picture; kept until the zoom, the
        // picture or the preview changes.
        mReduced = reduceImage(source, mZoom, mPreview);
        mReducedZoom = mZoom;
        mReducedBits = source.constBits();
    }
    return mReduced;
}

CTessel20View::OutlineKey CTessel20View::outlineKey() const
{
    OutlineKey key;
    const Fragment* f = mDoc.selection();
    key.fragment = f;
    if (f) {
        key.type = f->type();
        key.inverted = f->isInverted();
        // A mask's bound scans its pixels; masks are only replaced, or
        // announced through documentChanged().
        if (f->type() != FRG_MASK) key.bound = f->boundRect();
    }
    key.zoom = mZoom;
    key.image = imageSize();
    return key;
}

const std::vector<QLine>& CTessel20View::outline()
{
    const OutlineKey key = outlineKey();
    if (mOutlineKey && *mOutlineKey == key) return mOutline;
    mOutline.clear();
    mOutlineKey = key;
    if (!key.fragment || key.image.isEmpty()) return mOutline;
    const int W = key.image.width(), H = key.image.height();
    const QSize content = pigmenta::contentSize(key.image, mZoom);
    if (content.isEmpty()) return mOutline;
    // Lattice points to content pixels; edges on the picture's right and top
    // border are pulled one pixel in so they stay on the picture.
    const auto toContent = [&](Point p) {
        return QPoint(std::clamp(mulDivFloor(p.x, mZoom.numerator, mZoom.denominator), 0,
                                 content.width() - 1),
                      std::clamp(mulDivFloor(H - p.y, mZoom.numerator, mZoom.denominator), 0,
                                 content.height() - 1));
    };
    const std::vector<Segment> segments = FragmentOutline(key.fragment, Rect{0, 0, W, H});
    mOutline.reserve(segments.size());
    for (const Segment& s : segments)
        mOutline.emplace_back(toContent(s.a), toContent(s.b));
    return mOutline;
}

void CTessel20View::paintSelection(QPainter& painter, const QRegion& region)
{
    const std::vector<QLine>& lines = outline();
    if (lines.empty() || region.isEmpty()) return;
    painter.save();
    painter.setClipRegion(region);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.translate(-scrollPosition());
    // Drawn in content coordinates, so every dash keeps its place when only a
    // part of the window is repainted.
    painter.setPen(QPen(Qt::white, 0));
    painter.drawLines(lines.data(), int(lines.size()));
    QPen dashes(Qt::black, 0, Qt::CustomDashLine);
    dashes.setDashPattern({4, 4});
    painter.setPen(dashes);
    painter.drawLines(lines.data(), int(lines.size()));
    painter.restore();
}

} // namespace pigmenta
