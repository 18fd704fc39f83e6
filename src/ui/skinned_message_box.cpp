#include "ui/skinned_message_box.h"

#include "ui/skin_art.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include <algorithm>

namespace pigmenta {

namespace {

// The page's drawn frame and its corner dots reach 19 px in from the edge
// (skin_textures.cpp); everything inside starts clear of them.
constexpr int kMargin = 22;
constexpr int kIconSide = 32;
constexpr int kIconGap = 12;
constexpr int kMaxTextWidth = 420; // wider texts wrap
constexpr int kMinButtonWidth = 88;
constexpr int kColumnPadding = 12;

QString buttonText(int id)
{
    switch (id) {
    case CSkinMessageBox::IdOk: return QStringLiteral("OK");
    case CSkinMessageBox::IdCancel: return QStringLiteral("Cancel");
    case CSkinMessageBox::IdYes: return QStringLiteral("&Yes");
    case CSkinMessageBox::IdNo: return QStringLiteral("&No");
    default: return {};
    }
}

} // namespace

std::vector<int> CSkinMessageBox::buttonsForStyle(unsigned style)
{
    switch (style & 0x0Fu) {
    case 0: return {IdOk};
    case 1: return {IdOk, IdCancel};
    case 3: return {IdYes, IdNo, IdCancel};
    case 4: return {IdYes, IdNo};
    default: return {IdOk}; // a box without buttons could not be answered
    }
}

CSkinMessageBox::Icon CSkinMessageBox::iconForStyle(unsigned style)
{
    switch (style & 0xF0u) {
    case 0x00: return Icon::Information;
    case 0x10: return Icon::Exclamation;
    case 0x30: return Icon::Stop;
    default: return Icon::None;
    }
}

CSkinMessageBox::CSkinMessageBox(QWidget* parent, const QString& text, unsigned style)
    : QDialog(parent), mIcon(iconForStyle(style)), mText(new QLabel(text, this))
{
    setWindowTitle(QGuiApplication::applicationDisplayName());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    mText->setTextFormat(Qt::PlainText);
    mText->setWordWrap(true);
    mText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    mText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    mText->setFocusPolicy(Qt::NoFocus);
    if (mIcon != Icon::None) {
        const skin::Alert alert = mIcon == Icon::Information ? skin::Alert::Information
                                  : mIcon == Icon::Exclamation ? skin::Alert::Exclamation
                                                               : skin::Alert::Stop;
        mIconLabel = new QLabel(this);
        mIconLabel->setObjectName(QStringLiteral("icon"));
        mIconLabel->setPixmap(skin::alertIcon(alert, kIconSide));
    }
    for (int id : buttonsForStyle(style)) {
        auto* b = new CDlgButton(buttonText(id), this);
        b->setObjectName(QStringLiteral("button%1").arg(id));
        b->setAutoDefault(true);
        connect(b, &QAbstractButton::clicked, this, [this, id] { done(id); });
        mButtons.push_back(b);
        mIds.push_back(id);
    }
    mText->setAccessibleDescription(text);
    layoutContents();
}

int CSkinMessageBox::run(QWidget* parent, const QString& text, unsigned style)
{
    // On the heap and watched: a parent destroyed while the box is open
    // takes the box with it.
    QPointer<CSkinMessageBox> box = new CSkinMessageBox(parent, text, style);
    const int fallback = box->escapeAnswer() ? box->escapeAnswer() : box->mIds.front();
    const int answer = box->exec();
    delete box.data();
    return answer != 0 ? answer : fallback;
}

std::vector<int> CSkinMessageBox::buttonIds() const
{
    return mIds;
}

CDlgButton* CSkinMessageBox::button(int id) const
{
    const auto it = std::find(mIds.begin(), mIds.end(), id);
    return it == mIds.end() ? nullptr : mButtons[std::size_t(it - mIds.begin())];
}

QString CSkinMessageBox::text() const
{
    return mText->text();
}

void CSkinMessageBox::layoutContents()
{
    // Text measured at most kMaxTextWidth wide, the icon beside it; the
    // buttons below in equal columns, each centred in its own.
    const QFontMetrics fm(mText->font());
    const QRect textBox = fm.boundingRect(QRect(0, 0, kMaxTextWidth, 100000),
                                          Qt::TextWordWrap | Qt::AlignLeft, mText->text());
    const int textLeft = kMargin + (mIconLabel ? kIconSide + kIconGap : 0);
    const int bodyHeight = std::max(textBox.height(), mIconLabel ? kIconSide : 0);

    int buttonWidth = kMinButtonWidth;
    for (const CDlgButton* b : mButtons) buttonWidth = std::max(buttonWidth, b->sizeHint().width());
    const int buttonHeight = mButtons.front()->sizeHint().height();
    const int columns = int(mButtons.size());

    // Two characters more than the measured text: the page's drawn frame
    // runs inside the margin, and the text must not touch it.
    const int width = std::max(textLeft + textBox.width() + 2 * fm.averageCharWidth() + kMargin,
                               columns * (buttonWidth + kColumnPadding) + 2 * kMargin);
    const int buttonsTop = kMargin + bodyHeight + kMargin;
    const int height = buttonsTop + buttonHeight + kMargin;

    if (mIconLabel) mIconLabel->setGeometry(kMargin, kMargin, kIconSide, kIconSide);
    mText->setGeometry(textLeft, kMargin, width - textLeft - kMargin, bodyHeight);
    const int column = (width - 2 * kMargin) / columns;
    for (int i = 0; i < columns; ++i)
        mButtons[std::size_t(i)]->setGeometry(kMargin + i * column + (column - buttonWidth) / 2,
                                              buttonsTop, buttonWidth, buttonHeight);
    setFixedSize(width, height);
}

int CSkinMessageBox::escapeAnswer() const
{
    if (std::find(mIds.begin(), mIds.end(), int(IdCancel)) != mIds.end()) return IdCancel;
    return mIds.size() == 1 ? mIds.front() : 0;
}

void CSkinMessageBox::reject()
{
    // Escape and the window's close button: Cancel, or the only button;
    // a Yes/No question has to be answered.
    if (const int answer = escapeAnswer()) done(answer);
}

void CSkinMessageBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    QRect around;
    if (QWidget* p = parentWidget())
        around = p->window()->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        around = screen->availableGeometry();
    if (around.isValid()) move(around.center() - QPoint(width() / 2, height() / 2));
    mButtons.front()->setFocus(Qt::OtherFocusReason);
}

void CSkinMessageBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    CPgHelpPage::paintTiles(p, rect());
}

} // namespace pigmenta
