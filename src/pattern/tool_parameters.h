#pragma once
// The parameter texts of the tool runner: a value text such as
// "{120,80},0,300,300" read against a format text such as "%p,%d,%d,%d"
// into the tool's own parameters.

#include "pattern/imaging/tool_host.h"

#include <string_view>
#include <vector>

namespace pigmenta {

// The tool's own parameters 0, 1, 2 ... as the runner reads them from the two
// texts, walking them side by side:
// - the format gives one conversion per "%" (up to a tab, space or comma):
//   %d an int, %c three numbers red, green, blue packed into a PackedColor,
//   %p two ints (a Point), %r four ints (a Rect {x, y, width, height}),
//   %s the item's text;
// - the value text gives one item per conversion: after spaces and tabs,
//   either a bracketed group ( [ { (nesting counts all three kinds; the outer
//   brackets are dropped) or the text up to a tab, space or comma; then the
//   walk moves past the next comma.
// Items and conversions keep at most 31 characters (32-byte buffers). A
// number is optional blanks, an optional sign and at least one digit; numbers
// within an item are separated by commas. The walk stops, without error, when
// either text runs out, at an unknown conversion, or at an item with too few
// numbers; the values read before that are returned.
std::vector<ParamValue> parseToolParameters(std::string_view values, std::string_view format);

} // namespace pigmenta
