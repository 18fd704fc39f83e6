# Turns resources/glyphs/numbers.txt into a C++ table of 8-bit glyph pixels.
#   cmake -DIN=<numbers.txt> -DOUT=<table.cpp> -P NumberGlyphs.cmake
# The table holds 35 glyphs of 256 bytes, bottom row first (ink 10, paper 255).
# The build stops when a glyph is missing, out of order, misshapen, or inks a
# pixel outside stored rows 4 ... 10 and columns 4 ... 12.

if(NOT IN OR NOT OUT)
  message(FATAL_ERROR "NumberGlyphs.cmake needs -DIN=<glyph file> -DOUT=<source file>")
endif()

set(_count 35)
set(_size 16)
file(STRINGS "${IN}" _lines REGEX "^(glyph [0-9]+|[#.]+)$")

set(_body "")
set(_expect 1)
set(_row -1) # stored row of the next pixel line, -1 between glyphs
foreach(_line IN LISTS _lines)
  if(_line MATCHES "^glyph ([0-9]+)$")
    if(NOT _row EQUAL -1)
      message(FATAL_ERROR "${IN}: glyph ${_expect} has fewer than ${_size} rows")
    endif()
    if(NOT CMAKE_MATCH_1 EQUAL _expect)
      message(FATAL_ERROR "${IN}: found glyph ${CMAKE_MATCH_1} where glyph ${_expect} belongs")
    endif()
    set(_row 15)
    set(_rows "")
    continue()
  endif()
  if(_row EQUAL -1)
    message(FATAL_ERROR "${IN}: pixel line outside a glyph: ${_line}")
  endif()
  string(LENGTH "${_line}" _len)
  if(NOT _len EQUAL _size)
    message(FATAL_ERROR "${IN}: glyph ${_expect} row ${_row} is ${_len} pixels wide, not ${_size}")
  endif()
  if(_line MATCHES "#" AND (_row LESS 4 OR _row GREATER 10))
    message(FATAL_ERROR "${IN}: glyph ${_expect} has ink in stored row ${_row}")
  endif()
  string(SUBSTRING "${_line}" 0 4 _left)
  string(SUBSTRING "${_line}" 13 3 _right)
  if("${_left}${_right}" MATCHES "#")
    message(FATAL_ERROR "${IN}: glyph ${_expect} has ink outside columns 4 ... 12")
  endif()
  string(REPLACE "#" "10," _bytes "${_line}")
  string(REPLACE "." "255," _bytes "${_bytes}")
  # Stored order puts the bottom row first: prepend each line read top-down.
  set(_rows "        ${_bytes} // row ${_row}\n${_rows}")
  math(EXPR _row "${_row} - 1")
  if(_row EQUAL -1)
    string(APPEND _body "    { // \"${_expect}\"\n${_rows}    },\n")
    math(EXPR _expect "${_expect} + 1")
  endif()
endforeach()
if(NOT _row EQUAL -1)
  message(FATAL_ERROR "${IN}: glyph ${_expect} has fewer than ${_size} rows")
endif()
math(EXPR _found "${_expect} - 1")
if(NOT _found EQUAL _count)
  message(FATAL_ERROR "${IN}: ${_found} glyphs, ${_count} expected")
endif()

set(_text "// Generated from resources/glyphs/numbers.txt by cmake/NumberGlyphs.cmake.
// Edit the glyph file, not this one.

#include <cstdint>

namespace pigmenta {

extern const uint8_t kNumberGlyphPixels[${_count}][256];
const uint8_t kNumberGlyphPixels[${_count}][256] = {
${_body}};

} // namespace pigmenta
")
# Rewrite only on change, so that an unchanged table does not rebuild the core.
if(EXISTS "${OUT}")
  file(READ "${OUT}" _old)
  if(_old STREQUAL _text)
    return()
  endif()
endif()
file(WRITE "${OUT}" "${_text}")
