/*
 * Runs autosave from the event loop: the constructor hooks idleCheck to the dispatcher's
 * aboutToBlock signal, and a single-shot timer only wakes a waiting loop so that signal comes
 * again. idleCheck compares time since mLastTick with the interval, waits while a command, modal,
 * popup or nested loop runs, and otherwise calls autosave, which wraps the document's Autosave in
 * a status message. mLastTick is set at construction and after each save, and both idleCheck and
 * armWakeUp measure from it.
 */
#include "app/autosave.h"

#include "app/main_frame.h"
#include "app/pattern_app.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QStatusBar>
#include <QThread>

#include <algorithm>

namespace pigmenta {

namespace {

qint64 monotonicMs()
{
    // Started on the first call, which the constructor's first reading makes, so readings count
    // from there.
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

} // namespace

AutosaveIdle::AutosaveIdle(CPatternApp& app, Clock clock)
    : mApp(app), mClock(clock ? std::move(clock) : Clock(monotonicMs))
{
    mLastTick = mClock();
    mWakeUp.setSingleShot(true);
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(thread()))
        connect(d, &QAbstractEventDispatcher::aboutToBlock, this, [this] { idleCheck(); });
    armWakeUp();
}

bool AutosaveIdle::atRest() const
{
    const CMainFrame* frame = mApp.frame();
    // A loop level above 1 means a nested loop, such as a dialog's exec, is running.
    return frame && !frame->inCommand() && !QApplication::activeModalWidget() &&
           !QApplication::activePopupWidget() && QThread::currentThread()->loopLevel() <= 1;
}

bool AutosaveIdle::idleCheck()
{
    if (!mApp.settings().autosave) return false;
    const qint64 now = mClock();
    // Unsigned, as a tick counter: a clock that seems to run backwards counts
    // as a full interval rather than as never.
    if (quint64(now - mLastTick) / quint64(intervalMs()) == 0) {
        armWakeUp();
        return true;
    }
    // Busy elsewhere (a dialog, a command's own loop): the next idle point
    // after it ends saves.
    if (!atRest()) return true;
    mLastTick = now;
    autosave();
    armWakeUp();
    return false;
}

void AutosaveIdle::autosave()
{
    CMainFrame* frame = mApp.frame();
    QStatusBar* bar = frame->statusBar();
    const QString before = bar->currentMessage();
    bar->showMessage(QStringLiteral("Autosave in progress"));
    bar->repaint();
    ++mCount;
    mApp.document()->Autosave();
    frame->setWindowTitleFromDocument();
    bar->showMessage(before);
}

void AutosaveIdle::armWakeUp()
{
    if (!mApp.settings().autosave || mWakeUp.isActive()) return;
    const qint64 left = intervalMs() - (mClock() - mLastTick);
    // Clamped to between 1 second and one interval: with 300000 ms and 299500 elapsed, 500 becomes
    // 1000, so the timer never fires in a tight loop.
    mWakeUp.start(int(std::clamp<qint64>(left, 1000, intervalMs())));
}

} // namespace pigmenta
