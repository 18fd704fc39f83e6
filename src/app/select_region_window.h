#pragma once
// CSelectRegionWindow: the floating "Select Region" palette. Its buttons
// choose the selection shape (rectangle, ellipse, polygon, freehand, move)
// and the operation (new, add, subtract); its fields the fixed size, the
// square constraint and the tolerance. While it is open the project view
// hands the mouse gestures its tools leave to the window's RegionSelector.
// The window remembers its screen position (settings SELECTOR, POSX/POSY,
// kept by the caller's integers) and reopens there when that point lies on a
// screen.

#include "doc/region_selector.h"
#include "view/tessel20_view.h"

#include <QPointer>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QSpinBox;

namespace pigmenta {

class CSelectRegionWindow : public QWidget {
    Q_OBJECT
public:
    // `posX` and `posY` hold the stored position and receive the new one
    // when the window closes; they must outlive the window.
    CSelectRegionWindow(CTessel20View& view, int& posX, int& posY, QWidget* parent = nullptr);
    ~CSelectRegionWindow() override;

    void open();
    RegionSelector& selector() { return mSelector; }
    // Reflects the selector's parameters in the controls.
    void showParams();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The position follows every move, so a window still open when the
    // program writes its settings is remembered too.
    void moveEvent(QMoveEvent* event) override;

private:
    void takeParams();

    // Guarded: the frame's children go in no promised order.
    QPointer<CTessel20View> mView;
    int& mPosX;
    int& mPosY;
    RegionSelector mSelector;
    QButtonGroup* mShapes;
    QButtonGroup* mOperations;
    QSpinBox* mTolerance;
    QSpinBox* mSizeX;
    QSpinBox* mSizeY;
    QCheckBox* mFixedSize;
    QCheckBox* mSquare;
};

} // namespace pigmenta
