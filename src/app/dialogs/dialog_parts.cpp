#include "app/dialogs/dialog_parts.h"

#include "doc/strings.h"
#include "ui/skinned_buttons.h"
#include "ui/skinned_message_box.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace pigmenta::dialogs {

namespace {

bool gSkinnedButtons = false;

// The graphical interface's own buttons, in the roles of the standard ones.
QDialogButtonBox* skinnedBox(QDialog* dialog, bool withCancel)
{
    auto* buttons = new QDialogButtonBox(dialog);
    buttons->setObjectName(QStringLiteral("buttons"));
    auto* ok = new CDlgButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    if (withCancel) {
        auto* cancel = new CDlgButton(QStringLiteral("Cancel"));
        cancel->setObjectName(QStringLiteral("cancel"));
        buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    }
    return buttons;
}

// OK closes the dialog only when every enabled spin box holds a value of its
// range. A spin box left below its minimum or empty would otherwise fall back
// to its last value without a word; instead the first such field is named
// with its range and keeps the focus, and the dialog stays open.
void acceptInRange(QDialog* dialog)
{
    for (QSpinBox* spin : dialog->findChildren<QSpinBox*>()) {
        if (!spin->isEnabled() || spin->hasAcceptableInput()) continue;
        warnInDialog(dialog, QStringLiteral("Please enter an integer between %1 and %2.")
                                 .arg(spin->minimum())
                                 .arg(spin->maximum()));
        spin->setFocus();
        spin->selectAll();
        return;
    }
    dialog->accept();
}

} // namespace

void setSkinnedButtons(bool skinned) { gSkinnedButtons = skinned; }
bool skinnedButtons() { return gSkinnedButtons; }

QDialogButtonBox* okCancelButtons(QDialog* dialog)
{
    QDialogButtonBox* buttons = nullptr;
    if (gSkinnedButtons) {
        buttons = skinnedBox(dialog, true);
    } else {
        buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
        buttons->setObjectName(QStringLiteral("buttons"));
        buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    }
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, [dialog] { acceptInRange(dialog); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

QDialogButtonBox* okButton(QDialog* dialog)
{
    QDialogButtonBox* buttons = nullptr;
    if (gSkinnedButtons) {
        buttons = skinnedBox(dialog, false);
    } else {
        buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog);
        buttons->setObjectName(QStringLiteral("buttons"));
        buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    }
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    return buttons;
}

QPushButton* addApplyButton(QDialogButtonBox* buttons)
{
    if (!gSkinnedButtons) return buttons->addButton(QDialogButtonBox::Apply);
    auto* apply = new CDlgButton(QStringLiteral("Apply"));
    buttons->addButton(apply, QDialogButtonBox::ApplyRole);
    return apply;
}

QPushButton* pushButton(const QString& text, QWidget* parent)
{
    if (gSkinnedButtons) return new CDlgButton(text, parent);
    return new QPushButton(text, parent);
}

QCheckBox* checkBox(const QString& text, QWidget* parent)
{
    if (gSkinnedButtons) return new CDlgCheckBtn(0, text, parent);
    return new QCheckBox(text, parent);
}

std::vector<QRadioButton*> radioChoice(const QStringList& texts, QWidget* parent)
{
    // Each choice is a group of its own, so two choices in one dialog do not
    // take each other's check mark as siblings of one parent would.
    auto* group = new QButtonGroup(parent);
    std::vector<QRadioButton*> buttons;
    if (!gSkinnedButtons) {
        for (const QString& text : texts) {
            buttons.push_back(new QRadioButton(text, parent));
            group->addButton(buttons.back());
        }
    } else {
        // The skinned buttons only report a click; the choice decides, so
        // their group is not exclusive.
        group->setExclusive(false);
        std::vector<CDlgRadioBtn*> skinned;
        for (int i = 0; i < texts.size(); ++i)
            skinned.push_back(new CDlgRadioBtn(i, texts.at(i), parent));
        for (CDlgRadioBtn* button : skinned) {
            // A click checks the clicked button; any check, by click or by
            // the dialog's code, clears the others.
            QObject::connect(button, &CDlgRadioBtn::command, parent,
                             [button](int) { button->setCheck(1); });
            QObject::connect(button, &QAbstractButton::toggled, parent, [skinned, button](bool on) {
                if (!on) return;
                for (CDlgRadioBtn* other : skinned)
                    if (other != button && other->isChecked()) other->setCheck(0);
            });
        }
        buttons.assign(skinned.begin(), skinned.end());
        for (QRadioButton* b : buttons) group->addButton(b);
    }
    if (!buttons.empty()) buttons.front()->setChecked(true);
    return buttons;
}

void warnInDialog(QWidget* dialog, const QString& text)
{
    if (gSkinnedButtons) {
        CSkinMessageBox::run(dialog, text, 0x00 | 0x10); // OK, exclamation
        return;
    }
    QMessageBox::warning(dialog, QGuiApplication::applicationDisplayName(), text);
}

bool askInDialog(QWidget* dialog, const QString& text)
{
    if (gSkinnedButtons) return CSkinMessageBox::run(dialog, text, 0x04 | 0x10) == 6; // Yes/No
    return QMessageBox::warning(dialog, QGuiApplication::applicationDisplayName(), text,
                                QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

Answer askYesNoCancelInDialog(QWidget* dialog, const QString& text)
{
    int answer = 2;
    if (gSkinnedButtons) {
        answer = CSkinMessageBox::run(dialog, text, 0x03 | 0x20); // Yes/No/Cancel, question
    } else {
        const auto b = QMessageBox::question(
            dialog, QGuiApplication::applicationDisplayName(), text,
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        answer = b == QMessageBox::Yes ? 6 : b == QMessageBox::No ? 7 : 2;
    }
    return answer == 6 ? Answer::Yes : answer == 7 ? Answer::No : Answer::Cancel;
}

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}
WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

QString programText(int id)
{
    return QString::fromUtf8(LoadString(id));
}

void setMinimumWidthInChars(QWidget* widget, int chars)
{
    widget->setMinimumWidth(widget->fontMetrics().averageCharWidth() * chars);
}

QString pagesText(int perSide)
{
    return perSide == 1 ? QStringLiteral("1 page")
                        : QStringLiteral("%1x%1 (%2 pages)").arg(perSide).arg(perSide * perSide);
}

} // namespace pigmenta::dialogs
