#pragma once
// AutosaveIdle: saves the open project to its own file at a fixed interval,
// from the event loop's idle point (the dispatcher's about-to-block signal),
// never from inside a running command, a modal dialog or a nested loop.
//
// The interval is factor × 5 minutes, counted on a monotonic clock from the
// start of the run and from each autosave; toggling autosave does not reset
// the count. Saving is the document's own (atomic) save, so a crash during
// an autosave leaves the previous project file whole.

#include <QObject>
#include <QTimer>

#include <functional>

namespace pigmenta {

class CPatternApp;

class AutosaveIdle : public QObject {
    Q_OBJECT
public:
    // Milliseconds of a monotonic clock; tests drive their own.
    using Clock = std::function<qint64()>;
    static constexpr qint64 kBaseIntervalMs = 5 * 60 * 1000;

    // An empty clock means the system's monotonic clock.
    AutosaveIdle(CPatternApp& app, Clock clock = {});

    // The idle check: true when more idle time is wanted (autosave is on and
    // the interval has not run out yet), false otherwise. Autosaves when the
    // interval has run out and the program is at rest.
    bool idleCheck();
    qint64 intervalMs() const { return mFactor * kBaseIntervalMs; }
    qint64 lastTick() const { return mLastTick; }
    int autosaveCount() const { return mCount; }

private:
    // No command, modal window or nested event loop is running.
    bool atRest() const;
    // "Autosave in progress" in the status bar around the document's autosave.
    void autosave();
    // Ends the loop's wait when the interval runs out, so an untouched
    // program reaches its idle point; the timer itself does no work.
    void armWakeUp();

    CPatternApp& mApp;
    Clock mClock;
    qint64 mLastTick = 0;
    int mFactor = 1;
    int mCount = 0;
    QTimer mWakeUp;
};

} // namespace pigmenta
