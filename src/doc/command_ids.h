#pragma once
// Command ids of the menus, toolbars and bars. The numbers are part of the
// program's identity (settings, skins and tests refer to them), so they are
// listed once here and nowhere else.

namespace pigmenta::cmd {

enum : int {
    // Picture sources and files
    LoadPicture = 32771,        // "&Disk..."
    PastePicture = 32784,       // "P&aste Picture"
    Scanner = 32793,            // "&Scanner..."
    Camera = 32859,             // "Digital &Camera..."
    OtherTwain = 32860,         // "Other &TWAIN Device..."
    TwainSettings = 32858,      // "&TWAIN..."
    SavePictureAs = 32844,      // "Save P&icture As..."
    SaveConvertedAs = 33120,    // "Save &Converted Picture As..."
    SavePatternAs = 33121,      // "Save &Painting Pattern As..."
    SaveViewOfPattern = 33062,  // "Save current view of pattern to graphic file"
    SaveColorKey = 33063,       // "Save color key to graphic file"
    FileNew = 57600,
    FileOpen = 57601,
    FileSave = 57603,           // "&Save Project"
    FileSaveAs = 57604,         // "Save Project &As..."
    PrintSetup = 57606,         // "P&rint Setup..."
    FilePrint = 57607,
    FilePrintPreview = 57609,
    PrintMaterialList = 32775,
    PrintSymbolChart = 32779,

    // History
    Undo = 57643, // "&Undo"
    Redo = 57644, // "&Redo"
    Reset = 32818, // "R&eset"

    // Picture editing
    StartEditing = 32855,     // "&Start Editing"
    FinishEditing = 32856,    // "F&inish Picture Editing"
    EditInitialImage = 33098, // "Edit initial image"
    RotateMenu = 32800,       // "Rotate"
    FilterMenu = 32816,       // "Filter"
    SizeMenu = 32817,         // "Size"
    RotateLeft90 = 32801,
    RotateRight90 = 32802,
    RotateByDegree = 32803,
    FlipHorizontal = 32804,
    FlipVertical = 32805,
    FlipBoth = 32806,
    Lighter = 32807,
    Darker = 32808,
    MoreContrast = 32809,
    LessContrast = 32810,
    Sharpen = 32811,
    Smooth = 32812,
    CropToSelection = 32813,
    Resize = 32814,
    SmartTune = 32815,
    Posterize = 32884,
    ReduceColors = 32885,

    // Selection
    SelectAll = 32781,
    SelectNone = 32782,
    SelectInvert = 32783,
    SelectArea = 33119,

    // Stages and views
    ViewInitial = 32834,   // "&Initial picture"
    ViewConverted = 33109, // "&Converted picture"
    ViewPattern = 33110,   // "&Painting pattern"
    WhatToDisplay = 32825,
    WhatToView = 32851,
    Prepare = 32857,           // "&Prepare"
    ViewAsColorBlocks = 32869, // "View as color blocks"

    // Pattern settings
    Colors = 32820,       // "&Colors..."
    BordersColor = 33117, // "&Borders color..."
    PatternSize = 32823,  // "&Size..."
    PatternType = 32837,  // "&Type of Painting Pattern..."
    SelectColor = 32838,  // "S&elect Color..."
    RemoveSpots = 33118,  // "Remove &Spots"

    // Pattern tools
    Text = 32828,
    InsertPicture = 32829,
    DrawMenu = 32830,
    ClearSelected = 32831,
    FillSelected = 32832,
    Unnamed32839 = 32839,
    Pen = 32840,
    Line = 32841,
    Rectangle = 32842,
    Ellipse = 32843,
    PickColor = 32849,
    ColorInfo = 32850,
    FillSelection = 32887, // "&Selection" (Fill)
    ChangeColor = 32888,   // "&Change Color"
    PenWidthFirst = 32870, // 32870 ... 32879: pen width index 0 ... 9
    PenWidthLast = 32879,
    PenRound = 32880,
    PenSquare = 32881,
    PenSizeMenu = 33091,
    PenShapeMenu = 33092,

    // Windows and information
    ColorPaletteWindow = 32889, // "Color Palet&te"
    Navigator = 32896,          // "&Navigator Window"
    Properties = 32867,         // "&Properties..."
    Wizard = 32883,             // "&Wizard..."
};

} // namespace pigmenta::cmd
