// The skinned page background and the group boxes drawn on it.

#include "ui/skinned_buttons.h"

#include "ui/skin_art.h"

#include <QGroupBox>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace pigmenta {

namespace {

// Outline colour of the skinned group-box frames.
const QColor kFrameColor(0x9b, 0x7b, 0x55);

// Replaces the painting of a group box: a rounded brown frame broken by the
// title, the page showing inside.
class GroupBoxSkin final : public QObject {
public:
    using QObject::QObject;

    // Handles only paint events of group boxes and returns true, so the box's own painting never
    // runs; every other event passes through unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QGroupBox*>(watched);
        if (!box || event->type() != QEvent::Paint) return false;
        QPainter p(box);
        p.setRenderHint(QPainter::Antialiasing);
        const QFontMetrics fm = box->fontMetrics();
        const QString title = box->title();
        // The title area starts 8 px in and is as wide as the title with its '&' mnemonic markers
        // removed, plus 8. It is clipped out of the frame so the border breaks behind the text.
        const QRect titleRect(8, 0, fm.horizontalAdvance(QString(title).remove(QLatin1Char('&'))) + 8,
                              fm.height());
        QRegion clip(box->rect());
        if (!title.isEmpty()) clip -= titleRect;
        p.setClipRegion(clip);
        p.setPen(QPen(kFrameColor, 1.2));
        // A translucent white fill lets the page tiles show through, slightly lightened.
        p.setBrush(QColor(255, 255, 255, 36));
        // The frame's top edge sits half a text line down, so it runs through the middle of the
        // title.
        p.drawRoundedRect(QRectF(box->rect()).adjusted(0.6, fm.height() / 2.0, -0.6, -0.6), 6, 6);
        p.setClipping(false);
        p.setPen(box->isEnabled() ? QColor(0x4a, 0x3a, 0x2c) : QColor(0x9a, 0x93, 0x88));
        p.drawText(titleRect, Qt::AlignCenter | Qt::TextShowMnemonic, title);
        return true;
    }
};

// Tile ids by row and column of the 3 x 3 grid.
constexpr int kTiles[9] = {skin::PageTopLeft,    skin::PageTop,    skin::PageTopRight,
                           skin::PageLeft,       skin::PageCentre, skin::PageRight,
                           skin::PageBottomLeft, skin::PageBottom, skin::PageBottomRight};

// Tile positions along one side: the first at the start, the last flush
// with the end (so a border is never cut off), the middle ones in between.
int tilePart(int index, int count) { return index == 0 ? 0 : index == count - 1 ? 2 : 1; }

} // namespace

CPgHelpPage::CPgHelpPage(QWidget* parent) : QWidget(parent) {}

QSize CPgHelpPage::tileSize()
{
    // Every page tile is taken to have PageTop's size; if that bitmap is missing, the size is
    // empty and tiling does nothing.
    return skin::bitmap(skin::PageTop).size();
}

QSize CPgHelpPage::roundedToTiles(const QSize& size)
{
    const QSize t = tileSize();
    if (t.isEmpty()) return size;
    // Rounds each side up to whole tiles, at least one tile. With 32-px tiles, a width of 70
    // becomes 96 and a width of 0 becomes 32.
    return {(std::max(size.width(), 1) + t.width() - 1) / t.width() * t.width(),
            (std::max(size.height(), 1) + t.height() - 1) / t.height() * t.height()};
}

void CPgHelpPage::paintTiles(QPainter& painter, const QRect& area)
{
    const QSize t = tileSize();
    if (t.isEmpty() || area.isEmpty()) return;
    // Counts round up. The last column and row are placed flush with the right and bottom edges,
    // overlapping their neighbours. A width of 70 with 32-px tiles gives columns at x 0, 32 and
    // 38.
    const int cols = (area.width() + t.width() - 1) / t.width();
    const int rows = (area.height() + t.height() - 1) / t.height();
    for (int r = 0; r < rows; ++r) {
        const int y = r == rows - 1 ? area.bottom() + 1 - t.height() : area.top() + r * t.height();
        for (int c = 0; c < cols; ++c) {
            const int x = c == cols - 1 ? area.right() + 1 - t.width() : area.left() + c * t.width();
            // The row part times 3 plus the column part indexes kTiles. A single row or column has
            // index 0, so it uses only the top or left tiles.
            const int id = kTiles[tilePart(r, rows) * 3 + tilePart(c, cols)];
            painter.drawPixmap(x, y, skin::bitmap(id));
        }
    }
}

void CPgHelpPage::showEvent(QShowEvent* event)
{
    // The children exist by the first show, so skinning is done once then, and the page grows to
    // whole tiles.
    if (!mSkinned) {
        mSkinned = true;
        skinChildren();
        resize(roundedToTiles(size()));
    }
    QWidget::showEvent(event);
}

void CPgHelpPage::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.setClipRegion(event->region());
    paintTiles(p, rect());
}

void CPgHelpPage::skinChildren()
{
    // One filter object, owned by the page, serves every skinned group box.
    auto* groupSkin = new GroupBoxSkin(this);
    int groups = 0;
    const QList<QWidget*> children = findChildren<QWidget*>();
    for (QWidget* child : children) {
        if (auto* box = qobject_cast<QGroupBox*>(child)) {
            box->setAutoFillBackground(false);
            // Every group box loses its filled background. Checkable boxes keep their own
            // painting, and only the first kMaxSkinnedGroups boxes found get the filter.
            if (groups < kMaxSkinnedGroups && !box->isCheckable()) {
                box->installEventFilter(groupSkin);
                ++groups;
            }
        } else if (qobject_cast<QLabel*>(child) || qobject_cast<QAbstractButton*>(child)) {
            // Labels and buttons are made transparent over the tiles.
            child->setAutoFillBackground(false);
        }
    }
}

} // namespace pigmenta
