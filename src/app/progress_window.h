#pragma once
// ProgressStep: the one progress window of every long operation (pattern
// creation, rendering, tools). It shows "Processed: %d%%" and "Press ESC to
// cancel" while the work runs, then "Generating template" for the last
// stretch, when cancelling is no longer offered.
//
// The work runs on the user-interface thread; each step lets pending paint
// events through and looks at the user's input without delivering it, so a
// click cannot start another command in the middle of the work, and a
// released Escape key cancels.

#include <QDialog>
#include <QPointer>

class QLabel;

namespace pigmenta {

// The arithmetic of the window, apart from any widget.
class ProgressModel {
public:
    struct Display {
        int percent = 0;
        bool generating = false; // "Generating template", no cancel line
    };

    // A long operation of `passes` passes begins; true when the window opens
    // (only for the first pass of an operation with passes).
    bool begin(int passes);
    // The next pass starts (the first call marks pass 0).
    void nextPass();
    // p = (s + pass·t)·100 / (t·passes + 1); above 98 the text turns into
    // "Generating template" and cancelling stops being offered.
    Display step(int done, int total);
    // True when the window closes.
    bool end();

    int passes() const { return mPasses; }
    int currentPass() const { return mPass < 0 ? 0 : mPass; }
    bool cancelAllowed() const { return mCancelAllowed; }
    void setCancelAllowed(bool allowed) { mCancelAllowed = allowed; }

private:
    int mPasses = 0;
    int mPass = -1;
    bool mCancelAllowed = false; // never at start: only once a percentage shows
};

class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget* parent = nullptr);

    void showDisplay(const ProgressModel::Display& display);
    QString text() const;
    bool cancelLineVisible() const;

private:
    QLabel* mText;
    QLabel* mCancelLine;
};

// The application's progress: the model, the window while it is open, the
// wait cursor for operations without passes, and the Escape watch.
class ProgressStep : public QObject {
    Q_OBJECT
public:
    explicit ProgressStep(QWidget* mainWindow);
    ~ProgressStep() override;

    void begin(int passes);
    void nextPass();
    // True when the user cancelled (the window is then gone).
    bool step(int done, int total);
    void end();

    void beginBusy();
    void endBusy();
    // An operation ended by an exception: the window, the input watch and
    // the wait cursor all go, whatever the operation left open.
    void abandon();

    const ProgressModel& model() const { return mModel; }
    ProgressWindow* window() const { return mWindow; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closeWindow();

    QPointer<QWidget> mMainWindow;
    ProgressModel mModel;
    QPointer<ProgressWindow> mWindow;
    bool mEscapeReleased = false;
    bool mFiltering = false;
    int mBusyDepth = 0;
    int mPlainBusy = 0; // begins without passes not yet ended
};

} // namespace pigmenta
