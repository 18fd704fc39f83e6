#pragma once
// Command ids handled by the main frame, the application and the view, next
// to the document's own (doc/command_ids.h). Like those, the numbers are part
// of the program's identity: skins and settings refer to them.

#include "doc/command_ids.h"
#include "view/view_commands.h"

namespace pigmenta::cmd {

enum : int {
    // Stage bar
    StageStart = 32788,     // "Start your work"
    StagePicture = 32792,   // "Edit your picture"
    StageSettings = 32833,  // "Settings"
    StagePattern = 32819,   // "Edit painting pattern"
    StageFinish = 32789,    // "Save, print, share"
    SelectRegion = 32773,   // region selector window

    // Application
    Options = 32799,           // "General options" dialog
    PaintablePattern = 34001,  // "Paintable Pattern..." options of the pattern
    ShowHideMenu = 32853,
    AnimateToolbars = 32852,
    ShowHideToolbars = 32854,
    StandardInterface = 33066,
    ColorCorrection = 33061,
    Autosave = 32882,
    Help = 32798,
    AppAbout = 57664,
    AppExit = 57665,
    RecentFirst = 57616, // four recent projects
    RecentLast = 57619,

    // View (the view carries these out itself)
    ZoomIn = viewcmd::ZoomIn,
    ZoomOut = viewcmd::ZoomOut,
    ActualSize = viewcmd::ActualSize,
    Scale = 32868, // fit to window
    Print = viewcmd::Print,
    PrintInitial = viewcmd::PrintInitial,
    PrintConverted = viewcmd::PrintConverted,
    PrintPattern = viewcmd::PrintPattern,
    PreviewInitial = viewcmd::PreviewInitial,
    PreviewConverted = viewcmd::PreviewConverted,
    PreviewPattern = viewcmd::PreviewPattern,
    PreviewColorKey = viewcmd::PreviewColorKey,
};

} // namespace pigmenta::cmd
