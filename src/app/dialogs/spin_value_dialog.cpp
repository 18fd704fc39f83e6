/*
 * A dialog with one spin box, used by two wrappers that each give a title, label and range.
 * askValue builds the dialog, runs it modally and reads the value only after OK. The result always
 * lies within minimum ... maximum, because the spin box gets that range and a clamped start.
 */
#include "app/dialogs/spin_value_dialog.h"

#include "app/dialogs/dialog_parts.h"
#include "doc/picture_edit.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace pigmenta::dialogs {

namespace {

std::optional<int> askValue(QWidget* parent, const QString& title, const QString& label,
                            int minimum, int maximum, int value)
{
    SpinValueDialog dialog(title, label, minimum, maximum, value, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.value();
}

} // namespace

SpinValueDialog::SpinValueDialog(const QString& title, const QString& label, int minimum,
                                 int maximum, int value, QWidget* parent)
    : QDialog(parent)
{
    // Checked only in debug builds; release builds pass the range to the spin box unchecked.
    Q_ASSERT(minimum <= maximum);
    setWindowTitle(title);
    mSpin = new QSpinBox(this);
    mSpin->setObjectName(QStringLiteral("value"));
    mSpin->setRange(minimum, maximum);
    // A start outside the range opens on the nearest end: 500 in a range of 0 ... 256 opens on
    // 256.
    mSpin->setValue(std::clamp(value, minimum, maximum));
    // Selected, so typing replaces the number shown.
    mSpin->selectAll();

    auto* form = new QFormLayout;
    auto* caption = new QLabel(label, this);
    caption->setBuddy(mSpin);
    form->addRow(caption, mSpin);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okCancelButtons(this));
    setMinimumWidthInChars(this, 34);
    mSpin->setFocus();
}

int SpinValueDialog::value() const
{
    return mSpin->value();
}

std::optional<int> colorCorrection(QWidget* parent, int percent)
{
    // The stored percent is clamped into kBrightnessMin ... kBrightnessMax before being shown.
    return askValue(parent, QStringLiteral("Color correction"),
                    QStringLiteral("Brightness fa&ctor:"), kBrightnessMin, kBrightnessMax, percent);
}

std::optional<int> reduceColors(QWidget* parent, int start)
{
    // The range comes from kReduceColorsMin and kReduceColorsMax; a start outside it is clamped.
    return askValue(parent, QStringLiteral("Reduce colors"), QStringLiteral("Number of &Colors:"),
                    kReduceColorsMin, kReduceColorsMax, start);
}

} // namespace pigmenta::dialogs
