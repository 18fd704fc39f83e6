#pragma once
// Pieces every small dialog of this folder is built from, so that they look
// and behave alike: OK/Cancel wired to accept/reject, texts of the string
// table, a minimum width in characters rather than pixels.

#include <QString>
#include <QStringList>

#include <vector>

class QCheckBox;
class QRadioButton;
class QDialog;
class QDialogButtonBox;
class QPushButton;
class QWidget;

namespace pigmenta::dialogs {

// The graphical interface draws OK and Cancel as its own skinned buttons;
// the standard interface uses the platform's. Set by the main frame whenever
// the interface mode is applied.
void setSkinnedButtons(bool skinned);
bool skinnedButtons();

// OK and Cancel (object name "buttons"), wired to the dialog's accept() and
// reject(). OK is the default button.
QDialogButtonBox* okCancelButtons(QDialog* dialog);
// OK only, for the information dialogs; Escape closes them too.
QDialogButtonBox* okButton(QDialog* dialog);

// An Apply button in the current interface's look, added to `buttons`.
QPushButton* addApplyButton(QDialogButtonBox* buttons);

// A push button in the current interface's look (skinned in the graphical one).
QPushButton* pushButton(const QString& text, QWidget* parent);

// A check box in the current interface's look (skinned in the graphical one).
QCheckBox* checkBox(const QString& text, QWidget* parent);

// The radio buttons of one choice, in the current interface's look, the
// first one checked. Exactly one stays checked whichever way the user picks
// (mouse, arrow keys, mnemonic).
std::vector<QRadioButton*> radioChoice(const QStringList& texts, QWidget* parent);

// A message from inside a dialog, in the current interface's look: the
// skinned message box in the graphical interface, the platform's otherwise.
void warnInDialog(QWidget* dialog, const QString& text);
// A Yes/No question from inside a dialog, in the same look; true for Yes.
bool askInDialog(QWidget* dialog, const QString& text);

// A Yes/No/Cancel question with the question icon, in the same look.
enum class Answer { Yes, No, Cancel };
Answer askYesNoCancelInDialog(QWidget* dialog, const QString& text);

// The wait cursor for the lifetime of the object (palette building, brand
// loading).
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The text of a string-table id.
QString programText(int id);

// Keeps `widget` at least `chars` average characters wide, so wrapped texts
// and narrow forms stay readable at any font size.
void setMinimumWidthInChars(QWidget* widget, int chars);

// An entry of the "Number of pages:" lists: "1 page", "2x2 (4 pages)" ...
QString pagesText(int perSide);

} // namespace pigmenta::dialogs
