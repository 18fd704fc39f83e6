#pragma once
// The first-start question: which of the two interface modes the user wants
// (setting INTERFACE/WININTERFACE). Start-up ends when it is cancelled.

#include <QDialog>

#include <optional>

class QRadioButton;

namespace pigmenta::dialogs {

// Values of INTERFACE/WININTERFACE the dialog chooses between.
inline constexpr int kGraphicalInterface = 0;
inline constexpr int kStandardInterface = 1;

class InterfaceDialog : public QDialog {
    Q_OBJECT
public:
    explicit InterfaceDialog(QWidget* parent = nullptr);

    // kGraphicalInterface or kStandardInterface; graphical until changed.
    int choice() const;

private:
    QRadioButton* mGraphical;
    QRadioButton* mStandard;
};

// The modal dialog; the choice on OK, nothing on Cancel.
std::optional<int> chooseInterface(QWidget* parent);

} // namespace pigmenta::dialogs
