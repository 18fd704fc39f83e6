/*
 * Reads tool parameters by walking a format text and a value text in step. parseToolParameters
 * takes each conversion from the format, nextItem cuts the matching item from the values, and
 * convertItem turns it into a ParamValue, with readNumbers parsing the numbers inside. The first
 * missing item or failed conversion ends the walk, keeping what was read before it.
 */
#include "pattern/tool_parameters.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace pigmenta {

namespace {

// Items and conversions live in 32-byte buffers, terminator included.
constexpr size_t kItemChars = 31;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}
bool endsItem(char c)
{
    return c == ' ' || c == '\t' || c == ',';
}
bool opensGroup(char c)
{
    return c == '(' || c == '[' || c == '{';
}
bool closesGroup(char c)
{
    return c == ')' || c == ']' || c == '}';
}

// Reads up to `count` comma-separated numbers from `item`; returns how many.
int readNumbers(std::string_view item, int* out, int count)
{
    size_t p = 0;
    auto skipBlanks = [&] {
        while (p < item.size() && isBlank(item[p]))
            ++p;
    };
    for (int i = 0; i < count; ++i) {
        skipBlanks();
        if (i > 0) {
            // After the first number a comma must follow, or the count so far is returned: "5 6"
            // inside a group yields one number.
            if (p >= item.size() || item[p] != ',') return i;
            ++p;
            skipBlanks();
        }
        bool negative = false;
        // A sign is taken even when no digit follows it; such a number then ends the read below.
        if (p < item.size() && (item[p] == '-' || item[p] == '+')) negative = item[p++] == '-';
        const size_t digits = p;
        int64_t v = 0;
        for (; p < item.size() && item[p] >= '0' && item[p] <= '9'; ++p)
            v = std::min<int64_t>(v * 10 + (item[p] - '0'), int64_t(INT32_MAX) + 1);
        if (p == digits) return i;
        out[i] = int(std::clamp<int64_t>(negative ? -v : v, INT32_MIN, INT32_MAX));
    }
    return count;
}

std::optional<ParamValue> convertItem(std::string_view conversion, std::string_view item)
{
    if (conversion == "%s") return ParamValue{std::string(item)};
    // Any other conversion, including one with trailing text such as "%dx", gets 0 and yields no
    // value.
    const int need = conversion == "%d"   ? 1
                     : conversion == "%p" ? 2
                     : conversion == "%c" ? 3
                     : conversion == "%r" ? 4
                                          : 0;
    int n[4] = {};
    if (need == 0 || readNumbers(item, n, need) < need) return std::nullopt;
    switch (need) {
    case 1: return ParamValue{n[0]};
    case 2: return ParamValue{Point{n[0], n[1]}};
    case 3:
        return ParamValue{
            PackedColor{uint32_t(int64_t(n[0]) + 256 * int64_t(n[1]) + 65536 * int64_t(n[2]))}};
    default: return ParamValue{Rect{n[0], n[1], n[2], n[3]}};
    }
}

// The next value item starting at `pos` (blanks skipped); moves `pos` past the
// comma that follows it. Nullopt when the text is used up.
std::optional<std::string_view> nextItem(std::string_view text, size_t& pos)
{
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    if (pos >= text.size()) return std::nullopt;
    std::string_view item;
    if (opensGroup(text[pos])) {
        size_t end = pos;
        // Any opening bracket deepens and any closing one shallows, so kinds are not matched:
        // "(1,2]" closes.
        int depth = 0;
        for (; end < text.size(); ++end) {
            if (opensGroup(text[end]))
                ++depth;
            else if (closesGroup(text[end]) && --depth == 0)
                break;
        }
        item = text.substr(pos + 1, end - pos - 1); // an unclosed group runs to the end
        // For an unclosed group end is the text's size, and the min keeps pos from passing it.
        pos = std::min(end + 1, text.size());
    } else {
        size_t end = pos;
        while (end < text.size() && !endsItem(text[end]))
            ++end;
        item = text.substr(pos, end - pos);
        pos = end;
    }
    // Text between the item and the next comma is dropped: "12 abc,5" gives the items "12" and
    // "5".
    const size_t comma = text.find(',', pos);
    pos = comma == std::string_view::npos ? text.size() : comma + 1;
    return item.substr(0, kItemChars);
}

} // namespace

std::vector<ParamValue> parseToolParameters(std::string_view values, std::string_view format)
{
    std::vector<ParamValue> out;
    size_t f = 0, v = 0;
    for (;;) {
        const size_t percent = format.find('%', f);
        if (percent == std::string_view::npos) break;
        f = percent + 1;
        // A conversion runs from its percent sign to the next blank or comma, so "%p,%d" gives
        // "%p" first.
        while (f < format.size() && !endsItem(format[f]))
            ++f;
        const std::string_view conversion =
            format.substr(percent, std::min(f - percent, kItemChars));
        const std::optional<std::string_view> item = nextItem(values, v);
        if (!item) break;
        std::optional<ParamValue> value = convertItem(conversion, *item);
        if (!value) break;
        out.push_back(std::move(*value));
    }
    return out;
}

} // namespace pigmenta
