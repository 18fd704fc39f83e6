/*
 * Draws a nearest-pixel thumbnail of the document's current image and maps the view's visible area
 * onto it as a frame. The thumbnail widget re-renders when resized or when refreshPicture is
 * called, and recomputes only the frame when the view emits scrolled or zoomChanged. Dragging the
 * frame moves only the drawn frame; on release its top-left corner is converted to content pixels
 * and the view scrolls there. The window hosts the thumbnail and keeps its screen position in the
 * settings.
 */
#include "view/navigator_window.h"

#include "doc/settings.h"
#include "pattern/imaging/true_color.h"
#include "view/tessel20_view.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <vector>

namespace pigmenta {

namespace {

constexpr const char* kSection = "NAVIGATORPAL";
constexpr int kThumbWidth = 220;
constexpr int kThumbHeight = 165;

// Writes one thumbnail row: `columns` holds each output pixel's source column.
void sampleRow(const WA& image, const uint8_t* src, const std::vector<int>& columns, uchar* dst)
{
    // True-colour rows hold blue, green, red per pixel, so the bytes are written in reverse to
    // match Format_RGB888.
    if (image.type() == WA_TRUECOLOR) {
        for (int c : columns) {
            const uint8_t* p = src + 3 * c;
            *dst++ = p[2];
            *dst++ = p[1];
            *dst++ = p[0];
        }
        return;
    }
    const WaPalette& pal = image.palette();
    // Each other kind kept in `direct` has one byte per pixel, used as an index into the image's
    // palette.
    for (int c : columns) {
        const PALETTEENTRY& e = pal[src[c]];
        *dst++ = e.peRed;
        *dst++ = e.peGreen;
        *dst++ = e.peBlue;
    }
}

} // namespace

QImage RenderThumbnail(const WA& source, QSize client, QRect* pictureRect, QColor background)
{
    // At least 1×1, so a zero-sized control still gets a valid image to draw.
    QImage out(client.expandedTo(QSize(1, 1)), QImage::Format_RGB888);
    out.fill(background);
    *pictureRect = QRect();
    if (source.isNull() || client.isEmpty()) return out;
    // One byte a pixel (palette or grey) and true colour are read directly;
    // rarer kinds are widened once.
    const bool direct =
        source.type() == WA_TRUECOLOR || source.type() == WA_PAL256 || source.type() == WA_GREY;
    const WA image = direct ? source : toTrueColor(source);
    if (image.isNull()) return out;
    const int W = image.width(), H = image.height();
    const int cw = client.width(), ch = client.height();
    QRect t(0, 0, cw, ch);
    // Compares the aspect ratios without division. Example: client 220×165 and image 400×200 give
    // 44000 ≤ 66000, so the height becomes 220·200/400 = 110 and the top is (165−110)/2 = 27.
    if (int64_t(cw) * H > int64_t(ch) * W) {
        t.setWidth(std::max(1, int(int64_t(ch) * W / H)));
        t.moveLeft((cw - t.width()) / 2);
    } else {
        t.setHeight(std::max(1, int(int64_t(cw) * H / W)));
        t.moveTop((ch - t.height()) / 2);
    }
    *pictureRect = t;
    // Each output column's source column, computed once for every row; the floor division picks
    // the source pixel at or left of the sample point.
    std::vector<int> columns(size_t(t.width()));
    for (int c = 0; c < t.width(); ++c)
        columns[size_t(c)] = int(int64_t(c) * W / t.width());
    // Rows counted upwards on both sides, as the image's own rows are.
    for (int r = 0; r < t.height(); ++r) {
        const int sy = int(int64_t(r) * H / t.height());
        // Image row 0 goes to the rectangle's bottom line.
        uchar* dst = out.scanLine(t.bottom() - r) + 3 * t.left();
        sampleRow(image, image.row(sy), columns, dst);
    }
    return out;
}

QRect NavigatorFrame(const QRect& client, const QRect& picture, const QRect& thumb)
{
    // Either rectangle empty would mean dividing by zero, so there is no frame.
    if (picture.isEmpty() || thumb.isEmpty()) return QRect();
    const int pw = picture.width(), ph = picture.height();
    const int left = mulDivFloor(client.left() - picture.left(), thumb.width(), pw);
    const int right =
        mulDivFloor(client.left() + client.width() - picture.left(), thumb.width(), pw);
    const int top = mulDivFloor(client.top() - picture.top(), thumb.height(), ph);
    const int bottom =
        mulDivFloor(client.top() + client.height() - picture.top(), thumb.height(), ph);
    // The right and bottom edges are exclusive, hence the −1 before QRect's inclusive corner.
    // Example: client 800×600 over a 1600×1200 picture at (−200,−100) and thumb (0,27,220,110)
    // give 27..136 by 36..90.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1))
        .translated(thumb.topLeft())
        .intersected(thumb);
}

// --- thumbnail ------------------------------------------------------------------------

CNavigatorThumbnail::CNavigatorThumbnail(CTessel20View& view, QWidget* parent)
    : QWidget(parent), mView(view)
{
    // The control may shrink to half its default size.
    setMinimumSize(kThumbWidth / 2, kThumbHeight / 2);
    resize(kThumbWidth, kThumbHeight);
    connect(&view, &CKestrunScrollView::scrolled, this, &CNavigatorThumbnail::refreshFrame);
    connect(&view, &CTessel20View::zoomChanged, this, &CNavigatorThumbnail::refreshFrame);
}

void CNavigatorThumbnail::refreshPicture()
{
    mPixels = RenderThumbnail(mView.document().currentImage(), size(), &mPicture,
                              palette().color(QPalette::Window));
    refreshFrame();
}

void CNavigatorThumbnail::refreshFrame()
{
    // While dragging, the frame follows the mouse; a scroll signal arriving meanwhile would
    // otherwise overwrite it.
    if (mDragging) return;
    mFrame = NavigatorFrame(mView.viewport()->rect(), mView.pictureWindowRect(), mPicture);
    update();
}

void CNavigatorThumbnail::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Renders again when the stored pixels no longer match the control's size.
    if (mPixels.size() != size())
        mPixels = RenderThumbnail(mView.document().currentImage(), size(), &mPicture,
                                  palette().color(QPalette::Window));
    p.drawImage(0, 0, mPixels);
    if (mFrame.isEmpty()) return;
    // Exclusive-or: visible over light and dark pictures alike.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // Width 0 gives a one-pixel line; shrinking the rectangle by one keeps its right and bottom
    // lines inside mFrame.
    p.setPen(QPen(Qt::white, 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(mFrame.adjusted(0, 0, -1, -1));
}

void CNavigatorThumbnail::resizeEvent(QResizeEvent*)
{
    refreshPicture();
}

void CNavigatorThumbnail::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // A drag starts only with the left button inside the frame.
    if (event->button() != Qt::LeftButton || !mFrame.contains(at)) return;
    mDragging = true;
    mDragMouse = at;
    mDragFrame = mFrame;
}

void CNavigatorThumbnail::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (!mDragging) {
        setCursor(mFrame.contains(at) ? Qt::SizeAllCursor : Qt::ArrowCursor);
        return;
    }
    // Moves the frame as it was at the press by the mouse's total offset, so errors do not add up
    // over moves.
    QRect f = mDragFrame.translated(at - mDragMouse);
    // Pushed back inside the picture: top, bottom, left, right.
    if (f.top() < mPicture.top()) f.moveTop(mPicture.top());
    if (f.bottom() > mPicture.bottom()) f.moveBottom(mPicture.bottom());
    if (f.left() < mPicture.left()) f.moveLeft(mPicture.left());
    if (f.right() > mPicture.right()) f.moveRight(mPicture.right());
    mFrame = f;
    update();
}

void CNavigatorThumbnail::mouseReleaseEvent(QMouseEvent* event)
{
    if (!mDragging || event->button() != Qt::LeftButton) return;
    mDragging = false;
    const QSize content = mView.contentSize();
    // Scales the frame's offset within the thumbnail picture back to content pixels, the inverse
    // of NavigatorFrame.
    const int x = mulDivFloor(mFrame.left() - mPicture.left(), content.width(), mPicture.width());
    const int y = mulDivFloor(mFrame.top() - mPicture.top(), content.height(), mPicture.height());
    const ScrollBarsLayout& bars = mView.scrollBars();
    const QPoint now = mView.scrollPosition();
    // An axis without a bar keeps its current, possibly centred, position; scrollTo clamps the
    // rest.
    mView.scrollTo(QPoint(bars.horizontal ? x : now.x(), bars.vertical ? y : now.y()));
    // mDragging is now false, so the frame snaps to where the view actually landed.
    refreshFrame();
}

// --- window -----------------------------------------------------------------------------

CNavigatorWindow::CNavigatorWindow(CTessel20View& view, Settings& settings, QWidget* parent)
    : QWidget(parent, Qt::Tool), mSettings(settings)
{
    setWindowTitle(QStringLiteral("Navigator"));
    // Closing only hides the window, so the owner can open it again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    mThumbnail = new CNavigatorThumbnail(view, this);
    layout->addWidget(mThumbnail);
    // The 4-pixel margins on each side add 8 to the thumbnail's default size.
    resize(kThumbWidth + 8, kThumbHeight + 8);
}

void CNavigatorWindow::open()
{
    const QPoint stored(mSettings.getInt(kSection, "POSX", 10),
                        mSettings.getInt(kSection, "POSY", 10));
    // A stored point that lies on no screen is not used; without a parent the window keeps its
    // current place.
    if (QGuiApplication::screenAt(stored)) {
        move(stored);
    } else if (QWidget* p = parentWidget()) {
        move(p->geometry().center() - rect().center());
    }
    // Shown before the picture is rendered.
    show();
    refreshPicture();
}

CNavigatorWindow::~CNavigatorWindow()
{
    if (isVisible()) storePosition();
}

void CNavigatorWindow::storePosition()
{
    mSettings.setInt(kSection, "POSX", pos().x());
    mSettings.setInt(kSection, "POSY", pos().y());
}

void CNavigatorWindow::closeEvent(QCloseEvent* event)
{
    // The position is stored before closed is emitted.
    storePosition();
    QWidget::closeEvent(event);
    emit closed();
}

} // namespace pigmenta
