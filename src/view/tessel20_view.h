#pragma once
// CTessel20View: the one view of the project document. It shows the image
// the document names as current (CTessel20Doc::currentImage) at a zoom n/d,
// paints the background around it, routes mouse input to the document's
// tools first, and starts printing or print preview of the stage the user
// picks from the "What print" / "What view" pop-up menus.
//
// The view never owns or changes the document's images: it wraps them
// (toQImage, no copy) only while painting. Zoomed out it keeps a reduced copy
// of the picture; whoever changes pixels tells the view (documentChanged or
// imageRectChanged) so that copy stays true.

#include "doc/tessel20_doc.h"
#include "print/layout/print_subject.h"
#include "view/kestrun_scroll_view.h"
#include "view/view_commands.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QLine>
#include <QPainterPath>
#include <QPixmap>

#include <optional>
#include <vector>

class QMenu;
class QMouseEvent;

namespace pigmenta {

class RegionSelector;

class CTessel20View : public CKestrunScrollView {
    Q_OBJECT

public:
    // The document must outlive the view.
    explicit CTessel20View(CTessel20Doc& doc, QWidget* parent = nullptr);
    ~CTessel20View() override;

    CTessel20Doc& document() const { return mDoc; }

    // --- commands (ids of pigmenta::cmd and the view's own) ---------------------
    // Zoom, print and preview commands; false for every other id.
    bool onCommand(int id);
    // Enabled state of exactly the ids onCommand carries out, nullopt for others.
    std::optional<CommandState> updateCommand(int id) const;

    // --- document notifications ---------------------------------------------------
    // The shown image, its size or the stage changed: new content size at the
    // current zoom, caches dropped, everything repainted.
    void documentChanged();
    // Pixels of the shown image changed inside `imageRect` (image coordinates,
    // y counted upwards from the bottom row); repaints that part only.
    void imageRectChanged(const QRect& imageRect);

    // --- zoom ------------------------------------------------------------------------
    void fitToWindow();
    // Fits again at every resize during the next `ms` milliseconds, until the
    // user picks a zoom: a window manager maximises a new window only after
    // it is shown, so a fit made at start-up would be for the wrong size.
    void keepFitWhileSettling(int ms);
    // Refused with the information beep when the doubled content would pass
    // 31999 pixels on either axis.
    void zoomIn();
    void zoomOut();
    void actualSize();
    int zoomNumerator() const { return mZoom.numerator; }
    int zoomDenominator() const { return mZoom.denominator; }
    ZoomRatio zoom() const { return mZoom; }

    // --- coordinates (see zoom_math.h) ---------------------------------------------------
    QPoint imageToWindow(QPoint image) const;
    QPoint windowToImage(QPoint window) const;
    // The image pixel under a window pixel: what tools pick and paint at.
    QPoint windowPixelToImage(QPoint window) const;
    QRect imageToWindow(const QRect& image) const;
    QRect windowToImage(const QRect& window) const;
    // The picture's rectangle in window coordinates (empty without a picture).
    QRect pictureWindowRect() const;

    // --- printing ------------------------------------------------------------------------
    int printSubject() const { return mPrintSubject; }
    QMenu* whatPrintMenu() const { return mWhatPrint; }
    QMenu* whatViewMenu() const { return mWhatView; }

    // --- appearance ----------------------------------------------------------------------
    // Graphical interface: the background is the tile, tiled so that it moves
    // with the picture; standard interface: the palette's button colour.
    void setGraphicalInterface(bool graphical);
    bool graphicalInterface() const { return mGraphical; }
    void setBackgroundTile(const QPixmap& tile);
    // Per-channel tables the shown picture is drawn through while a tone
    // dialog previews (null: none). The table must stay alive while set; set
    // it again after changing its contents.
    void setPreviewTable(const PreviewTable* table);

    // True between a left button press on the view and its release.
    bool isDragging() const { return mDragging; }

    // --- selection gestures ------------------------------------------------------------
    // While the "Select Region" window is open, mouse events the document's
    // tools leave go to its selector (null: none). The selector must outlive
    // its use here.
    void setRegionSelector(RegionSelector* selector);
    RegionSelector* regionSelector() const { return mSelector; }

signals:
    void printRequested(int subject, bool preview);
    void zoomChanged();

protected:
    // Every mouse event goes here first with the window point in
    // event.position(); true when the document's current tool consumed it.
    virtual bool mouseToDocument(QMouseEvent& event);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Ctrl+wheel zooms about the point under the mouse; the plain wheel scrolls.
    void wheelEvent(QWheelEvent* event) override;
    // Escape drops the drag, selection gesture or waiting text in progress.
    void keyPressEvent(QKeyEvent* event) override;
    bool zoomStepAbout(bool in, QPoint anchor);
    void resizeEvent(QResizeEvent* event) override;

private:
    QSize imageSize() const;
    // The shown image wrapped for painting (no copy); null without a picture.
    // Not kept beyond a paint, so the document's next write does not have to
    // copy the whole buffer.
    QImage currentSource() const;
    // Keeps the scroll position in image pixels before a zoom.
    void savePosition();
    void applyZoom();
    void popupMenu(QMenu* menu);
    void refreshMenu(QMenu* menu);
    void requestPrint(int subject, bool preview);

    void paintEmptyHint(QPainter& painter);
    void paintBackground(QPainter& painter, const QRegion& region);
    void paintPicture(QPainter& painter, const QImage& source, const QRect& windowRect);
    void paintSelection(QPainter& painter, const QRegion& region);
    const QImage& reducedImage(const QImage& source);
    void dropCaches();

    // Mouse events the tools left, to the region selector; true when taken.
    bool mouseToSelector(QMouseEvent& event);
    // After every mouse event: repaint where the rubber outline was and is,
    // and choose the cursor.
    void afterMouse();
    void updateCursor();
    // The rubber outlines of a tool drag or a selection gesture, in window
    // coordinates, as a painter path; empty when none.
    QPainterPath rubberPath() const;
    void paintRubber(QPainter& painter);
    void paintTextPreview(QPainter& painter, const WA& mask, const Rect& rect);

    CTessel20Doc& mDoc;
    ZoomRatio mZoom;
    QPoint mSavedPosition; // image pixels, kept across a zoom
    int mPrintSubject = PRINT_INITIAL;
    QMenu* mWhatPrint = nullptr;
    QMenu* mWhatView = nullptr;

    bool mGraphical = false;
    QPixmap mTile;
    const PreviewTable* mPreview = nullptr;
    bool mDragging = false;
    RegionSelector* mSelector = nullptr;
    QRect mRubberShown;     // window area of the rubber outline painted last
    QDeadlineTimer mSettle; // see keepFitWhileSettling; expired by default
    int mWheelZoom = 0; // eighths of a degree of Ctrl+wheel not yet turned into zoom steps

    // The picture reduced to the content size, when zoomed out; null when
    // stale. Keyed by the zoom and the pixel buffer it was made from, so a
    // stage switch or a copy-on-write detach rebuilds it even unannounced;
    // writes in place must be announced (imageRectChanged).
    QImage mReduced;
    ZoomRatio mReducedZoom{0, 0};
    const uchar* mReducedBits = nullptr;
    // Selection outline in content pixels, built once per selection and zoom
    // (building it rasterizes the selection over the whole picture).
    struct OutlineKey {
        const Fragment* fragment = nullptr;
        int type = -1;
        bool inverted = false;
        Rect bound; // only for shapes whose bound costs O(1)
        ZoomRatio zoom{0, 0};
        QSize image;
        friend bool operator==(const OutlineKey&, const OutlineKey&) = default;
    };
    OutlineKey outlineKey() const;
    const std::vector<QLine>& outline();
    std::vector<QLine> mOutline;
    std::optional<OutlineKey> mOutlineKey;
};

} // namespace pigmenta
