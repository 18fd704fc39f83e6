/*
 * Lists the recent projects in a four-column tree, shows a preview of the current one and opens
 * the chosen project through callbacks supplied by the caller. The constructor refreshes the
 * stored recent list and fills the rows, each keeping its full path under kPathRole. Every change
 * of row or of the preview box calls requestPreview, which reads the preview on a pool thread and
 * posts the image back to the GUI thread. There previewRead shows it unless a newer request has
 * been made. A double-click, OK or Browse closes the dialog only when the matching callback
 * reports success.
 */
#include "app/wizard/projects_browser.h"

#include "app/dialogs/dialog_parts.h"
#include "app/wizard/wizard_dialogs.h"
#include "doc/project_preview.h"
#include "doc/recent_projects.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QThreadPool>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace pigmenta {

namespace {

// Side in pixels of the square preview label; the same square is the size asked of
// readProjectPreview.
constexpr int kPreviewSide = 220;

QString timeText(const QDateTime& t)
{
    // An invalid time gives an empty cell rather than text.
    return t.isValid() ? QLocale().toString(t, QStringLiteral("HH:mm:ss, MMMM dd, yyyy"))
                       : QString();
}

// The preview's bottom-up blue-green-red rows as an image.
QImage toImage(const ProjectPreview& p)
{
    // A preview without a picture or with an empty size gives a null image, which the label shows
    // as nothing.
    if (!p.hasPicture || p.rect.width <= 0 || p.rect.height <= 0) return QImage();
    const int w = p.rect.width;
    const int h = p.rect.height;
    // Each source row has 3 bytes per pixel, padded to a multiple of 4: width 5 gives 15 bytes,
    // and (15 + 3) & ~3 = 16.
    const size_t stride = (size_t(w) * 3 + 3) & ~size_t(3);
    // Too few bytes for h padded rows gives a null image instead of reading past the buffer.
    if (p.pixels.size() < stride * size_t(h)) return QImage();
    QImage image(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y) {
        // Rows are stored bottom-up, so output row y comes from source row h - 1 - y; with h = 3,
        // output row 0 reads source row 2.
        const uint8_t* in = p.pixels.data() + stride * size_t(h - 1 - y);
        uchar* out = image.scanLine(y);
        for (int x = 0; x < w; ++x) {
            // Blue, green, red bytes are reordered into the red, green, blue order of
            // Format_RGB888.
            out[3 * x] = in[3 * x + 2];
            out[3 * x + 1] = in[3 * x + 1];
            out[3 * x + 2] = in[3 * x];
        }
    }
    return image;
}

// The full path is kept on column 0 under this role, apart from the shown texts, for sorting,
// paths() and opening.
constexpr int kPathRole = Qt::UserRole;

} // namespace

ProjectsBrowserDialog::ProjectsBrowserDialog(Settings& store, QString brandFolder,
                                             std::function<bool(const QString&)> open,
                                             std::function<bool()> browse, QWidget* parent)
    : QDialog(parent), mBrandFolder(std::move(brandFolder)), mOpen(std::move(open)),
      mBrowse(std::move(browse))
{
    setObjectName(QStringLiteral("projectsBrowser"));
    setWindowTitle(QStringLiteral("Projects Browser"));
    skinBackground(this);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    mList = new QTreeWidget(this);
    mList->setObjectName(QStringLiteral("projects"));
    mList->setRootIsDecorated(false);
    mList->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Project path"),
                            QStringLiteral("Created"), QStringLiteral("Modified")});
    mList->header()->setSectionsClickable(true);
    mList->header()->setSortIndicatorShown(false);
    // Four columns of equal width, a quarter of the list each.
    mList->header()->setSectionResizeMode(QHeaderView::Stretch);
    mList->setMinimumWidth(760);
    row->addWidget(mList, 1);
    mPreviewArea = new QLabel(this);
    mPreviewArea->setObjectName(QStringLiteral("preview"));
    mPreviewArea->setFixedSize(kPreviewSide, kPreviewSide);
    mPreviewArea->setAlignment(Qt::AlignCenter);
    mPreviewArea->setFrameShape(QFrame::StyledPanel);
    row->addWidget(mPreviewArea);
    layout->addLayout(row);

    auto* bottom = new QHBoxLayout;
    mShowPreview = dialogs::checkBox(QStringLiteral("Show &Preview"), this);
    mShowPreview->setObjectName(QStringLiteral("showPreview"));
    mShowPreview->setChecked(true);
    bottom->addWidget(mShowPreview);
    QPushButton* browseButton =
        wizardButton(QStringLiteral("&Browse..."), QStringLiteral("browse"), this);
    bottom->addWidget(browseButton);
    bottom->addStretch();
    bottom->addWidget(dialogs::okCancelButtons(this));
    layout->addLayout(bottom);

    // The list as it stands, without projects that are gone, written back.
    const std::vector<std::string> paths = readRecentProjects(store, true);
    writeRecentProjects(store, paths);
    for (const std::string& p : paths) {
        const QString path = QString::fromStdString(p);
        const QFileInfo info(path);
        // birthTime is invalid where the platform or file system does not record it; the metadata
        // change time is shown then.
        QDateTime created = info.birthTime();
        if (!created.isValid()) created = info.metadataChangeTime();
        auto* item = new QTreeWidgetItem(mList, {info.completeBaseName(), path, timeText(created),
                                                 timeText(info.lastModified())});
        item->setData(0, kPathRole, path);
    }
    // The first row is made current so the preview and OK have something to act on; an empty list
    // leaves none, and OK beeps.
    if (mList->topLevelItemCount() > 0) mList->setCurrentItem(mList->topLevelItem(0));

    connect(mList->header(), &QHeaderView::sectionClicked, this, &ProjectsBrowserDialog::sortBy);
    connect(mList, &QTreeWidget::currentItemChanged, this, &ProjectsBrowserDialog::requestPreview);
    connect(mShowPreview, &QCheckBox::toggled, this, &ProjectsBrowserDialog::requestPreview);
    connect(mList, &QTreeWidget::itemDoubleClicked, this, &ProjectsBrowserDialog::openRow);
    connect(browseButton, &QPushButton::clicked, this, [this] {
        // A browse callback that returns true closes the dialog as accepted; false leaves it open.
        if (mBrowse && mBrowse()) QDialog::accept();
    });
    // Shows the preview of the first row at once, if there is one.
    requestPreview();
}

ProjectsBrowserDialog::~ProjectsBrowserDialog() = default;

QStringList ProjectsBrowserDialog::paths() const
{
    // Paths in the order the rows are shown, so they follow any sorting done by sortBy.
    QStringList out;
    for (int i = 0; i < mList->topLevelItemCount(); ++i)
        out << mList->topLevelItem(i)->data(0, kPathRole).toString();
    return out;
}

// Clicking Created after Name sorts ascending and a second click on Created sorts descending; the
// rows are taken out, stably sorted by path and put back.
void ProjectsBrowserDialog::sortBy(int column)
{
    // Every column sorts by the full path; the same column again reverses.
    mSortAscending = column == mSortColumn ? !mSortAscending : true;
    mSortColumn = column;
    // The current row is remembered by its path, since every item is taken out and re-added.
    const QString current =
        mList->currentItem() ? mList->currentItem()->data(0, kPathRole).toString() : QString();
    QList<QTreeWidgetItem*> items;
    while (mList->topLevelItemCount() > 0)
        items << mList->takeTopLevelItem(0);
    // The comparison is case-sensitive, and the sort is stable, so equal paths keep their order.
    std::stable_sort(items.begin(), items.end(), [this](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        const int c = QString::compare(a->data(0, kPathRole).toString(),
                                       b->data(0, kPathRole).toString(), Qt::CaseSensitive);
        return mSortAscending ? c < 0 : c > 0;
    });
    mList->addTopLevelItems(items);
    // Makes current again the row whose path was current before sorting.
    for (QTreeWidgetItem* item : std::as_const(items))
        if (item->data(0, kPathRole).toString() == current) mList->setCurrentItem(item);
}

void ProjectsBrowserDialog::requestPreview()
{
    // Every call bumps the generation, even one that starts no read, so any result still on its
    // way is ignored when it arrives.
    const int generation = ++mGeneration;
    mPreview = QImage();
    mPreviewArea->clear();
    QTreeWidgetItem* item = mList->currentItem();
    // With no row, or the box unchecked, the preview area stays empty.
    if (!item || !mShowPreview->isChecked()) return;
    const std::string path = item->data(0, kPathRole).toString().toStdString();
    // The path and brand folder are copied into the task as std::string, so the task reads no
    // dialog state.
    const std::string brands = mBrandFolder.toStdString();
    // Each started read pushes one busy cursor and adds one to mPending; the queued callback pops
    // the cursor even when the dialog is gone, so every push has its pop.
    ++mPending;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    QPointer<ProjectsBrowserDialog> self(this);
    // readProjectPreview and the conversion run on a pool thread, so the dialog keeps responding
    // while a project is read.
    QThreadPool::globalInstance()->start([self, generation, path, brands] {
        const ProjectPreview p =
            readProjectPreview(path, brands, Rect{0, 0, kPreviewSide, kPreviewSide});
        QImage image = toImage(p);
        // Posted to the application object with a queued connection, so it runs on the GUI thread
        // and still runs after the dialog is deleted; self is null then and the image is dropped.
        QMetaObject::invokeMethod(
            qApp,
            [self, generation, image] {
                QApplication::restoreOverrideCursor();
                if (self) self->previewRead(generation, image);
            },
            Qt::QueuedConnection);
    });
}

void ProjectsBrowserDialog::previewRead(int generation, const QImage& image)
{
    // mPending drops for every answer, stale ones included.
    --mPending;
    if (generation != mGeneration) return; // the selection moved on meanwhile
    mPreview = image;
    // A null image clears the label.
    mPreviewArea->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
}

void ProjectsBrowserDialog::openRow(QTreeWidgetItem* item)
{
    if (!item) return;
    // The dialog closes only when the open callback accepts the path; after a failed open it stays
    // up for another choice.
    if (mOpen && mOpen(item->data(0, kPathRole).toString())) QDialog::accept();
}

// OK and Enter open the current row as a double-click would; with no current row the dialog beeps
// and stays open.
void ProjectsBrowserDialog::accept()
{
    if (QTreeWidgetItem* item = mList->currentItem())
        openRow(item);
    else
        QApplication::beep();
}

} // namespace pigmenta
