#pragma once
// CNavigatorWindow: the small floating "Navigator" window. It shows the
// whole picture of the shown stage as a thumbnail with a frame over the part
// the project view shows; dragging the frame scrolls the view. The window
// follows the view's scrolling and zooming itself (signals); whoever changes
// pixels calls refreshPicture.
//
// Its screen position lives in the settings section NAVIGATORPAL (POSX,
// POSY), read when it opens and written when it closes.

#include <QImage>
#include <QWidget>

namespace pigmenta {

class CTessel20View;
class Settings;
class WA;

// The thumbnail of `image` for a control of `client` size: the picture
// rectangle is the client shrunk to the picture's aspect ratio and centred;
// each of its pixels takes the nearest image pixel. The result has the
// client's size (outside the picture rectangle: `background`).
QImage RenderThumbnail(const WA& image, QSize client, QRect* pictureRect, QColor background);

// The visible-part frame: the view's client rectangle `client` over the
// picture's window rectangle `picture`, scaled into the thumbnail's picture
// rectangle `thumb` and clipped to it.
QRect NavigatorFrame(const QRect& client, const QRect& picture, const QRect& thumb);

class CNavigatorThumbnail : public QWidget {
    Q_OBJECT
public:
    explicit CNavigatorThumbnail(CTessel20View& view, QWidget* parent = nullptr);

    void refreshPicture();
    void refreshFrame();
    const QRect& frame() const { return mFrame; }
    const QRect& pictureRect() const { return mPicture; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CTessel20View& mView;
    QImage mPixels;
    QRect mPicture; // where the picture lies in the control
    QRect mFrame;   // the visible part, in control coordinates
    bool mDragging = false;
    QPoint mDragMouse;
    QRect mDragFrame;
};

class CNavigatorWindow : public QWidget {
    Q_OBJECT
public:
    CNavigatorWindow(CTessel20View& view, Settings& settings, QWidget* parent = nullptr);
    // A window still shown (the program ends) stores its position too.
    ~CNavigatorWindow() override;

    // Shows the window at its stored position (centred over the parent when
    // that lies off every screen).
    void open();
    void refreshPicture() { mThumbnail->refreshPicture(); }
    void refreshFrame() { mThumbnail->refreshFrame(); }
    CNavigatorThumbnail* thumbnail() const { return mThumbnail; }

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void storePosition();

    Settings& mSettings;
    CNavigatorThumbnail* mThumbnail;
};

} // namespace pigmenta
