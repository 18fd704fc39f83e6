#pragma once
// The single way the system runs a named tool over an image. A caller names
// the tool and gives its own parameters as a value text and a format text
// ("%d,%d,0,0" with "%d,%d,%d,%d"); the runner hides the standard parameter
// ids, the choice between the tool's ways of working, the pasting of a masked
// result, error freezing and the busy cursor.
//
// Both entry points return 1 on success and 0 on failure, and leave the
// status of the last host call they made in site.lastToolStatus() (0 on
// success; besides the host's codes: TOOL_NOT_CREATED, TOOL_NO_MEMORY,
// TOOL_NOT_REGISTERED, TOOL_WRONG_KIND). When the tool itself cannot be
// created they return 0 and leave that status as it was. They show no message.
// Everything the runner makes is released on every path.

#include "pattern/imaging/fragment.h"
#include "pattern/imaging/tool_host.h"
#include "pattern/imaging/wa.h"

#include <string_view>

namespace pigmenta {

// The tool changes `image`, within `fragment` (none: the whole image).
int RunToolInPlace(ToolSite& site, std::string_view toolName, WA& image, std::string_view values,
                   std::string_view format, Fragment* fragment = nullptr);

// The tool makes a new image from `image`; on success it is stored in `out`
// (owned by the caller; `out` is untouched on failure).
int RunToolToNewImage(ToolSite& site, std::string_view toolName, const WA& image, WA& out,
                      std::string_view values, std::string_view format);

} // namespace pigmenta
