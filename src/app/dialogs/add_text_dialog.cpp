/*
 * Collects the text and font to place on the pattern and turns that choice into a two-level mask.
 * addText runs the modal AddTextDialog, whose edit field previews the font held in mFont, and
 * returns the choice only when the dialog is accepted. renderTextMask draws a choice white on
 * black into a greyscale image, then thresholds it into a grey WA mask with its rows flipped.
 */
#include "app/dialogs/add_text_dialog.h"

#include "app/dialogs/dialog_parts.h"

#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

namespace pigmenta::dialogs {

QFont fontOf(const TextChoice& choice)
{
    QFont font(QString::fromStdString(choice.fontFamily));
    // Sizes below 1 point become 1, so a zero or negative stored size still yields a usable font.
    font.setPointSize(std::max(1, choice.pointSize));
    return font;
}

AddTextDialog::AddTextDialog(const TextChoice& start, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Add text"));
    mText = new QLineEdit(QString::fromStdString(start.text), this);
    mText->setObjectName(QStringLiteral("text"));
    auto* fontButton = new QPushButton(QStringLiteral("Select &Font"), this);
    fontButton->setObjectName(QStringLiteral("selectFont"));
    connect(fontButton, &QPushButton::clicked, this, &AddTextDialog::chooseFont);
    auto* row = new QHBoxLayout;
    row->addWidget(mText, 1);
    row->addWidget(fontButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(okCancelButtons(this));
    setMinimumWidthInChars(this, 40);
    // Sets the preview font before selecting all, so the user's first keystroke replaces the
    // starting text.
    setTextFont(fontOf(start));
    mText->selectAll();
    mText->setFocus();
}

void AddTextDialog::setTextFont(const QFont& font)
{
    mFont = font;
    mText->setFont(font);
}

void AddTextDialog::chooseFont()
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, mFont, this, QStringLiteral("Select Font"));
    // Cancelling the font dialog keeps the previous font.
    if (ok) setTextFont(font);
}

TextChoice AddTextDialog::choice() const
{
    // QFont reports -1 points for a font sized in pixels, and max raises that to 1.
    return TextChoice{mText->text().toStdString(), mFont.family().toStdString(),
                      std::max(1, mFont.pointSize())};
}

std::optional<TextChoice> addText(QWidget* parent, const TextChoice& start)
{
    AddTextDialog dialog(start, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.choice();
}

WA renderTextMask(const TextChoice& choice)
{
    const QString text = QString::fromStdString(choice.text);
    const QFont font = fontOf(choice);
    const QFontMetrics metrics(font);
    // The width includes the advance of a trailing blank plus 1 pixel of margin on each side. The
    // height also gets 1 pixel of margin on each side.
    const int w = metrics.horizontalAdvance(text + QLatin1Char(' ')) + 2;
    const int h = metrics.height() + 2;
    QImage image(w, h, QImage::Format_Grayscale8);
    // The zero background ensures that only drawn pixels can pass the threshold below.
    image.fill(0);
    {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(1, 1 + metrics.ascent(), text);
    }
    WA mask = WA::create(WA_GREY, w, h);
    // A mask that could not be created is returned as it is, null.
    if (mask.isNull()) return mask;
    // Image rows count upwards: the text's top line is the mask's last row.
    for (int j = 0; j < h; ++j) {
        // With j = 0, the image's top scan line goes to row h - 1.
        uint8_t* dst = mask.rowWrite(h - 1 - j);
        const uchar* src = image.constScanLine(j);
        // Anti-aliased pixels at 128 or more become 255, and darker ones become 0, so the mask
        // holds only two values.
        for (int i = 0; i < w; ++i)
            dst[i] = src[i] >= 128 ? 255 : 0;
    }
    return mask;
}

} // namespace pigmenta::dialogs
