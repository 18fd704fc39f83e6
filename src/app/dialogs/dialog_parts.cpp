#include "app/dialogs/dialog_parts.h"

#include "doc/strings.h"
#include "ui/skinned_buttons.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>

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
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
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

QCheckBox* checkBox(const QString& text, QWidget* parent)
{
    if (gSkinnedButtons) return new CDlgCheckBtn(0, text, parent);
    return new QCheckBox(text, parent);
}

std::vector<QRadioButton*> radioChoice(const QStringList& texts, QWidget* parent)
{
    std::vector<QRadioButton*> buttons;
    if (!gSkinnedButtons) {
        for (const QString& text : texts)
            buttons.push_back(new QRadioButton(text, parent));
    } else {
        // The skinned buttons only report a click; the choice decides.
        std::vector<CDlgRadioBtn*> skinned;
        for (int i = 0; i < texts.size(); ++i)
            skinned.push_back(new CDlgRadioBtn(i, texts.at(i), parent));
        for (CDlgRadioBtn* button : skinned) {
            QObject::connect(button, &CDlgRadioBtn::command, parent, [skinned](int picked) {
                for (CDlgRadioBtn* b : skinned)
                    b->setCheck(b->controlId() == picked ? 1 : 0);
            });
        }
        buttons.assign(skinned.begin(), skinned.end());
    }
    if (!buttons.empty()) buttons.front()->setChecked(true);
    return buttons;
}

QString programText(int id)
{
    return QString::fromUtf8(LoadString(id));
}

void setMinimumWidthInChars(QWidget* widget, int chars)
{
    widget->setMinimumWidth(widget->fontMetrics().averageCharWidth() * chars);
}

} // namespace pigmenta::dialogs
