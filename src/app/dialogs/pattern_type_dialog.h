#pragma once
// "Type of pattern": which of the three user-facing pattern methods draws
// the painting pattern. The list shows them in the order numbers, patterns,
// borders only; the methods behind them are 5, 2 and 0.

#include <QDialog>

#include <optional>

class QComboBox;

namespace pigmenta::dialogs {

class PatternTypeDialog : public QDialog {
    Q_OBJECT
public:
    // Any method the list does not offer (1, 3, 4, 6 from old settings or
    // projects) opens on the first entry.
    explicit PatternTypeDialog(int method, QWidget* parent = nullptr);

    // The method of the selected entry: 5, 2 or 0.
    int method() const;

    // List position <-> pattern method.
    static int positionOfMethod(int method);
    static int methodAtPosition(int position);

private:
    QComboBox* mList;
};

std::optional<int> patternType(QWidget* parent, int method);

} // namespace pigmenta::dialogs
