/*
 * Keeps the dialog's own copy of the preview tables and passes the view a pointer to that copy
 * through the callback, then withdraws it once on close.
 */
#include "app/dialogs/tone_preview_dialog.h"

#include <utility>

namespace pigmenta::dialogs {

TonePreviewDialog::TonePreviewDialog(ShowPreview preview, QWidget* parent)
    : QDialog(parent), mPreview(std::move(preview))
{
}

TonePreviewDialog::~TonePreviewDialog()
{
    clearPreview();
}

void TonePreviewDialog::done(int result)
{
    clearPreview();
    QDialog::done(result);
}

void TonePreviewDialog::showPreview(const PreviewTable& table)
{
    mTable = table;
    mShowing = true;
    if (mPreview) mPreview(&mTable);
}

void TonePreviewDialog::clearPreview()
{
    // The flag makes done() followed by destruction send nullptr only once.
    if (!mShowing) return;
    mShowing = false;
    if (mPreview) mPreview(nullptr);
}

} // namespace pigmenta::dialogs
