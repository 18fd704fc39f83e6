#include "app/dialogs/dialog_parts.h"

#include "doc/strings.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace pigmenta::dialogs {

QDialogButtonBox* okCancelButtons(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->setObjectName(QStringLiteral("buttons"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

QDialogButtonBox* okButton(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog);
    buttons->setObjectName(QStringLiteral("buttons"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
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
