/*
 * A floating tool window that shows the document's palette in a ColorSelector, keeps the
 * document's current colour in step with the user's choice, and remembers its own screen position.
 * The constructor builds the widgets and calls refresh(), which pushes colors() and curColor()
 * into the selector while mRefreshing is set, so choose() ignores any selectionChanged raised
 * during that update. choose() and addColor() both set curColor and curBrandColor in the document
 * parameters, write them to the document settings and emit currentColorChanged. storePosition()
 * runs on every hide and on destruction while visible, and open() reads those values back.
 */
#include "app/dialogs/colors_palette_window.h"

#include "app/dialogs/color_selector.h"
#include "app/dialogs/dialog_parts.h"
#include "app/dialogs/select_color_dialog.h"
#include "doc/tessel20_doc.h"
#include "palette/paint_brand.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace pigmenta::dialogs {

namespace {

// Settings section shared by open() and storePosition() for the POSX and POSY keys.
constexpr const char* kSection = "COLORSPAL";

// Brand position of `paint` in the palette's brand file, or -1. The brand is
// read for this one question (a few hundred lines).
int brandPositionOf(const CFlossColor& paint, const std::string& brandFile)
{
    // A brand file that fails with BrandFileError gives -1, the same as a paint that is not in it;
    // other exceptions pass on to the caller.
    try {
        const CPaintBrand brand = CPaintBrand::Load(brandFile);
        // The first match wins, so a paint listed twice yields its lower position.
        for (int i = 0; i < brand.size(); ++i)
            if (*brand.paints[size_t(i)] == paint) return i;
    } catch (const BrandFileError&) {
    }
    return -1;
}

} // namespace

ColorsPaletteWindow::ColorsPaletteWindow(CTessel20Doc& doc, Settings& store, QWidget* parent)
    : QWidget(parent, Qt::Tool), mDoc(doc), mStore(store)
{
    setObjectName(QStringLiteral("colorsPalette"));
    setWindowTitle(QStringLiteral("Colors palette"));
    mSelector = new ColorSelector(this);
    mSelector->setObjectName(QStringLiteral("selector"));
    mSelector->setDetailsView(false);
    // Eight cells a row, four rows: a full hand-made palette without scrolling.
    mSelector->setMinimumSize(8 * SwatchGridView::kCell + 4, 4 * SwatchGridView::kCell + 4);
    mAdd = pushButton(QStringLiteral("&Add..."), this);
    mAdd->setObjectName(QStringLiteral("add"));
    mLabel = new QLabel(this);
    mLabel->setObjectName(QStringLiteral("label"));
    mLabel->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mSelector, 1);
    layout->addWidget(mLabel);
    layout->addWidget(mAdd, 0, Qt::AlignLeft);
    // Any selectionChanged raised by refresh() below reaches choose() while mRefreshing is set, so
    // it changes nothing.
    connect(mSelector, &ColorSelector::selectionChanged, this, &ColorsPaletteWindow::choose);
    connect(mAdd, &QPushButton::clicked, this, &ColorsPaletteWindow::addColor);
    refresh();
}

ColorsPaletteWindow::~ColorsPaletteWindow()
{
    // A hidden window already stored its place in hideEvent, so only a window still shown at
    // destruction stores it here.
    if (isVisible()) storePosition();
}

void ColorsPaletteWindow::open()
{
    refresh();
    // Both coordinates default to 10 when nothing is stored yet.
    const QPoint stored(mStore.getInt(kSection, "POSX", 10), mStore.getInt(kSection, "POSY", 10));
    bool onScreen = false;
    // The point counts as on screen if any screen's available area contains it; for example, a
    // stored 2500,100 on a desktop that is now a single 1920-wide screen falls back to centring.
    for (const QScreen* s : QGuiApplication::screens())
        onScreen = onScreen || s->availableGeometry().contains(stored);
    // The size is settled first because the centring below uses rect().
    adjustSize();
    if (onScreen) {
        move(stored);
    } else {
        const QWidget* over = parentWidget();
        const QRect area =
            over ? over->frameGeometry() : QGuiApplication::primaryScreen()->availableGeometry();
        // Centres the window over the parent's frame, or over the primary screen when there is no
        // parent.
        move(area.center() - rect().center());
    }
    show();
    raise();
}

void ColorsPaletteWindow::refresh()
{
    // The flag spans both selector updates, so choose() does not take them for a user's choice and
    // write settings back.
    mRefreshing = true;
    mSelector->setColors(mDoc.params().colors());
    mSelector->selectPosition(mDoc.params().curColor());
    mRefreshing = false;
    showLabel();
}

void ColorsPaletteWindow::showLabel()
{
    const CTesselParams& p = mDoc.params();
    const int current = p.curColor();
    // The label is empty when curColor is -1 or past the end of the palette.
    mLabel->setText(current >= 0 && current < p.colorCount()
                        ? QString::fromStdString(p.colors()[size_t(current)].shortLabel())
                        : QString());
}

void ColorsPaletteWindow::choose(int position)
{
    // A negative position (no selection) changes nothing.
    if (mRefreshing || position < 0) return;
    CTesselParams& p = mDoc.params();
    if (position >= p.colorCount()) {
        // The palette changed under a list not yet refreshed.
        refresh();
        return;
    }
    // Reselecting the current colour writes no settings and emits nothing.
    if (position == p.curColor()) return;
    p.setCurColor(position);
    // The brand position is looked up by loading the brand file again on each change, and is -1 if
    // the paint is not found.
    p.setCurBrandColor(brandPositionOf(p.colors()[size_t(position)], p.brandFile()));
    p.writeSettings(mDoc.settings());
    showLabel();
    emit currentColorChanged();
}

void ColorsPaletteWindow::addColor()
{
    SelectColorDialog dialog(mDoc.params(), SelectColorDialog::Mode::Brand, false, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // A copy of the paint at chosenPosition in the dialog's parameters; it is changed below before
    // being appended.
    CFlossColor paint = dialog.params().colors()[size_t(dialog.chosenPosition())];
    CTesselParams& p = mDoc.params();
    int position = -1;
    // A paint already in the palette is reused: the loop stops at the first equal entry.
    for (int i = 0; i < p.colorCount() && position < 0; ++i)
        if (p.colors()[size_t(i)] == paint) position = i;
    if (position < 0) {
        // A new paint goes at the end with paletteIndex equal to its position; for example, a
        // palette of 8 gives the new paint 8. Only this branch marks the document modified.
        position = p.colorCount();
        paint.paletteIndex = position;
        p.appendColor(paint);
        mDoc.setModified();
    }
    p.setCurColor(position);
    // The brand position comes from the dialog rather than from brandPositionOf.
    p.setCurBrandColor(dialog.params().curBrandColor());
    p.writeSettings(mDoc.settings());
    // refresh() rather than showLabel(), because the palette may have grown.
    refresh();
    emit currentColorChanged();
}

void ColorsPaletteWindow::storePosition()
{
    mStore.setInt(kSection, "POSX", pos().x());
    mStore.setInt(kSection, "POSY", pos().y());
}

void ColorsPaletteWindow::closeEvent(QCloseEvent* event)
{
    // The base handler decides acceptance, and closedByUser is emitted only when the event ends up
    // accepted.
    QWidget::closeEvent(event);
    if (event->isAccepted()) emit closedByUser();
}

void ColorsPaletteWindow::hideEvent(QHideEvent* event)
{
    // Stored before the base handler on every hide, whether the window was closed or hidden by
    // code.
    storePosition();
    QWidget::hideEvent(event);
}

} // namespace pigmenta::dialogs
