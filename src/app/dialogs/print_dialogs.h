#pragma once
// The two small dialogs of printing: "How to print" (pages per side and the
// way to the system's printer choice) and "Print range" (all pages or the
// one at a row and column).

#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace pigmenta::dialogs {

class HowToPrintDialog : public QDialog {
    Q_OBJECT
public:
    // `pagesPerSide` 1 ... 10 (anything else opens on "1 page"); "&Printer..."
    // runs `choosePrinter`.
    HowToPrintDialog(int pagesPerSide, std::function<void(QWidget*)> choosePrinter,
                     QWidget* parent = nullptr);
    int pagesPerSide() const;

private:
    QComboBox* mPages;
};

// Pages per side after OK, nothing on Cancel.
std::optional<int> howToPrint(QWidget* parent, int pagesPerSide,
                              std::function<void(QWidget*)> choosePrinter);

struct PageChoice {
    bool onePage = false;
    int row = 1;    // from the top
    int column = 1; // from the left
    friend bool operator==(const PageChoice&, const PageChoice&) = default;
};

class PrintRangeDialog : public QDialog {
    Q_OBJECT
public:
    // n >= 2 pages per side; row and column start at 1.
    explicit PrintRangeDialog(int n, QWidget* parent = nullptr);
    PageChoice choice() const;

private:
    void updateVisibility();

    QRadioButton* mAll;
    QRadioButton* mOne;
    QLabel* mRowLabel;
    QSpinBox* mRow;
    QLabel* mColumnLabel;
    QSpinBox* mColumn;
};

// The range after OK, nothing on Cancel.
std::optional<PageChoice> printRange(QWidget* parent, int n);

} // namespace pigmenta::dialogs
