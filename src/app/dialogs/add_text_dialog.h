#pragma once
// "Add text": the line of text to place on the pattern and its font, chosen
// with the platform font dialog ("Select &Font"); the edit field shows the
// text in the chosen font. Also the text's mask for placing it.

#include "doc/doc_host.h"

#include <QDialog>
#include <QFont>

#include <optional>

class QLineEdit;

namespace pigmenta::dialogs {

class AddTextDialog : public QDialog {
    Q_OBJECT
public:
    explicit AddTextDialog(const TextChoice& start, QWidget* parent = nullptr);

    TextChoice choice() const;
    void setTextFont(const QFont& font);

private:
    void chooseFont();

    QLineEdit* mText;
    QFont mFont;
};

std::optional<TextChoice> addText(QWidget* parent, const TextChoice& start);

QFont fontOf(const TextChoice& choice);
// The text's mask (see DocHost::renderTextMask): the text drawn in white on
// black from (1, 1), the blank after it measured but not drawn.
WA renderTextMask(const TextChoice& choice);

} // namespace pigmenta::dialogs
