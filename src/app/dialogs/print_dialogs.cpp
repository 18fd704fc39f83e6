/*
 * Builds the two printing dialogs and the one-call wrappers that run them. HowToPrintDialog offers
 * 1 ... kMaxPagesPerSide pages per side in a combo box whose index is the count minus one, and
 * passes its Printer button on to a caller-supplied function. PrintRangeDialog chooses all n × n
 * pages or one page by row and column, showing the row and column fields only while "One page" is
 * checked. Each wrapper runs its dialog modally and reads the result only after OK, returning
 * nothing on Cancel.
 */
#include "app/dialogs/print_dialogs.h"

#include "app/dialogs/dialog_parts.h"
#include "doc/strings.h"
#include "print/layout/page_layout.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace pigmenta::dialogs {

HowToPrintDialog::HowToPrintDialog(int pagesPerSide, std::function<void(QWidget*)> choosePrinter,
                                   QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("How to print"));
    mPages = new QComboBox(this);
    mPages->setObjectName(QStringLiteral("pages"));
    for (int n = 1; n <= kMaxPagesPerSide; ++n)
        mPages->addItem(pagesText(n));
    // Item i holds i + 1 pages, so a valid count selects index count - 1: 4 opens on index 3,
    // while 0 or a count above kMaxPagesPerSide falls back to index 0, "1 page".
    mPages->setCurrentIndex(pagesPerSide >= 1 && pagesPerSide <= kMaxPagesPerSide ? pagesPerSide - 1
                                                                                  : 0);

    auto* label = new QLabel(QStringLiteral("Number of pages:"), this);
    label->setBuddy(mPages);
    auto* printer = new QPushButton(QStringLiteral("&Printer..."), this);
    printer->setObjectName(QStringLiteral("printer"));
    // Not auto-default, so having focus does not make it the default button, and Enter stays with
    // the dialog's default button.
    printer->setAutoDefault(false);
    // The function is captured by value and may be empty, in which case the button does nothing;
    // the dialog itself is handed to it as the widget argument.
    connect(printer, &QPushButton::clicked, this, [this, choosePrinter] {
        if (choosePrinter) choosePrinter(this);
    });

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(mPages, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(printer);
    printerRow->addStretch();
    layout->addLayout(printerRow);
    layout->addWidget(okCancelButtons(this));
    setMinimumWidthInChars(this, 36);
    mPages->setFocus();
}

int HowToPrintDialog::pagesPerSide() const
{
    // Inverse of the index mapping in the constructor: index 3 gives 4 pages per side.
    return mPages->currentIndex() + 1;
}

std::optional<int> howToPrint(QWidget* parent, int pagesPerSide,
                              std::function<void(QWidget*)> choosePrinter)
{
    HowToPrintDialog dialog(pagesPerSide, std::move(choosePrinter), parent);
    // Cancel, or closing the window, gives nothing.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.pagesPerSide();
}

PrintRangeDialog::PrintRangeDialog(int n, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Print range"));
    // The all-pages text is filled with n * n, the page count of an n by n grid: for n = 3 it
    // reads 9.
    const std::vector<QRadioButton*> choice = radioChoice(
        {programText(str::PrintAllPages).arg(n * n), QStringLiteral("&One page")}, this);
    mAll = choice.at(0);
    mAll->setObjectName(QStringLiteral("allPages"));
    mOne = choice.at(1);
    mOne->setObjectName(QStringLiteral("onePage"));
    mAll->setChecked(true);

    const auto spin = [this, n](const char* name) {
        auto* s = new QSpinBox(this);
        s->setObjectName(QLatin1String(name));
        // Rows and columns count from 1 up to n, matching PageChoice's defaults.
        s->setRange(1, n);
        s->setValue(1);
        return s;
    };
    mRow = spin("row");
    mColumn = spin("column");
    mRowLabel = new QLabel(QStringLiteral("&Row:"), this);
    mRowLabel->setBuddy(mRow);
    mColumnLabel = new QLabel(QStringLiteral("&Column:"), this);
    mColumnLabel->setBuddy(mColumn);

    auto* place = new QHBoxLayout;
    // Indents the row and column line by three average character widths so it sits beneath the
    // radio buttons.
    place->setContentsMargins(fontMetrics().averageCharWidth() * 3, 0, 0, 0);
    place->addWidget(mRowLabel);
    place->addWidget(mRow);
    place->addSpacing(fontMetrics().averageCharWidth() * 2);
    place->addWidget(mColumnLabel);
    place->addWidget(mColumn);
    place->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mAll);
    layout->addWidget(mOne);
    layout->addLayout(place);
    layout->addWidget(okCancelButtons(this));
    setMinimumWidthInChars(this, 32);

    // Both buttons are connected; switching toggles both, so one click may call updateVisibility
    // twice with the same result.
    connect(mOne, &QRadioButton::toggled, this, &PrintRangeDialog::updateVisibility);
    connect(mAll, &QRadioButton::toggled, this, &PrintRangeDialog::updateVisibility);
    // Applies the starting state: "All pages" is checked, so the row and column fields start
    // hidden.
    updateVisibility();
}

void PrintRangeDialog::updateVisibility()
{
    const bool one = mOne->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{mRowLabel, mRow, mColumnLabel, mColumn})
        w->setVisible(one);
}

PageChoice PrintRangeDialog::choice() const
{
    PageChoice c;
    // Row and column stay 1 unless one page is chosen, so an all-pages choice always compares
    // equal to a default PageChoice.
    c.onePage = mOne->isChecked();
    if (c.onePage) {
        c.row = mRow->value();
        c.column = mColumn->value();
    }
    return c;
}

std::optional<PageChoice> printRange(QWidget* parent, int n)
{
    PrintRangeDialog dialog(n, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.choice();
}

} // namespace pigmenta::dialogs
