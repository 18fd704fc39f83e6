/*
 * A modal dialog of four check boxes whose changes reach the application only through the
 * ApplyOptions callback. Any toggle enables Apply. apply() copies the boxes into mApplied, calls
 * the callback and disables Apply again, and accept() does the same before closing if changes are
 * pending. Turning menu or graph off while the other is off turns the other back on and, unless
 * mApplied already has it on, applies that one field at once, so the callback can run even when
 * the dialog is later cancelled.
 */
#include "app/dialogs/general_options_dialog.h"

#include "app/dialogs/dialog_parts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace pigmenta::dialogs {

GeneralOptionsDialog::GeneralOptionsDialog(const GeneralOptions& current, ApplyOptions apply,
                                           QWidget* parent)
    : QDialog(parent), mApply(std::move(apply)), mApplied(current)
{
    setWindowTitle(QStringLiteral("General options"));
    auto* layout = new QVBoxLayout(this);
    mAnimation =
        addBox(QStringLiteral("&Animation"), QStringLiteral("animation"), current.animation);
    mMenu = addBox(QStringLiteral("&Menu"), QStringLiteral("menu"), current.menu);
    mGraph = addBox(QStringLiteral("&Graphic Toolbars"), QStringLiteral("graph"), current.graph);
    mAutosave = addBox(QStringLiteral("Auto &save"), QStringLiteral("autosave"), current.autosave);
    for (QCheckBox* box : {mAnimation, mMenu, mGraph, mAutosave})
        layout->addWidget(box);
    layout->addStretch();

    QDialogButtonBox* buttons = okCancelButtons(this);
    mApplyButton = addApplyButton(buttons);
    mApplyButton->setText(QStringLiteral("Apply"));
    mApplyButton->setObjectName(QStringLiteral("apply"));
    // Stays disabled until a box toggles, since the handlers added in addBox enable it.
    mApplyButton->setEnabled(false);
    connect(mApplyButton, &QPushButton::clicked, this, &GeneralOptionsDialog::apply);
    layout->addWidget(buttons);

    // After the boxes exist: each handler may switch the other box.
    connect(mMenu, &QCheckBox::toggled, this,
            [this](bool on) { keepOneBarOn(on, mGraph, &GeneralOptions::graph); });
    connect(mGraph, &QCheckBox::toggled, this,
            [this](bool on) { keepOneBarOn(on, mMenu, &GeneralOptions::menu); });
    setMinimumWidthInChars(this, 36);
}

QCheckBox* GeneralOptionsDialog::addBox(const QString& text, const QString& name, bool checked)
{
    auto* box = checkBox(text, this);
    box->setObjectName(name);
    box->setChecked(checked);
    // Any toggle enables Apply, including a switch forced by keepOneBarOn.
    connect(box, &QCheckBox::toggled, this, [this] { mApplyButton->setEnabled(true); });
    return box;
}

void GeneralOptionsDialog::keepOneBarOn(bool on, QCheckBox* other, bool GeneralOptions::*otherField)
{
    // Only a box turned off while the other is also off acts here; for example, clearing menu
    // while graph is checked does nothing.
    if (on || other->isChecked()) return;
    // This toggle re-enters keepOneBarOn for the other box with on set to true, which returns at
    // once.
    other->setChecked(true);
    if (mApplied.*otherField) return; // the application shows it already
    // Only the forced field changes in mApplied; other pending edits stay unapplied until Apply or
    // OK.
    mApplied.*otherField = true;
    if (mApply) mApply(mApplied);
}

GeneralOptions GeneralOptionsDialog::values() const
{
    return GeneralOptions{mAnimation->isChecked(), mMenu->isChecked(), mGraph->isChecked(),
                          mAutosave->isChecked()};
}

bool GeneralOptionsDialog::applyEnabled() const
{
    return mApplyButton->isEnabled();
}

void GeneralOptionsDialog::apply()
{
    mApplied = values();
    if (mApply) mApply(mApplied);
    mApplyButton->setEnabled(false);
}

void GeneralOptionsDialog::accept()
{
    // Apply runs only if changes are pending, so an unchanged OK never calls the callback.
    if (applyEnabled()) apply();
    QDialog::accept();
}

void generalOptions(QWidget* parent, const GeneralOptions& current, ApplyOptions apply)
{
    GeneralOptionsDialog dialog(current, std::move(apply), parent);
    // The result is ignored because every change has already gone through the callback.
    dialog.exec();
}

} // namespace pigmenta::dialogs
