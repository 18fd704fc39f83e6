#include "app/progress_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace pigmenta {

// --- ProgressModel -----------------------------------------------------------

bool ProgressModel::begin(int passes)
{
    // Work outside an operation (a redraw after an edit, Remove Spots)
    // advances passes too; an operation starting afresh counts from the
    // beginning, or its window would never open.
    if (mPasses == 0) mPass = -1;
    const bool opens = passes > 0 && currentPass() == 0 && mPasses == 0;
    mPasses = passes;
    mPass = -1;
    return opens;
}

void ProgressModel::nextPass() { ++mPass; }

ProgressModel::Display ProgressModel::step(int done, int total)
{
    Display d;
    if (mPasses <= 0 || total <= 0) return d;
    const int64_t t = total;
    const int64_t p = (done + currentPass() * t) * 100 / (t * mPasses + 1);
    d.percent = int(p);
    d.generating = p > 98;
    mCancelAllowed = !d.generating;
    return d;
}

bool ProgressModel::end()
{
    const bool closes = mPasses > 0;
    mPasses = 0;
    mPass = -1;
    return closes;
}

// --- ProgressWindow ----------------------------------------------------------

ProgressWindow::ProgressWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QString());
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    mText = new QLabel(this);
    mText->setAlignment(Qt::AlignCenter);
    mText->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Generating template")) * 3 / 2);
    mCancelLine = new QLabel(QStringLiteral("Press ESC to cancel"), this);
    mCancelLine->setAlignment(Qt::AlignCenter);
    layout->addWidget(mText);
    layout->addWidget(mCancelLine);
    showDisplay({});
}

void ProgressWindow::showDisplay(const ProgressModel::Display& display)
{
    if (display.generating) {
        mText->setText(QStringLiteral("Generating template"));
        mCancelLine->hide();
    } else {
        mText->setText(QStringLiteral("Processed: %1%").arg(display.percent));
        mCancelLine->show();
    }
}

QString ProgressWindow::text() const { return mText->text(); }
bool ProgressWindow::cancelLineVisible() const { return !mCancelLine->isHidden(); }

// --- ProgressStep ------------------------------------------------------------

ProgressStep::ProgressStep(QWidget* mainWindow) : mMainWindow(mainWindow) {}

ProgressStep::~ProgressStep()
{
    if (mFiltering) qApp->removeEventFilter(this);
    delete mWindow;
}

void ProgressStep::begin(int passes)
{
    if (passes <= 0) {
        beginBusy();
        ++mPlainBusy;
        mModel.begin(0);
        return;
    }
    if (mModel.begin(passes) && !mWindow) {
        mWindow = new ProgressWindow(mMainWindow);
        mWindow->show();
        mWindow->raise();
        mEscapeReleased = false;
        if (!mFiltering) {
            qApp->installEventFilter(this);
            mFiltering = true;
        }
        QApplication::setOverrideCursor(Qt::BusyCursor);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void ProgressStep::nextPass() { mModel.nextPass(); }

bool ProgressStep::step(int done, int total)
{
    if (mModel.passes() <= 0) return false;
    if (mModel.cancelAllowed()) {
        // Lets paints through; user input reaches only the filter below. An
        // Escape released earlier, while cancelling was not offered, counts
        // now, as a key waiting in the queue would.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (mEscapeReleased) {
            closeWindow();
            return true;
        }
    }
    const ProgressModel::Display d = mModel.step(done, total);
    if (mWindow) {
        mWindow->showDisplay(d);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return false;
}

void ProgressStep::end()
{
    if (mModel.passes() > 0) {
        if (mModel.end()) closeWindow();
        return;
    }
    // Only the wait cursor of a begin without passes is ended here: a second
    // end of an operation with passes must not take a cursor its caller holds.
    if (mPlainBusy > 0) {
        --mPlainBusy;
        endBusy();
    }
}

void ProgressStep::closeWindow()
{
    if (mFiltering) {
        qApp->removeEventFilter(this);
        mFiltering = false;
    }
    if (mWindow) {
        QApplication::restoreOverrideCursor();
        delete mWindow;
    }
    mModel.setCancelAllowed(false);
}

void ProgressStep::abandon()
{
    mModel.end();
    closeWindow();
    while (mBusyDepth > 0) endBusy();
    mPlainBusy = 0;
}

void ProgressStep::beginBusy()
{
    if (mBusyDepth++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
}

void ProgressStep::endBusy()
{
    if (mBusyDepth == 0) return;
    if (--mBusyDepth == 0) QApplication::restoreOverrideCursor();
}

bool ProgressStep::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyRelease:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) mEscapeReleased = true;
        return true;
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return true; // examined, never delivered while the work runs
    // Not input, so the paints let them through, but acting on them would
    // pull the project from under the running work: closing the window
    // (its save question could not be answered) or opening a dropped project.
    case QEvent::Close:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        if (watched == mWindow) return QObject::eventFilter(watched, event);
        event->ignore(); // a close asked for but not accepted leaves the window open
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace pigmenta
