// The project view: construction, commands, zoom, coordinates and mouse
// routing. Painting is in tessel20_view_paint.cpp.

#include "view/tessel20_view.h"

#include "view/zoom_render.h"

#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>

namespace pigmenta {

namespace {

struct MenuItem {
    int id;
    const char* text;
};

constexpr MenuItem kWhatPrint[] = {
    {viewcmd::PrintInitial, "&Initial picture"},
    {viewcmd::PrintConverted, "&Converted picture"},
    {viewcmd::PrintPattern, "&Painting pattern"},
    {viewcmd::PrintColorKey, "Color &Key"},
};

constexpr MenuItem kWhatView[] = {
    {viewcmd::PreviewInitial, "&Initial picture"},
    {viewcmd::PreviewConverted, "&Converted picture"},
    {viewcmd::PreviewPattern, "&Painting pattern"},
    {viewcmd::PreviewColorKey, "Color key"},
};

// The print subject and print-or-preview of a command; subject -1 for ids
// that are not print commands.
struct PrintChoice {
    int subject = -1;
    bool preview = false;
};

PrintChoice printChoice(int id)
{
    switch (id) {
    case viewcmd::PrintInitial:
    case viewcmd::PrintInitialPicture: return {PRINT_INITIAL, false};
    case viewcmd::PrintConverted: return {PRINT_CONVERTED, false};
    case viewcmd::PrintPattern: return {PRINT_PATTERN, false};
    case viewcmd::PrintColorKey: return {PRINT_COLOR_KEY, false};
    case viewcmd::PreviewInitial:
    case viewcmd::PreviewInitialPicture: return {PRINT_INITIAL, true};
    case viewcmd::PreviewConverted:
    case viewcmd::PreviewConvertedPicture: return {PRINT_CONVERTED, true};
    case viewcmd::PreviewPattern: return {PRINT_PATTERN, true};
    case viewcmd::PreviewColorKey: return {PRINT_COLOR_KEY, true};
    default: return {};
    }
}

} // namespace

CTessel20View::CTessel20View(CTessel20Doc& doc, QWidget* parent)
    : CKestrunScrollView(parent), mDoc(doc)
{
    setFrameShape(QFrame::NoFrame);
    // Every exposed pixel is painted (background or picture), so Qt must not
    // erase first: the picture's rectangle is never cleared.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true);

    const auto makeMenu = [this](const QString& title, const auto& items) {
        QMenu* menu = new QMenu(title, this);
        for (const MenuItem& item : items) {
            QAction* action = menu->addAction(QString::fromUtf8(item.text));
            action->setData(item.id);
            const int id = item.id;
            connect(action, &QAction::triggered, this, [this, id] { onCommand(id); });
        }
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { refreshMenu(menu); });
        return menu;
    };
    mWhatPrint = makeMenu(QStringLiteral("What print"), kWhatPrint);
    mWhatView = makeMenu(QStringLiteral("What view"), kWhatView);
    documentChanged();
}

CTessel20View::~CTessel20View()
{
    if (mDragging) viewport()->releaseMouse();
}

// --- commands ---------------------------------------------------------------------

bool CTessel20View::onCommand(int id)
{
    const std::optional<CommandState> state = updateCommand(id);
    const bool enabled = !state || state->enabled;
    switch (id) {
    case viewcmd::ZoomIn:
        if (enabled) zoomIn();
        return true;
    case viewcmd::ZoomOut:
        if (enabled) zoomOut();
        return true;
    case viewcmd::ActualSize:
        if (enabled) actualSize();
        return true;
    case viewcmd::Print:
        if (enabled) popupMenu(mWhatPrint);
        return true;
    case viewcmd::PrintPreview: popupMenu(mWhatView); return true;
    default: break;
    }
    const PrintChoice choice = printChoice(id);
    if (choice.subject < 0) return false;
    if (enabled) requestPrint(choice.subject, choice.preview);
    return true;
}

std::optional<CommandState> CTessel20View::updateCommand(int id) const
{
    const auto on = [](bool enabled) { return CommandState{enabled, false}; };
    switch (id) {
    case viewcmd::ZoomIn:
    case viewcmd::ZoomOut:
    case viewcmd::ActualSize: return on(mDoc.hasInitial() || mDoc.hasConverted());
    case viewcmd::Print:
    case viewcmd::PrintInitial:
    case viewcmd::PreviewInitial: return on(mDoc.hasInitial());
    case viewcmd::PrintConverted:
    case viewcmd::PreviewConverted:
    case viewcmd::PrintInitialPicture:
    case viewcmd::PreviewConvertedPicture:
    case viewcmd::PreviewInitialPicture:
    case viewcmd::PreviewColorKey:
    case viewcmd::PrintColorKey: return on(mDoc.hasConverted());
    case viewcmd::PrintPattern:
    case viewcmd::PreviewPattern: return on(!mDoc.paintingPattern().isNull());
    default: return std::nullopt;
    }
}

void CTessel20View::refreshMenu(QMenu* menu)
{
    for (QAction* action : menu->actions()) {
        const std::optional<CommandState> state = updateCommand(action->data().toInt());
        action->setEnabled(state && state->enabled);
    }
}

void CTessel20View::popupMenu(QMenu* menu)
{
    // Non-blocking: the chosen item arrives through its action's signal.
    refreshMenu(menu);
    menu->popup(QCursor::pos());
}

void CTessel20View::requestPrint(int subject, bool preview)
{
    mPrintSubject = subject;
    emit printRequested(subject, preview);
}

// --- zoom ---------------------------------------------------------------------------

QSize CTessel20View::imageSize() const
{
    const WA& image = mDoc.currentImage();
    return image.isNull() ? QSize(0, 0) : QSize(image.width(), image.height());
}

void CTessel20View::documentChanged()
{
    dropCaches();
    setContentSize(pigmenta::contentSize(imageSize(), mZoom));
    viewport()->update();
}

void CTessel20View::imageRectChanged(const QRect& imageRect)
{
    const QRect content = pigmenta::imageToWindow(imageRect, imageSize().height(), mZoom, QPoint());
    const QImage source = currentSource();
    if (!mReduced.isNull() && mReducedZoom == mZoom && mReducedBits == source.constBits() &&
        mReduced.size() == pigmenta::contentSize(source.size(), mZoom))
        reduceArea(source, mZoom, content, mPreview, mReduced);
    viewport()->update(content.translated(-scrollPosition()));
}

void CTessel20View::savePosition()
{
    mSavedPosition = pigmenta::savePosition(scrollPosition(), mZoom);
}

void CTessel20View::applyZoom()
{
    setContentSize(pigmenta::contentSize(imageSize(), mZoom));
    const QPoint restored = restorePosition(mSavedPosition, mZoom);
    const ScrollBarsLayout& bars = scrollBars();
    setScrollPositionRaw(QPoint(bars.horizontal ? restored.x() : scrollPosition().x(),
                                bars.vertical ? restored.y() : scrollPosition().y()));
    recomputeBars();
    viewport()->update();
    emit scrolled();
    emit zoomChanged();
}

// One zoom step that keeps the image point under `anchor` (window
// coordinates) where it is; false at either end of the range.
bool CTessel20View::zoomStepAbout(bool in, QPoint anchor)
{
    const QPoint image = windowToImage(anchor);
    savePosition();
    if (in ? !pigmenta::zoomIn(mZoom, imageSize()) : !pigmenta::zoomOut(mZoom)) return false;
    applyZoom();
    const QPoint moved = imageToWindow(image) - anchor;
    scrollBy(moved.x(), moved.y());
    return true;
}

// The keys and menu zoom about the middle of the view, as the wheel zooms
// about the mouse.
void CTessel20View::zoomIn()
{
    mSettle = QDeadlineTimer(); // the user has chosen a zoom: no more fits
    if (!zoomStepAbout(true, viewport()->rect().center())) QApplication::beep();
}

void CTessel20View::zoomOut()
{
    mSettle = QDeadlineTimer(); // the user has chosen a zoom: no more fits
    zoomStepAbout(false, viewport()->rect().center());
}

void CTessel20View::actualSize()
{
    mSettle = QDeadlineTimer(); // the user has chosen a zoom: no more fits
    savePosition();
    pigmenta::actualSize(mZoom);
    applyZoom();
}

void CTessel20View::keepFitWhileSettling(int ms)
{
    mSettle = QDeadlineTimer(ms);
}

void CTessel20View::resizeEvent(QResizeEvent* event)
{
    CKestrunScrollView::resizeEvent(event);
    if (!mSettle.hasExpired()) fitToWindow();
}

void CTessel20View::fitToWindow()
{
    // The whole client area: once the picture fits, no bar is shown.
    if (pigmenta::fitToWindow(mZoom, imageSize(), clientSizeWithoutBars())) applyZoom();
}

// --- coordinates ------------------------------------------------------------------------

QPoint CTessel20View::imageToWindow(QPoint image) const
{
    return pigmenta::imageToWindow(image, imageSize().height(), mZoom, scrollPosition());
}

QPoint CTessel20View::windowToImage(QPoint window) const
{
    return pigmenta::windowToImage(window, imageSize().height(), mZoom, scrollPosition());
}

QPoint CTessel20View::windowPixelToImage(QPoint window) const
{
    return pigmenta::windowPixelToImage(window, imageSize().height(), mZoom, scrollPosition());
}

QRect CTessel20View::imageToWindow(const QRect& image) const
{
    return pigmenta::imageToWindow(image, imageSize().height(), mZoom, scrollPosition());
}

QRect CTessel20View::windowToImage(const QRect& window) const
{
    return pigmenta::windowToImage(window, imageSize().height(), mZoom, scrollPosition());
}

QRect CTessel20View::pictureWindowRect() const
{
    return QRect(-scrollPosition(), pigmenta::contentSize(imageSize(), mZoom));
}

// --- mouse ------------------------------------------------------------------------------
// The document's tools first (tessel20_view_tools.cpp), then the region
// selector, then the scroll view's own handling.

void CTessel20View::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Held until the release, wherever the mouse goes meanwhile.
        mDragging = true;
        viewport()->grabMouse();
    }
    const bool consumed = mouseToDocument(*event) || mouseToSelector(*event);
    afterMouse();
    if (consumed) return;
    if (event->button() == Qt::RightButton) {
        // At every stage: Undo and Redo serve picture edits too; the drawing
        // entries are disabled where they do not apply.
        mDoc.host().popupMenu(POPUP_CONTEXT);
        return;
    }
    CKestrunScrollView::mousePressEvent(event);
}

void CTessel20View::mouseReleaseEvent(QMouseEvent* event)
{
    const bool consumed = mouseToDocument(*event) || mouseToSelector(*event);
    if (event->button() == Qt::LeftButton && mDragging) {
        mDragging = false;
        viewport()->releaseMouse();
    }
    afterMouse();
    if (!consumed) CKestrunScrollView::mouseReleaseEvent(event);
}

void CTessel20View::mouseMoveEvent(QMouseEvent* event)
{
    const bool consumed = mouseToDocument(*event) || mouseToSelector(*event);
    afterMouse();
    if (!consumed) CKestrunScrollView::mouseMoveEvent(event);
}

void CTessel20View::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !mDragging) {
        mDragging = true;
        viewport()->grabMouse();
    }
    const bool consumed = mouseToDocument(*event) || mouseToSelector(*event);
    afterMouse();
    if (!consumed) CKestrunScrollView::mouseDoubleClickEvent(event);
}

void CTessel20View::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier) || imageSize().isEmpty()) {
        mWheelZoom = 0;
        CKestrunScrollView::wheelEvent(event);
        return;
    }
    event->accept();
    mSettle = QDeadlineTimer();
    // A notch is 120; touchpads send smaller steps, summed until a notch.
    mWheelZoom += event->angleDelta().y();
    const QPoint mouse = event->position().toPoint();
    while (std::abs(mWheelZoom) >= 120) {
        const bool in = mWheelZoom > 0;
        mWheelZoom -= in ? 120 : -120;
        // At either end of the range the wheel just stops: no beep per notch.
        if (!zoomStepAbout(in, mouse)) {
            mWheelZoom = 0;
            break;
        }
    }
}

} // namespace pigmenta
