#pragma once
// CSkinMessageBox: the message box of the graphical interface, on the skin's
// page background with skinned buttons.
//
// `style` is the classic bit set. Buttons (style & 0x0F): 0 OK, 1 OK and
// Cancel, 3 Yes, No and Cancel, 4 Yes and No; any other group gets OK so the
// box can always be answered. Icon (style & 0xF0): 0x00 information, 0x10
// exclamation, 0x30 stop, anything else none. The buttons share the width
// in equal columns under the text, the first has the focus; Escape answers
// Cancel where there is one, else the only button. The answer is the id of
// the button: 1 OK, 2 Cancel, 6 Yes, 7 No. Buttons carry the object names
// "button1", "button2", "button6", "button7".

#include "ui/skinned_buttons.h"

#include <QDialog>

#include <vector>

class QLabel;

namespace pigmenta {

class CSkinMessageBox : public QDialog {
    Q_OBJECT
public:
    enum Answer : int { IdOk = 1, IdCancel = 2, IdYes = 6, IdNo = 7 };
    enum class Icon { None, Information, Exclamation, Stop };

    CSkinMessageBox(QWidget* parent, const QString& text, unsigned style);

    // Shows the box modally and returns the id of the button pressed.
    static int run(QWidget* parent, const QString& text, unsigned style);

    static std::vector<int> buttonsForStyle(unsigned style);
    static Icon iconForStyle(unsigned style);

    std::vector<int> buttonIds() const;
    CDlgButton* button(int id) const;
    Icon icon() const { return mIcon; }
    QString text() const;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutContents();
    int escapeAnswer() const; // 0 when Escape does nothing

    Icon mIcon;
    QLabel* mIconLabel = nullptr;
    QLabel* mText;
    std::vector<CDlgButton*> mButtons;
    std::vector<int> mIds; // answer of each button, same order
};

} // namespace pigmenta
