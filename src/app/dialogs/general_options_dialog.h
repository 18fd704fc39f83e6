#pragma once
// "General options": the interface switches and autosave of the application
// (INTERFACE/ANIMATION, MENU, GRAPH and AUTOSAVE/AUTOSAVE).
//
// The dialog never leaves the application with neither the menu nor the
// graphic toolbars: clearing one while the other is off switches the other
// on at once, in the dialog and through the apply callback in the
// application, even if the dialog is later cancelled.

#include <QDialog>

#include <functional>

class QCheckBox;
class QPushButton;

namespace pigmenta::dialogs {

struct GeneralOptions {
    bool animation = true; // animated skinned buttons
    bool menu = true;      // menu bar of the graphical interface
    bool graph = true;     // graphic toolbars of the graphical interface
    bool autosave = false;

    bool operator==(const GeneralOptions&) const = default;
};

// Stores the values in the application and applies the interface mode.
using ApplyOptions = std::function<void(const GeneralOptions&)>;

class GeneralOptionsDialog : public QDialog {
    Q_OBJECT
public:
    GeneralOptionsDialog(const GeneralOptions& current, ApplyOptions apply,
                         QWidget* parent = nullptr);

    // The values as the check boxes show them.
    GeneralOptions values() const;
    // What the application holds now: the starting values, then those of
    // each apply and of each forced menu or toolbar switch.
    const GeneralOptions& applied() const { return mApplied; }
    bool applyEnabled() const;

    // Applies pending changes first (as "Apply" would), then closes.
    void accept() override;

private:
    QCheckBox* addBox(const QString& text, const QString& name, bool checked);
    // `cleared` was switched off: with `other` off too, `other` comes on.
    void keepOneBarOn(bool on, QCheckBox* other, bool GeneralOptions::*otherField);
    void apply();

    ApplyOptions mApply;
    GeneralOptions mApplied;
    QCheckBox* mAnimation;
    QCheckBox* mMenu;
    QCheckBox* mGraph;
    QCheckBox* mAutosave;
    QPushButton* mApplyButton;
};

// The modal dialog. Every apply (the "Apply" button, OK with changes, a
// forced menu or toolbar switch) goes through `apply`; Cancel stores nothing
// more.
void generalOptions(QWidget* parent, const GeneralOptions& current, ApplyOptions apply);

} // namespace pigmenta::dialogs
