/*
 * Builds the first-start dialog that offers two interface modes as a pair of radio buttons, each
 * followed by an indented, wrapped description, and reports the checked mode as
 * kGraphicalInterface or kStandardInterface. chooseInterface runs the dialog modally, turns
 * skinned buttons on while it is open and restores the earlier setting afterwards, and gives an
 * empty optional on Cancel.
 */
#include "app/dialogs/interface_dialog.h"

#include "app/dialogs/dialog_parts.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace pigmenta::dialogs {

namespace {

// Word wrap makes long texts break at the dialog's width, whose lower bound setMinimumWidthInChars
// sets, instead of widening the dialog.
QLabel* wrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// A choice's description sits under its radio button, indented to the
// button's text.
QLabel* descriptionOf(QRadioButton* choice, const QString& text)
{
    QLabel* label = wrappedLabel(text, choice->parentWidget());
    // The indent is the radio indicator's width plus the gap before the button's text, both read
    // from the button's style, so the description lines up with the text under any style.
    const int indent = choice->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                       choice->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
    label->setContentsMargins(indent, 0, 0, 0);
    return label;
}

} // namespace

InterfaceDialog::InterfaceDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Interface"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        wrappedLabel(QStringLiteral("Please select what type of interface do you prefer"), this));

    // The code below treats index 0 as graphical and index 1 as standard, the same order as the
    // texts.
    const std::vector<QRadioButton*> choices = radioChoice(
        {QStringLiteral("&Graphical interface"), QStringLiteral("&Standard Windows interface")},
        this);
    mGraphical = choices[0];
    mGraphical->setObjectName(QStringLiteral("graphical"));
    // Graphical starts checked, so accepting without touching either button gives
    // kGraphicalInterface.
    mGraphical->setChecked(true);
    layout->addWidget(mGraphical);
    layout->addWidget(descriptionOf(
        mGraphical,
        QStringLiteral("Interface with graphic toolbars and guided Start to Finish workflow.")));

    mStandard = choices[1];
    mStandard->setObjectName(QStringLiteral("standard"));
    layout->addWidget(mStandard);
    layout->addWidget(descriptionOf(
        mStandard, QStringLiteral("Standard Windows interface with standard toolbars. Choose this "
                                  "option if you are familiar with common Windows applications.")));

    // Half a line of the dialog's font separates the note from the choices.
    layout->addSpacing(fontMetrics().height() / 2);
    layout->addWidget(wrappedLabel(
        QStringLiteral("Note: You can switch interface type later using Interface-Standard "
                       "Windows command from Options menu."),
        this));
    layout->addWidget(okCancelButtons(this));
    setMinimumWidthInChars(this, 60);
    mGraphical->setFocus();
}

int InterfaceDialog::choice() const
{
    // Only mStandard is tested, so any state in which it is unchecked counts as graphical.
    return mStandard->isChecked() ? kStandardInterface : kGraphicalInterface;
}

std::optional<int> chooseInterface(QWidget* parent)
{
    // Asked before any interface is chosen: in the graphical interface's
    // look, the one offered first.
    const bool skinned = skinnedButtons();
    // The previous setting is read before exec, which blocks until the dialog closes, and restored
    // after it, so the forced look does not carry over to later dialogs.
    setSkinnedButtons(true);
    InterfaceDialog dialog(parent);
    const int result = dialog.exec();
    setSkinnedButtons(skinned);
    // Cancel, Escape and closing the window all give a result other than Accepted.
    if (result != QDialog::Accepted) return std::nullopt;
    return dialog.choice();
}

} // namespace pigmenta::dialogs
