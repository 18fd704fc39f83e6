#pragma once
// The standard tool set. The application registers it once in its site at
// start; tests may register single tools or their own.
//
//   "graham_filt"   in place  edge-preserving smoothing over a window (params w, h, 0, 0)
//   "median_filt"   in place  exact median over a window of 1..15 a side (w, h, 0, 0)
//   "sharp_filt"    in place  sharpening over a window, 3 x 3 in use (w, h, 0, 0)
//   "smooth_simp"   in place  mean over a window, 3 x 3 in use (w, h, 0, 0)
//   "Change_Size"   new image  {width, height}, 0, x dpi, y dpi
//   "ImageRotate"   new image  angle in hundredths of a degree (clockwise), background colour
//   "#Insert_Tool"  in place  pastes image 0 through mask image 1 at the -6 rectangle
//
// All of them work on images of types 4, 8 and 16.

#include "pattern/imaging/tool_host.h"

namespace pigmenta {

void registerStandardTools(ToolSite& site);

void registerGrahamFilter(ToolSite& site);
void registerMedianFilter(ToolSite& site);
void registerSharpFilter(ToolSite& site);
void registerSmoothFilter(ToolSite& site);
void registerChangeSize(ToolSite& site);
void registerImageRotate(ToolSite& site);
void registerInsertTool(ToolSite& site);

} // namespace pigmenta
