#pragma once
// CFrameWindows: the main frame's floating tool windows, the navigator and
// the "Select Region" palette: their commands, enabling and check marks, and
// the document's notifications that reach them. Both windows are made on
// first use and live as long as the frame.

#include "app/select_region_window.h"
#include "doc/tessel20_doc.h"
#include "view/navigator_window.h"

#include <QObject>
#include <QPointer>

#include <optional>

class QWidget;

namespace pigmenta {

class CPatternApp;
class CTessel20View;

class CFrameWindows : public QObject {
    Q_OBJECT
public:
    CFrameWindows(CPatternApp& app, CTessel20View& view, QWidget* frame);
    ~CFrameWindows() override;

    // "Show/hide navigator window" and "Select a Region"; false for other ids.
    bool onCommand(int id);
    std::optional<CommandState> updateCommand(int id) const;

    bool navigatorShown() const;
    void refreshNavigator();
    void closeNavigator();
    // Opens the navigator when the user left it open last time.
    void showNavigatorIfWanted();
    bool regionWindowShown() const;
    void closeRegionWindow();

    CNavigatorWindow* navigator() const { return mNavigator; }
    CSelectRegionWindow* regionWindow() const { return mRegion; }

private:
    void openNavigator();
    void openRegionWindow();

    CPatternApp& mApp;
    CTessel20View& mView;
    QWidget* mFrame;
    QPointer<CNavigatorWindow> mNavigator;
    QPointer<CSelectRegionWindow> mRegion;
};

} // namespace pigmenta
