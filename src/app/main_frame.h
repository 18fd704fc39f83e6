#pragma once
// CMainFrame: the one main window, in two interface modes.
//
// Graphical interface: a vertical stage bar of five stage buttons on the
// left and a task bar above the picture whose buttons change with the stage,
// both skinned; the menu bar and the bars can each be switched off (never
// both). Standard interface: menu bar, toolbars and status bar.
//
// Every command (menu item, toolbar button, bar button, shortcut) goes
// through runCommand, which offers it to the view, the document, the frame
// and the application in that order, then refreshes every action's enabled
// and checked state from the same handlers.

#include "doc/tessel20_doc.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class QMimeData;
class QUrl;

namespace pigmenta {

class CPatternApp;
class CTessel20View;
class CSkinBar;
class CColorSwatch;
class CFrameWindows;
class PictureTransfer;
class CPrintController;
struct PictureFolders;
class DeviceAcquirer;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    CMainFrame(CPatternApp& app, CTessel20Doc& doc);
    ~CMainFrame() override;

    // --- commands ----------------------------------------------------------------
    void runCommand(int id);
    CommandState commandState(int id) const;
    void refreshCommandStates();
    bool inCommand() const { return mInCommand; }
    QAction* action(int id) const { return mActions.value(id, nullptr); }

    // Frame commands (stage bar).
    bool onCommand(int id);
    std::optional<CommandState> updateCommand(int id) const;
    // Commands the document hands to the world (picture sources, export,
    // printing); false when nothing here carries them out.
    bool hostCommand(int id);
    bool hostCommandEnabled(int id) const;
    bool hostCommandChecked(int id) const;

    // --- interface ---------------------------------------------------------------
    void applyInterfaceMode();
    // Stage n for the stage bar (0 start, 1 picture, 2 settings, 3 pattern,
    // 4 finish); only while the graphic bars are on.
    void selectStage(int n);
    // The task bar shows the buttons of skin set n.
    void showToolSet(int n);
    int currentToolSet() const { return mToolSet; }
    // After the command line: the interface mode, the stage buttons, "Start
    // your work".
    void startUp();
    void editingStarted();
    void editingEnded();
    void refreshColorSwatches();
    void popupMenu(int menu);
    void documentEmptied();

    CTessel20View* view() const { return mView; }
    CSkinBar* stageBar() const { return mStageBar; }
    CSkinBar* taskBar() const { return mTaskBar; }
    QToolBar* mainToolBar() const { return mMainToolBar; }
    QToolBar* pictureToolBar() const { return mPictureToolBar; }
    QToolBar* brushToolBar() const { return mBrushToolBar; }
    PictureTransfer& transfer() { return *mTransfer; }
    CPrintController& printing() { return *mPrint; }
    PictureFolders& folders() { return *mFolders; }
    CFrameWindows& windows() { return *mWindows; }
    DeviceAcquirer& acquirer() { return *mAcquirer; }
    // The status-bar text of the graphical interface for a widget under the
    // mouse.
    QString promptFor(QWidget* widget) const;
    void setWindowTitleFromDocument();
    // Drag and drop: projects (*.mop) are taken; pictures come in through
    // Load Picture, never by dropping.
    static bool acceptsDrop(const QMimeData* data);
    void openDropped(const QList<QUrl>& urls);
    void rebuildRecentMenu();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* makeAction(int id);
    void buildMenus();
    void buildToolBars();
    QMenu* popupFor(int menu);
    void addCommands(QMenu* menu, std::initializer_list<int> ids);

    CPatternApp& mApp;
    CTessel20Doc& mDoc;
    QHash<int, QAction*> mActions;
    CTessel20View* mView = nullptr;
    CSkinBar* mStageBar = nullptr;
    CSkinBar* mTaskBar = nullptr;
    QWidget* mGraphicalColumn = nullptr;
    CColorSwatch* mStageSwatch = nullptr;
    CColorSwatch* mToolSwatch = nullptr;
    QWidget* mSelectColorButton = nullptr; // the brush bar's button under mToolSwatch
    QToolBar* mMainToolBar = nullptr;
    QToolBar* mPictureToolBar = nullptr;
    QToolBar* mBrushToolBar = nullptr;
    QMenu* mRecentMenu = nullptr;
    QLabel* mZoomLabel = nullptr;
    std::unique_ptr<PictureFolders> mFolders;
    std::unique_ptr<PictureTransfer> mTransfer;
    CPrintController* mPrint = nullptr; // child of the frame
    CFrameWindows* mWindows = nullptr; // navigator and "Select Region"; a child object
    std::unique_ptr<DeviceAcquirer> mAcquirer;
    int mToolSet = -1;
    bool mInCommand = false;
    bool mCanPaste = false; // the clipboard offers a picture
};

} // namespace pigmenta
