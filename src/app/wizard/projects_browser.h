#pragma once
// "Projects Browser": the recent projects (WIZARD/LAST0 ...) with name,
// path, creation and modification times, and a preview of the selected one.
// Opening the browser prunes projects whose files are gone and writes the
// list back. Previews are read on a pool thread, so a slow or broken file
// never holds up the list; only the latest selection's preview is shown.

#include <QDialog>
#include <QImage>

#include <functional>

class QCheckBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace pigmenta {

class Settings;

class ProjectsBrowserDialog : public QDialog {
    Q_OBJECT
public:
    // `open` opens a project and answers whether one is open now; `browse`
    // runs the open dialog in the projects folder and answers the same.
    ProjectsBrowserDialog(Settings& store, QString brandFolder,
                          std::function<bool(const QString&)> open, std::function<bool()> browse,
                          QWidget* parent);
    ~ProjectsBrowserDialog() override;

    QTreeWidget* list() const { return mList; }
    QCheckBox* previewBox() const { return mShowPreview; }
    // The preview on show (null when none) and the number of reads started.
    QImage preview() const { return mPreview; }
    bool previewPending() const { return mPending > 0; }
    // The path of each row, top to bottom.
    QStringList paths() const;

    void accept() override;

private:
    void sortBy(int column);
    void requestPreview();
    void previewRead(int generation, const QImage& image);
    void openRow(QTreeWidgetItem* item);

    QString mBrandFolder;
    std::function<bool(const QString&)> mOpen;
    std::function<bool()> mBrowse;
    QTreeWidget* mList;
    QLabel* mPreviewArea;
    QCheckBox* mShowPreview;
    QImage mPreview;
    int mGeneration = 0;
    int mPending = 0;
    int mSortColumn = -1;
    bool mSortAscending = true;
};

} // namespace pigmenta
