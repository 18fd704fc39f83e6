/*
 * Registers each of the seven standard tools in the given site, one registration call per tool.
 */
#include "pattern/imaging/tools/standard_tools.h"

namespace pigmenta {

void registerStandardTools(ToolSite& site)
{
    registerGrahamFilter(site);
    registerMedianFilter(site);
    registerSharpFilter(site);
    registerSmoothFilter(site);
    registerChangeSize(site);
    registerImageRotate(site);
    registerInsertTool(site);
}

} // namespace pigmenta
