#pragma once
// The skinned controls of the graphical interface. Dialog buttons (CDlgButton,
// CDlgCheckBtn, CDlgRadioBtn) replace OK/Cancel, check boxes and radio
// buttons in its dialogs; bar buttons (CMyAnimButton, CMyButton,
// CMyToolButton) are what the skinned bars create, one per command. All are
// ordinary Qt buttons underneath: keyboard focus, Space, clicked() and the
// accessibility interface work as for any button; only the drawing and the
// hover behaviour are the skin's.

#include <QAbstractButton>
#include <QCheckBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <array>

class QTimer;

namespace pigmenta {

// Push button drawn in three slices from the skin's button bitmaps (normal,
// pushed): fixed end caps, a tiled middle. Its height is the bitmap's; a
// button given another height takes the bitmap height when first painted.
class CDlgButton : public QPushButton {
    Q_OBJECT
public:
    explicit CDlgButton(const QString& text = {}, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The text colour for the enabled and the disabled state.
    static QColor textColor(bool enabled);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Check box drawn from the skin's check bitmaps. It keeps its own state
// value: check() answers 1 for any nonzero value, setCheck() stores the value
// as given and repaints. A click toggles the state, repaints and emits
// command(controlId) after clicked().
class CDlgCheckBtn : public QCheckBox {
    Q_OBJECT
public:
    CDlgCheckBtn(int controlId, const QString& text, QWidget* parent = nullptr);

    int controlId() const { return mControlId; }
    int check() const { return mValue != 0 ? 1 : 0; }
    int checkValue() const { return mValue; }
    void setCheck(int value);

    QSize sizeHint() const override;

signals:
    void command(int controlId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override;
    bool hitButton(const QPoint& pos) const override;

private:
    int mControlId;
    int mValue = 0;
};

// Radio button drawn from the skin's radio bitmaps. A click only notifies
// (clicked(), then command(controlId)); the parent decides and sets the
// states with setCheck(). Arrow keys move between sibling radio buttons as
// usual, notifying the same way.
class CDlgRadioBtn : public QRadioButton {
    Q_OBJECT
public:
    CDlgRadioBtn(int controlId, const QString& text, QWidget* parent = nullptr);

    int controlId() const { return mControlId; }
    int check() const { return isChecked() ? 1 : 0; }
    // Sets the state; unlike setChecked(), clearing the checked button of an
    // exclusive set is allowed.
    void setCheck(int value);

    QSize sizeHint() const override;

signals:
    void command(int controlId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override;
    bool hitButton(const QPoint& pos) const override;

private:
    int mControlId;
};

// Bar button for one command: a strip of seven frames (see skin::Frame),
// drawn centred at the top, the bar showing around it. Hovering takes the
// focus and plays frames 4, 5, 6 (entering) or 6, 5, 4 (leaving), 50 ms
// each, on a timer owned by the button, so destroying the button mid-way is
// safe. A disabled button shows frame 0 and never animates.
class CMyAnimButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kAnimationStepMs = 50;

    explicit CMyAnimButton(int commandId, QWidget* parent = nullptr);

    int commandId() const { return mCommandId; }

    // The caption is the command's skin text, yellow, centred at the bottom.
    void setCaptionShown(bool shown);
    bool captionShown() const { return mCaptionShown; }
    void setCaptionFont(const QFont& font);
    QString caption() const;

    // Frames drawn from the command's icon for the frame side; a strip set
    // here replaces them (frame height = strip height / 7).
    void setFrames(const QPixmap& strip);
    QPixmap frames() const { return mFrames; }

    bool isHovered() const { return mHover; }
    bool isAnimating() const { return mStep >= 0; }
    // The frame a paint draws now.
    int currentFrame() const;

    QSize sizeHint() const override;

signals:
    void commandTriggered(int commandId);

protected:
    // The side of one frame for the current size.
    virtual int frameSide() const;
    int captionHeight() const;

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void startHover();
    void endHover();
    void animate(const std::array<int, 3>& frames);
    void stopAnimation();
    void step();
    void ensureFrames();
    void fitCaptionFont();

    int mCommandId;
    bool mHover = false;
    bool mCaptionShown = false;
    bool mCaptionFontSet = false;
    bool mFramesSet = false; // a strip given by setFrames, kept on resize
    QFont mCaptionFont;
    QPixmap mFrames;
    QTimer* mTimer;
    std::array<int, 3> mSequence{};
    int mStep = -1; // index into mSequence while animating
};

// Bar button for tool and status bars: as CMyAnimButton, but the frames fit
// the height left above the caption, and are rebuilt whenever the button is
// resized, so a bar can stretch its buttons.
class CMyToolButton : public CMyAnimButton {
    Q_OBJECT
public:
    explicit CMyToolButton(int commandId, QWidget* parent = nullptr);

protected:
    int frameSide() const override;
};

// Bar button from a single bitmap whose top-left pixel colour is
// transparent: the bar shows through every pixel of that colour. Hover
// tracking as the other bar buttons, without animation.
class CMyButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CMyButton(int commandId, QWidget* parent = nullptr);

    int commandId() const { return mCommandId; }
    // Takes the bitmap's top-left pixel colour as the transparent colour.
    void setBitmap(const QPixmap& bitmap);
    QPixmap bitmap() const { return mBitmap; }
    bool isHovered() const { return mHover; }

    QSize sizeHint() const override;

signals:
    void commandTriggered(int commandId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int mCommandId;
    bool mHover = false;
    QPixmap mBitmap; // masked
};

// Page whose background is the skin's nine page tiles: corners, edges and
// centre, each repeated in tiles of one size. When first shown it rounds its
// size up to whole tiles, draws up to ten of its group boxes in the skin's
// style and lets labels and buttons show the page through; edits and lists
// keep their own colours.
class CPgHelpPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxSkinnedGroups = 10;

    explicit CPgHelpPage(QWidget* parent = nullptr);

    static QSize tileSize();
    static QSize roundedToTiles(const QSize& size);
    // Paints the nine-tile background over `area` (also used by the skinned
    // message box).
    static void paintTiles(QPainter& painter, const QRect& area);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void skinChildren();
    bool mSkinned = false;
};

// Slider with the skin's thumb bitmap. Pressing the left button and dragging
// put the thumb under the mouse at once (no paging): sliderPressed,
// sliderMoved, actionTriggered(SliderMove) and valueChanged follow as for a
// dragged thumb, sliderReleased on release. Keys and the wheel work as for
// any QSlider.
class CSkinSlider : public QSlider {
    Q_OBJECT
public:
    explicit CSkinSlider(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);

    // The value whose thumb centre lies under `pos`.
    int valueAt(const QPoint& pos) const;
    QRect thumbRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap thumb() const;
    void moveTo(const QPoint& pos);
};

} // namespace pigmenta
