// The document's command table: what each command id does and when it is
// enabled or ticked. The desktop program refreshes every action from
// UpdateCommand after each command and when a menu opens.

#include "doc/tessel20_doc.h"

#include "doc/pattern_tools.h"

namespace pigmenta {

namespace {

// A picture edit is any id in the closed range RotateLeft90 to SmartTune, plus Posterize and
// ReduceColors. The range test depends on the ids in that span being numbered one after another.
// OnCommand and UpdateCommand both use this test, so these commands are enabled exactly while
// picture editing is on.
bool isPictureEditCommand(int id)
{
    return (id >= cmd::RotateLeft90 && id <= cmd::SmartTune) || id == cmd::Posterize ||
           id == cmd::ReduceColors;
}

// Commands whose work lives outside the document (picture sources, printing,
// windows, the pattern tools' own gestures): the host carries them out.
bool isHostCommand(int id)
{
    // The document only forwards the ids listed here to mHost.handleCommand. Every other id falls
    // to the default and is handled by the document itself.
    switch (id) {
    case cmd::LoadPicture:
    case cmd::PastePicture:
    case cmd::Scanner:
    case cmd::Camera:
    case cmd::OtherTwain:
    case cmd::TwainSettings:
    case cmd::SavePictureAs:
    case cmd::SaveConvertedAs:
    case cmd::SavePatternAs:
    case cmd::PrintSetup:
    case cmd::PrintMaterialList:
    case cmd::PrintSymbolChart:
    case cmd::FilePrint:
    case cmd::FilePrintPreview:
    case cmd::ClearSelected:
    case cmd::ColorPaletteWindow:
    case cmd::Navigator:
        return true;
    default:
        return false;
    }
}

} // namespace

// Lasting tools go through choose. The one-shot tools (pick colour, colour info, change colour) go
// through chooseOneShot in OnCommand instead.
void CTessel20Doc::armTool(int tool)
{
    mTools->choose(tool);
}

void CTessel20Doc::OnCommand(int id)
{
    // Every branch below sits behind this gate, so a command that arrives while disabled does
    // nothing. For example, Undo with an empty history, or a host command such as ClearSelected
    // outside the pattern view, is ignored.
    if (!UpdateCommand(id).enabled) return;
    // Each pen width has its own id, and the offset from PenWidthFirst is the width index. For
    // example, PenWidthFirst + 2 calls SetPenWidth(2), and UpdateCommand then ticks that entry.
    if (id >= cmd::PenWidthFirst && id <= cmd::PenWidthLast) {
        SetPenWidth(id - cmd::PenWidthFirst);
        return;
    }
    // Picture edits and host commands are tested before the switch, so none of their ids needs a
    // case below.
    if (isPictureEditCommand(id)) {
        runEditCommand(id);
        return;
    }
    if (isHostCommand(id)) {
        mHost.handleCommand(id);
        return;
    }
    switch (id) {
    case cmd::FileSave: DoFileSave(); break;
    case cmd::FileSaveAs: DoSaveAs(); break;
    case cmd::Undo: Undo(); break;
    case cmd::Redo: Redo(); break;
    case cmd::Reset: ResetPictureEdits(); break;
    case cmd::StartEditing: StartEditing(); break;
    case cmd::FinishEditing: FinishPictureEditing(); break;
    case cmd::EditInitialImage: EditInitialImage(); break;
    case cmd::RotateMenu: mHost.popupMenu(POPUP_ROTATE); break;
    case cmd::FilterMenu: mHost.popupMenu(POPUP_FILTERS); break;
    case cmd::SizeMenu: mHost.popupMenu(POPUP_SIZE); break;
    // Both ids open the same popup menu.
    case cmd::WhatToDisplay:
    case cmd::WhatToView: mHost.popupMenu(POPUP_WHAT_VIEW); break;
    case cmd::DrawMenu: mHost.popupMenu(POPUP_DRAW); break;
    case cmd::PenSizeMenu: mHost.popupMenu(POPUP_PEN_SIZE); break;
    case cmd::PenShapeMenu: mHost.popupMenu(POPUP_PEN_SHAPE); break;
    case cmd::SelectAll: SelectAll(); break;
    case cmd::SelectNone: SelectNone(); break;
    case cmd::SelectInvert: SelectInvert(); break;
    case cmd::ViewInitial: ViewInitial(); break;
    case cmd::ViewConverted: ViewStage(1); break;
    case cmd::ViewPattern: ViewStage(2); break;
    case cmd::Prepare:
        // Asked for by the user (F5 right after loading, while the picture
        // is still open for editing): the edits are finished and go into
        // the pattern.
        if (mEditing) FinishPictureEditing();
        Prepare();
        break;
    // The converted stage is made only in the standard interface and only when it is missing. The
    // project is marked modified only if Prepare actually left a converted picture behind.
    case cmd::ViewAsColorBlocks:
        if (mHost.standardInterface() && !hasConverted()) {
            Prepare();
            if (hasConverted()) setModified();
        }
        break;
    case cmd::Colors: PaintingColors(); break;
    case cmd::BordersColor: BordersColor(); break;
    case cmd::PatternSize: PatternSize(); break;
    case cmd::PatternType: PatternType(); break;
    case cmd::SelectColor: SelectColor(); break;
    case cmd::Pen: armTool(TOOL_PEN); break;
    case cmd::Line: armTool(TOOL_LINE); break;
    case cmd::Rectangle: armTool(TOOL_RECTANGLE); break;
    case cmd::Ellipse: armTool(TOOL_ELLIPSE); break;
    // These three are one-shot choices, unlike the lasting tools armed through armTool.
    case cmd::PickColor: mTools->chooseOneShot(TOOL_PICK_COLOR); break;
    case cmd::ColorInfo: mTools->chooseOneShot(TOOL_COLOR_INFO); break;
    case cmd::ChangeColor: mTools->chooseOneShot(TOOL_CHANGE_COLOR); break;
    case cmd::FillSelected: mHost.popupMenu(POPUP_FILL); break;
    case cmd::Text: mTools->addText(); break;
    case cmd::FillSelection: mTools->fillSelection(); break;
    // The state of the Control key at the moment of the command is passed on to the tool.
    case cmd::InsertPicture: mTools->insertPicture(mHost.controlKeyDown()); break;
    case cmd::SelectArea: armTool(TOOL_SELECT_AREA); break;
    case cmd::RemoveSpots: RemoveSpotsCommand(); break;
    // Shape 1 is round and 0 is square, matching the ticks computed in UpdateCommand.
    case cmd::PenRound: SetPenShape(1); break;
    case cmd::PenSquare: SetPenShape(0); break;
    case cmd::Properties: Properties(); break;
    case cmd::Wizard: Wizard(); break;
    default: break; // 32839, 33062, 33063: no action of their own
    }
}

CommandState CTessel20Doc::UpdateCommand(int id) const
{
    // State is read once, and nothing here changes the document, so the host can call this as
    // often as it refreshes.
    const bool edit = mEditing;
    const bool init = hasInitial();
    const bool conv = hasConverted();
    // The drawing tools need picture editing off, a converted picture, and the converted or
    // pattern stage on display. For example, stage 2 with a converted picture and no editing gives
    // true, while stage 0 always gives false.
    const bool patternTool = !edit && mStage != 0 && conv;
    const auto on = [](bool enabled, bool checked = false) { return CommandState{enabled, checked}; };

    if (id >= cmd::PenWidthFirst && id <= cmd::PenWidthLast)
        return on(true, mParams.penWidth() == id - cmd::PenWidthFirst);
    if (isPictureEditCommand(id)) return on(edit);

    switch (id) {
    case cmd::LoadPicture:
    case cmd::FileSave:
    case cmd::FileSaveAs:
    case cmd::PrintSetup:
    case cmd::WhatToDisplay:
    case cmd::WhatToView:
    case cmd::ViewAsColorBlocks:
    case cmd::PenSizeMenu:
    case cmd::PenShapeMenu:
    case cmd::Properties:
    case cmd::Wizard:
        return on(true);
    case cmd::PastePicture:
    case cmd::Scanner:
    case cmd::Camera:
    case cmd::OtherTwain:
    case cmd::TwainSettings:
        return on(mHost.commandEnabled(id));
    // While editing, saving depends on the edited picture; otherwise it depends on the initial
    // one.
    case cmd::SavePictureAs: return on(edit ? !mEdited.isNull() : init);
    case cmd::SaveConvertedAs:
    case cmd::SaveColorKey:
    case cmd::PrintMaterialList:
    case cmd::PrintSymbolChart:
    case cmd::FilePrint:
    case cmd::FilePrintPreview:
    case cmd::RemoveSpots:
        return on(conv);
    case cmd::SavePatternAs: return on(!mPattern.isNull());
    case cmd::SaveViewOfPattern: return on(conv && mStage != 0);
    case cmd::Undo:
        // While editing, Undo and Redo work on the picture history; otherwise they work on the
        // project history.
        return on(edit ? mPictureHistory.canUndo() : mProjectHistory.canUndo());
    case cmd::Redo:
        return on(edit ? mPictureHistory.canRedo() : mProjectHistory.canRedo());
    // Reset is offered only while editing, and only when at least one picture step can be undone.
    case cmd::Reset: return on(edit && mPictureHistory.canUndo());
    case cmd::StartEditing: return on(init && !edit);
    case cmd::FinishEditing: return on(edit);
    // Enabled whenever there is an initial picture, and ticked while editing is on.
    case cmd::EditInitialImage: return on(init, edit);
    case cmd::RotateMenu:
    case cmd::FilterMenu:
    case cmd::SizeMenu:
        return on(edit);
    // On stage 0 the selection covers the initial picture, so that picture must exist. On the
    // other stages a converted picture is required.
    case cmd::SelectAll: return on(mStage == 0 ? init : conv);
    case cmd::SelectNone:
    case cmd::SelectInvert:
        return on(mSelection != nullptr);
    case cmd::FillSelection: return on(patternTool && mSelection != nullptr);
    case cmd::ViewInitial: return on(init, mStage == 0);
    case cmd::ViewConverted: return on(init && !edit, mStage == 1);
    case cmd::ViewPattern: return on(init && !edit, mStage == 2);
    case cmd::Prepare: return on(init);
    case cmd::Colors:
    case cmd::BordersColor:
    case cmd::PatternSize:
    case cmd::PatternType:
        return on(!edit);
    // Picking a colour also requires the palette to be fixed, not only a converted picture outside
    // editing.
    case cmd::SelectColor: return on(mParams.paletteFixed() && !edit && conv);
    case cmd::Text:
    case cmd::InsertPicture:
    case cmd::DrawMenu:
    case cmd::ClearSelected:
    case cmd::FillSelected:
    case cmd::Unnamed32839:
    case cmd::PickColor:
    case cmd::ColorInfo:
        return on(patternTool);
    case cmd::Pen: return on(patternTool, mCurrentTool == TOOL_PEN);
    case cmd::Line: return on(patternTool, mCurrentTool == TOOL_LINE);
    case cmd::Rectangle: return on(patternTool, mCurrentTool == TOOL_RECTANGLE);
    case cmd::Ellipse: return on(patternTool, mCurrentTool == TOOL_ELLIPSE);
    case cmd::SelectArea: return on(patternTool, mCurrentTool == TOOL_SELECT_AREA);
    // Unlike the other pattern tools, Change Color ignores which stage is shown. It needs only a
    // converted picture with editing off.
    case cmd::ChangeColor: return on(conv && !edit, mCurrentTool == TOOL_CHANGE_COLOR);
    case cmd::PenRound: return on(true, mParams.penShape() == 1);
    case cmd::PenSquare: return on(true, mParams.penShape() == 0);
    // Only the host knows whether the window is open, so it decides the tick.
    case cmd::ColorPaletteWindow: return on(conv, mHost.commandChecked(id));
    case cmd::Navigator:
        return on(init || conv || !mEdited.isNull(), mHost.commandChecked(id));
    // Ids not listed here come out disabled and unticked, so OnCommand's gate drops them before
    // reaching its switch.
    default: return CommandState{};
    }
}

} // namespace pigmenta
