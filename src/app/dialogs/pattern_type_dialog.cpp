/*
 * Shows three pattern methods in a combo box built from kEntries, which pairs each method number
 * with the id of its program text. positionOfMethod and methodAtPosition convert between list
 * position and method through that table. patternType runs the dialog modally and returns the
 * chosen method on OK.
 */
#include "app/dialogs/pattern_type_dialog.h"

#include "app/dialogs/dialog_parts.h"
#include "doc/strings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include <array>

namespace pigmenta::dialogs {

namespace {

struct Entry {
    int method;
    int stringId;
};

// The table's order is the list's order. Position 0, method 5, is where unknown methods open.
constexpr std::array<Entry, 3> kEntries = {{
    {5, str::AreasWithNumbers},
    {2, str::AreasWithPatterns},
    {0, str::AreasWithBordersOnly},
}};

} // namespace

PatternTypeDialog::PatternTypeDialog(int method, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Type of pattern"));
    mList = new QComboBox(this);
    mList->setObjectName(QStringLiteral("type"));
    mList->setAccessibleName(windowTitle());
    for (const Entry& e : kEntries)
        mList->addItem(programText(e.stringId));
    mList->setCurrentIndex(positionOfMethod(method));

    auto* label = new QLabel(QStringLiteral("&Type of pattern:"), this);
    label->setBuddy(mList);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(mList);
    layout->addWidget(okCancelButtons(this));
    setMinimumWidthInChars(this, 34);
    mList->setFocus();
}

int PatternTypeDialog::method() const
{
    return methodAtPosition(mList->currentIndex());
}

int PatternTypeDialog::positionOfMethod(int method)
{
    // A linear search: method 2 gives position 1, and method 3, which is not in the table, gives
    // 0.
    for (size_t i = 0; i < kEntries.size(); ++i)
        if (kEntries[i].method == method) return int(i);
    return 0;
}

int PatternTypeDialog::methodAtPosition(int position)
{
    // The assert fires only in debug builds. In release builds an out-of-range position still
    // returns the first entry's method, 5.
    Q_ASSERT(position >= 0 && position < int(kEntries.size()));
    if (position < 0 || position >= int(kEntries.size())) return kEntries[0].method;
    return kEntries[size_t(position)].method;
}

std::optional<int> patternType(QWidget* parent, int method)
{
    PatternTypeDialog dialog(method, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.method();
}

} // namespace pigmenta::dialogs
