// The dialog buttons: push button, check box, radio button.

#include "ui/skinned_buttons.h"

#include "ui/skin_art.h"

#include <QPainter>

#include <algorithm>

namespace pigmenta {

namespace {

constexpr int kMarkGap = 6; // pixels between a check mark and its text

// Check boxes and radio buttons: the mark at the left, vertically centred,
// the text after it; a dotted frame round the text while focused.
void paintMarkButton(QAbstractButton& button, const QPixmap& mark)
{
    QPainter p(&button);
    // Centres the mark vertically. For example, height 20 and mark height 13 give a top of 3.
    const int markTop = (button.height() - mark.height()) / 2;
    p.drawPixmap(0, markTop, mark);
    const QRect textRect = button.rect().adjusted(mark.width() + kMarkGap, 0, 0, 0);
    p.setPen(CDlgButton::textColor(button.isEnabled()));
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine,
               button.text());
    if (button.hasFocus()) {
        QRect box = p.boundingRect(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                                   button.text());
        // The focus frame grows 2 px left and right and 1 px up and down. It is clipped to the
        // rect shrunk by one at right and bottom, so the 1 px outline stays inside the widget.
        box.adjust(-2, -1, 2, 1);
        p.setPen(QPen(CDlgButton::textColor(true), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box.intersected(button.rect().adjusted(0, 0, -1, -1)));
    }
}

QSize markButtonHint(const QAbstractButton& button, int markId)
{
    const QPixmap mark = skin::bitmap(markId);
    const QFontMetrics fm = button.fontMetrics();
    // The '&' marks the mnemonic and is not drawn, so it must not count toward the width.
    const int textWidth = fm.horizontalAdvance(QString(button.text()).remove(QLatin1Char('&')));
    // The +4 and +2 leave room for the focus frame's growth in paintMarkButton.
    return {mark.width() + kMarkGap + textWidth + 4, std::max(mark.height(), fm.height()) + 2};
}

} // namespace

// --- CDlgButton ------------------------------------------------------------------

CDlgButton::CDlgButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    // Fixed vertically because paintEvent forces the bitmap's height.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QColor CDlgButton::textColor(bool enabled)
{
    return enabled ? QColor(0x2b, 0x2d, 0x42) : QColor(0x9a, 0x93, 0x88);
}

QSize CDlgButton::sizeHint() const
{
    const QPixmap bmp = skin::bitmap(skin::DlgButtonNormal);
    const int textWidth = fontMetrics().horizontalAdvance(QString(text()).remove(QLatin1Char('&')));
    // For example, text 60 px with caps of 10 needs 80. A bitmap 75 wide then gives 80; one 90
    // wide gives 90.
    return {std::max(bmp.width(), textWidth + 2 * skin::kDlgButtonCap), bmp.height()};
}

QSize CDlgButton::minimumSizeHint() const
{
    // Just the two end caps with no middle.
    return {2 * skin::kDlgButtonCap, skin::bitmap(skin::DlgButtonNormal).height()};
}

void CDlgButton::paintEvent(QPaintEvent*)
{
    const QPixmap bmp = skin::bitmap(isDown() ? skin::DlgButtonPushed : skin::DlgButtonNormal);
    const int h = bmp.height();
    if (height() != h) {
        // The bitmap decides the height; this paint is dropped and the
        // resized button paints again.
        resize(width(), h);
        update();
        return;
    }
    const int cap = skin::kDlgButtonCap;
    const int w = width();
    const int middle = bmp.width() - 2 * cap;
    QPainter p(this);
    p.drawPixmap(0, 0, bmp, 0, 0, cap, h);
    // Middle slices repeat every `middle` px and are clipped short of the right cap. For example,
    // w = 100, cap 10 and bitmap width 40 give middle 20 and copies at 10, 30, 50 and 70. With w ≤
    // 2·cap only the caps are drawn, overlapping.
    if (middle > 0 && w > 2 * cap) {
        p.save();
        p.setClipRect(cap, 0, w - 2 * cap, h);
        for (int x = cap; x < w - cap; x += middle) p.drawPixmap(x, 0, bmp, cap, 0, middle, h);
        p.restore();
    }
    p.drawPixmap(w - cap, 0, bmp, bmp.width() - cap, 0, cap, h);

    p.setPen(textColor(isEnabled()));
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, text());
    if (hasFocus()) {
        p.setPen(QPen(textColor(true), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        // The 4.5 inset puts the 1 px dotted pen on pixel centres.
        p.drawRoundedRect(QRectF(rect()).adjusted(4.5, 4.5, -4.5, -4.5), 7, 7);
    }
}

// --- CDlgCheckBtn ----------------------------------------------------------------

CDlgCheckBtn::CDlgCheckBtn(int controlId, const QString& text, QWidget* parent)
    : QCheckBox(text, parent), mControlId(controlId)
{
    // Anything that sets the checked state directly keeps the value in step.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        // Only a change of truth value rewrites mValue. After setCheck(2), the toggled(true) from
        // setChecked keeps 2 rather than turning it into 1.
        if ((mValue != 0) != on) mValue = on ? 1 : 0;
    });
    // QAbstractButton emits clicked after nextCheckState, so command sees the new state.
    connect(this, &QAbstractButton::clicked, this, [this] { emit command(mControlId); });
}

void CDlgCheckBtn::setCheck(int value)
{
    mValue = value;
    setChecked(value != 0);
    // Needed even when the checked state does not change, since painting uses mValue and 1 → 2
    // emits no toggle.
    update();
}

void CDlgCheckBtn::nextCheckState()
{
    // Any nonzero value turns off; zero turns to 1. Going through setCheck keeps mValue and the
    // checked state together.
    setCheck(mValue != 0 ? 0 : 1);
}

bool CDlgCheckBtn::hitButton(const QPoint& pos) const
{
    // The whole widget, text and gap included, takes clicks.
    return rect().contains(pos);
}

QSize CDlgCheckBtn::sizeHint() const
{
    return markButtonHint(*this, skin::CheckOff);
}

void CDlgCheckBtn::paintEvent(QPaintEvent*)
{
    // Chooses the bitmap from mValue; the toggled handler keeps it in step with isChecked().
    paintMarkButton(*this, skin::bitmap(mValue != 0 ? skin::CheckOn : skin::CheckOff));
}

// --- CDlgRadioBtn ----------------------------------------------------------------

CDlgRadioBtn::CDlgRadioBtn(int controlId, const QString& text, QWidget* parent)
    : QRadioButton(text, parent), mControlId(controlId)
{
    connect(this, &QAbstractButton::clicked, this, [this] { emit command(mControlId); });
}

void CDlgRadioBtn::setCheck(int value)
{
    if (value == 0 && isChecked() && autoExclusive()) {
        // Qt keeps the checked button of an exclusive set checked; the
        // parent's word is final here.
        setAutoExclusive(false);
        setChecked(false);
        setAutoExclusive(true);
    } else {
        // An auto-exclusive button set to checked unchecks its checked sibling, as Qt does.
        setChecked(value != 0);
    }
    update();
}

void CDlgRadioBtn::nextCheckState()
{
    // A click only notifies; the parent sets the states.
}

bool CDlgRadioBtn::hitButton(const QPoint& pos) const
{
    // As for the check box, the whole widget rect takes clicks.
    return rect().contains(pos);
}

QSize CDlgRadioBtn::sizeHint() const
{
    return markButtonHint(*this, skin::RadioOff);
}

void CDlgRadioBtn::paintEvent(QPaintEvent*)
{
    // Unlike the check box, this reads Qt's own checked state, since no separate value is kept.
    paintMarkButton(*this, skin::bitmap(isChecked() ? skin::RadioOn : skin::RadioOff));
}

} // namespace pigmenta
