/*
 * Builds the Select Region palette and keeps its controls and the window's RegionSelector in step.
 * showParams copies the selector's parameters into the controls, and every click, value change or
 * toggle calls takeParams to copy them back. open places and shows the window and installs the
 * selector on the view; closing or destroying the window removes it again. The caller's two
 * position integers are updated on every move while shown and on close, so they hold the last
 * place the window stood.
 */
#include "app/select_region_window.h"

#include "view/tessel20_view.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMoveEvent>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace pigmenta {

namespace {

// One toggle button: id becomes its id in the button group, which checkedId later hands to the
// selector parameters.
struct ButtonText {
    int id;
    const char* text;
    const char* tip;
};

// The order here is the left-to-right order of the buttons in their grid row.
constexpr ButtonText kShapes[] = {
    {SELECT_RECTANGLE, "Rectangle", "Drag a rectangle"},
    {SELECT_ELLIPSE, "Ellipse", "Drag an ellipse"},
    {SELECT_POLYGON, "Polygon", "Click the corners; double-click to finish"},
    {SELECT_FREEHAND, "Freehand", "Draw the outline with the button held"},
    {SELECT_MOVE, "Move", "Drag the selection to another place"},
};

constexpr ButtonText kOperations[] = {
    {SELECT_NEW, "New", "A new selection replaces the old one"},
    {SELECT_ADD, "Add", "Add to the selection"},
    {SELECT_SUBTRACT, "Subtract", "Take away from the selection"},
};

// Adds one checkable button per item in successive columns of the given grid row and joins them in
// an exclusive group, so at most one is checked; each object name is the lower-cased text, e.g.
// "Rectangle" gives "rectangle". The auto parameter lets either table be passed as an array.
QButtonGroup* buttonRow(QWidget* parent, QGridLayout* grid, int row, const auto& items)
{
    auto* group = new QButtonGroup(parent);
    group->setExclusive(true);
    int column = 0;
    for (const ButtonText& item : items) {
        auto* b = new QToolButton(parent);
        b->setText(QString::fromUtf8(item.text));
        b->setToolTip(QString::fromUtf8(item.tip));
        b->setCheckable(true);
        b->setObjectName(QString::fromUtf8(item.text).toLower());
        b->setAutoRaise(true);
        grid->addWidget(b, row, column++);
        group->addButton(b, item.id);
    }
    return group;
}

// A spin box from 0 to max; its value starts at 0, the minimum.
QSpinBox* spin(QWidget* parent, int max)
{
    auto* s = new QSpinBox(parent);
    s->setRange(0, max);
    return s;
}

} // namespace

// The selector is built for the view's document; mPosX and mPosY alias the caller's integers
// rather than copying them.
CSelectRegionWindow::CSelectRegionWindow(CTessel20View& view, int& posX, int& posY, QWidget* parent)
    : QWidget(parent, Qt::Tool), mView(&view), mPosX(posX), mPosY(posY), mSelector(view.document())
{
    setWindowTitle(QStringLiteral("Select Region"));
    auto* buttons = new QGridLayout;
    buttons->setSpacing(2);
    mShapes = buttonRow(this, buttons, 0, kShapes);
    mOperations = buttonRow(this, buttons, 1, kOperations);

    mTolerance = spin(this, 255);
    mSizeX = spin(this, 999);
    mSizeY = spin(this, 999);
    mFixedSize = new QCheckBox(QStringLiteral("&Size"), this);
    mSquare = new QCheckBox(QStringLiteral("S&quare"), this);
    mTolerance->setObjectName(QStringLiteral("tolerance"));
    mSizeX->setObjectName(QStringLiteral("sizeX"));
    mSizeY->setObjectName(QStringLiteral("sizeY"));
    mFixedSize->setObjectName(QStringLiteral("fixedSize"));
    mSquare->setObjectName(QStringLiteral("square"));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("&Tolerance : "), mTolerance);
    fields->addRow(QStringLiteral("&X : "), mSizeX);
    fields->addRow(QStringLiteral("&Y : "), mSizeY);
    auto* checks = new QHBoxLayout;
    checks->addWidget(mFixedSize);
    checks->addWidget(mSquare);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(fields);
    layout->addLayout(checks);

    // Runs before the signals are connected; otherwise each setValue would call takeParams and
    // write half-updated controls back, e.g. setting the tolerance would store sizeX as 0 before
    // it was shown.
    showParams();
    connect(mShapes, &QButtonGroup::idClicked, this, [this] {
        // A new shape abandons any gesture the selector has under way before the parameters
        // change.
        mSelector.cancel();
        takeParams();
    });
    connect(mOperations, &QButtonGroup::idClicked, this, &CSelectRegionWindow::takeParams);
    for (QSpinBox* s : {mTolerance, mSizeX, mSizeY})
        connect(s, &QSpinBox::valueChanged, this, &CSelectRegionWindow::takeParams);
    for (QCheckBox* c : {mFixedSize, mSquare})
        connect(c, &QCheckBox::toggled, this, &CSelectRegionWindow::takeParams);
}

CSelectRegionWindow::~CSelectRegionWindow()
{
    // Clears the view's selector only if it is still this window's, so a selector installed by
    // someone else is left alone.
    if (mView && mView->regionSelector() == &mSelector) mView->setRegionSelector(nullptr);
}

void CSelectRegionWindow::showParams()
{
    const CSelectParams p = mSelector.params();
    // button() is null for an id outside the group, so an unknown shape or operation leaves that
    // row as it is.
    if (QAbstractButton* b = mShapes->button(p.shape)) b->setChecked(true);
    if (QAbstractButton* b = mOperations->button(p.operation)) b->setChecked(true);
    mTolerance->setValue(p.tolerance);
    mSizeX->setValue(p.sizeX);
    mSizeY->setValue(p.sizeY);
    mFixedSize->setChecked(p.fixedSize);
    mSquare->setChecked(p.square);
}

void CSelectRegionWindow::takeParams()
{
    // params() is taken by reference here, so the fields are written straight into the selector.
    CSelectParams& p = mSelector.params();
    // checkedId() is -1 while no button is checked; the rectangle shape and the new operation are
    // used then.
    p.shape = mShapes->checkedId() < 0 ? SELECT_RECTANGLE : mShapes->checkedId();
    p.operation = mOperations->checkedId() < 0 ? SELECT_NEW : mOperations->checkedId();
    p.tolerance = mTolerance->value();
    p.sizeX = mSizeX->value();
    p.sizeY = mSizeY->value();
    p.fixedSize = mFixedSize->isChecked();
    p.square = mSquare->isChecked();
}

void CSelectRegionWindow::open()
{
    const QPoint stored(mPosX, mPosY);
    // screenAt is null when no screen contains the stored point; the window is then centred on its
    // parent, and without a parent it keeps its current place.
    if (QGuiApplication::screenAt(stored))
        move(stored);
    else if (QWidget* p = parentWidget())
        move(p->geometry().center() - rect().center());
    show();
    raise();
    // The view passes gestures to the selector only once the window is showing.
    if (mView) mView->setRegionSelector(&mSelector);
}

void CSelectRegionWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (!isVisible()) return; // placing it before it shows
    mPosX = pos().x();
    mPosY = pos().y();
}

void CSelectRegionWindow::closeEvent(QCloseEvent* event)
{
    // The position is taken once more on close, and the view drops the selector so a closed window
    // gets no gestures.
    mPosX = pos().x();
    mPosY = pos().y();
    if (mView) mView->setRegionSelector(nullptr);
    QWidget::closeEvent(event);
}

} // namespace pigmenta
