#pragma once
// Base of the tone dialogs that show their effect live: while the dialog is
// open the view draws the edited picture through the dialog's tables.
//
// The dialog owns the tables; the view only holds a pointer to them, so the
// preview is cleared (preview(nullptr)) when the dialog closes by OK, Cancel
// or Escape, and at the latest when it is destroyed, before the tables go.

#include "doc/doc_host.h"

#include <QDialog>

#include <functional>

namespace pigmenta::dialogs {

// Hands the view the tables to draw through, or nullptr to draw plainly;
// the view redraws at once.
using ShowPreview = std::function<void(const PreviewTable*)>;

class TonePreviewDialog : public QDialog {
    Q_OBJECT
public:
    ~TonePreviewDialog() override;

    void done(int result) override;

    // The tables the view is given (valid for the dialog's life).
    const PreviewTable& previewTable() const { return mTable; }

protected:
    TonePreviewDialog(ShowPreview preview, QWidget* parent);

    // Makes `table` the preview and redraws the view.
    void showPreview(const PreviewTable& table);

private:
    void clearPreview();

    ShowPreview mPreview;
    PreviewTable mTable;
    bool mShowing = false;
};

} // namespace pigmenta::dialogs
