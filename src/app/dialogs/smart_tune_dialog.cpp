/*
 * Picks one Smart Tune method from a combo box and previews each. The combo box lists
 * smartTuneMethods() in order, and the same position indexes the copied curves; each selection
 * change sends that curve, built into a table by PreviewTable::uniform, to the base class's
 * showPreview. smartTune returns the position, not the curve.
 */
#include "app/dialogs/smart_tune_dialog.h"

#include "app/dialogs/dialog_parts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace pigmenta::dialogs {

SmartTuneDialog::SmartTuneDialog(const SmartTuneCurves& curves, ShowPreview preview,
                                 QWidget* parent)
    : TonePreviewDialog(std::move(preview), parent), mCurves(curves)
{
    setWindowTitle(QStringLiteral("Smart Tune"));
    mMethod = new QComboBox(this);
    mMethod->setObjectName(QStringLiteral("method"));
    for (const SmartTuneMethod& m : smartTuneMethods())
        mMethod->addItem(programText(m.stringId));
    auto* caption = new QLabel(QStringLiteral("Method:"), this);
    caption->setBuddy(mMethod);
    auto* form = new QFormLayout;
    form->addRow(caption, mMethod);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okCancelButtons(this));
    setMinimumWidthInChars(this, 34);
    mMethod->setFocus();

    mMethod->setCurrentIndex(0);
    connect(mMethod, &QComboBox::currentIndexChanged, this, &SmartTuneDialog::methodChosen);
    // The signal is connected after the index is set, so the first preview needs this explicit
    // call.
    methodChosen(0);
}

int SmartTuneDialog::method() const
{
    return mMethod->currentIndex();
}

void SmartTuneDialog::methodChosen(int position)
{
    // Guards against -1, which QComboBox reports for no current item, and against a list longer
    // than the curves.
    if (position < 0 || position >= int(mCurves.size())) return;
    showPreview(PreviewTable::uniform(mCurves[size_t(position)]));
}

std::optional<int> smartTune(QWidget* parent, const SmartTuneCurves& curves, ShowPreview preview)
{
    SmartTuneDialog dialog(curves, std::move(preview), parent);
    // Cancel gives nothing.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.method();
}

} // namespace pigmenta::dialogs
