/*
 * Routes the frame's navigator and region-window commands and reports their state. Each window is
 * created lazily on first open, parented to the frame, and held through a QPointer, so a deleted
 * window reads as null and is made again on the next open. The navigator's setting records whether
 * it should reopen.
 */
#include "app/frame_windows.h"

#include "app/app_commands.h"
#include "app/pattern_app.h"
#include "app/qt_settings.h"
#include "app/select_region_window.h"
#include "view/navigator_window.h"
#include "view/tessel20_view.h"

namespace pigmenta {

CFrameWindows::CFrameWindows(CPatternApp& app, CTessel20View& view, QWidget* frame)
    : QObject(frame), mApp(app), mView(view), mFrame(frame)
{
}

// The windows are the frame's children and go with it; the region window
// lets go of the view itself.
CFrameWindows::~CFrameWindows() = default;

bool CFrameWindows::onCommand(int id)
{
    switch (id) {
    case cmd::Navigator:
        if (navigatorShown()) {
            closeNavigator();
            // The remembered flag is cleared only by this command; closeNavigator alone leaves it
            // set.
            mApp.settings().navigatorWindow = 0;
        } else {
            openNavigator();
        }
        return true;
    case cmd::SelectRegion:
        if (regionWindowShown())
            closeRegionWindow();
        else
            openRegionWindow();
        return true;
    default: return false;
    }
}

std::optional<CommandState> CFrameWindows::updateCommand(int id) const
{
    switch (id) {
    case cmd::SelectRegion:
        // Enabled only while the document has a current image; checked while the palette is
        // visible.
        return CommandState{!mView.document().currentImage().isNull(), regionWindowShown()};
    default: return std::nullopt;
    }
}

bool CFrameWindows::navigatorShown() const
{
    return mNavigator && mNavigator->isVisible();
}

void CFrameWindows::openNavigator()
{
    // The window is kept after closing and only reopened, so its state survives a hide.
    if (!mNavigator) mNavigator = new CNavigatorWindow(mView, mApp.store(), mFrame);
    mNavigator->open();
    mApp.settings().navigatorWindow = 1;
}

void CFrameWindows::refreshNavigator()
{
    if (navigatorShown()) mNavigator->refreshPicture();
}

void CFrameWindows::closeNavigator()
{
    if (mNavigator) mNavigator->close();
}

void CFrameWindows::showNavigatorIfWanted()
{
    // Reopens only when the setting asks for it, it is not already showing and there is an image
    // to navigate.
    if (mApp.settings().navigatorWindow && !navigatorShown() &&
        !mView.document().currentImage().isNull())
        openNavigator();
}

bool CFrameWindows::regionWindowShown() const
{
    return mRegion && mRegion->isVisible();
}

void CFrameWindows::openRegionWindow()
{
    AppSettings& s = mApp.settings();
    // The stored position from the settings is handed over only when the window is first made.
    if (!mRegion) mRegion = new CSelectRegionWindow(mView, s.selectorX, s.selectorY, mFrame);
    mRegion->open();
}

void CFrameWindows::closeRegionWindow()
{
    if (mRegion) mRegion->close();
}

} // namespace pigmenta
