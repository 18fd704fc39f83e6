#pragma once
// Command ids the project view carries out itself: zoom, and the print and
// preview commands that pick what is printed. The numbers belong to the
// program's menus and skins like those of doc/command_ids.h.

#include "doc/command_ids.h"

namespace pigmenta::viewcmd {

enum : int {
    ZoomIn = 32866,     // "Zoom in"
    ZoomOut = 32865,    // "Zoom Out"
    ActualSize = 32864, // "Actual size"

    Print = 33105,                          // opens the "What print" menu
    PrintPreview = cmd::FilePrintPreview,   // opens the "What view" menu
    PrintInitial = 33111,                   // "&Initial picture"
    PrintConverted = 33112,                 // "&Converted picture"
    PrintPattern = 33113,                   // "&Painting pattern"
    PrintColorKey = cmd::PrintMaterialList, // "Color &Key"
    PrintInitialPicture = 33049,
    PreviewInitial = 33114,   // "&Initial picture"
    PreviewConverted = 33115, // "&Converted picture"
    PreviewPattern = 33116,   // "&Painting pattern"
    PreviewColorKey = 32863,  // "Color key"
    PreviewConvertedPicture = 32861,
    PreviewInitialPicture = 32862,
};

} // namespace pigmenta::viewcmd
