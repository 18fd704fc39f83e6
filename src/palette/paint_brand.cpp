#include "palette/paint_brand.h"

#include "palette/path_util.h"
#include "palette/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <unistd.h>

namespace pigmenta {

namespace {

constexpr size_t npos = std::string_view::npos;

// A line is everything up to the next LF; a CR right before that LF belongs to
// the break. The format asks for CR LF, but a file saved by a Linux editor has
// LF alone and would otherwise be one long header line with no paints. A lone
// CR stays an ordinary byte (number conversion stops at it).
struct Line {
    size_t begin;
    size_t end;  // content end, before CR LF / LF
    size_t next; // first byte of the following line; npos when no break follows
};

Line lineAt(std::string_view data, size_t begin)
{
    const size_t lf = data.find('\n', begin);
    if (lf == npos) return {begin, data.size(), npos};
    const size_t end = (lf > begin && data[lf - 1] == '\r') ? lf - 1 : lf;
    return {begin, end, lf + 1};
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// atoi on a field: leading blanks skipped, an optional sign, then decimal
// digits up to the first non-digit. Unlike atoi it never skips a line break
// (a value cannot come from the next line) and it clamps to the int32 range
// instead of overflowing.
int32_t convertNumber(std::string_view s)
{
    size_t i = 0;
    while (i < s.size() && isBlank(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    constexpr int64_t kLimit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    int64_t value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        value = std::min(kLimit, value * 10 + (s[i] - '0'));
    value = negative ? -value : value;
    return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

uint8_t lowByte(int32_t v) { return uint8_t(uint32_t(v) & 0xffu); }

// Parses one paint line into `out`. The commas after name, catalogue number,
// red and green must lie on the line; a line without them is outside the
// format (a blank line, a stray remark) and adds no paint. The comma after
// blue is searched through the rest of the file, so it may be the first comma
// of a later line; blue itself is still read from this line. Returns false
// when the line adds no paint.
bool parsePaintLine(std::string_view data, const Line& line, CFlossColor& out)
{
    const std::string_view text = data.substr(line.begin, line.end - line.begin);
    size_t comma[4];
    size_t from = 0;
    for (size_t& c : comma) {
        c = text.find(',', from);
        if (c == npos) return false;
        from = c + 1;
    }
    // The comma after blue only has to exist; what follows it is ignored.
    if (data.find(',', line.begin + comma[3] + 1) == npos) return false;

    auto field = [&](int k) { return text.substr(comma[k] + 1, npos); };
    out.name = std::string(text.substr(0, comma[0]));
    out.catalogNumber = comma[1] == comma[0] + 1 ? -1 : convertNumber(field(0));
    out.red = lowByte(convertNumber(field(1)));
    out.green = lowByte(convertNumber(field(2)));
    out.blue = lowByte(convertNumber(field(3)));
    return true;
}

} // namespace

CPaintBrand CPaintBrand::Parse(std::string_view data, const std::string& path)
{
    CPaintBrand brand;
    brand.filePath = path;

    // Header: the brand name is what follows the first "=" of the first line.
    // A first line without "=" is a header without its key: the brand has no
    // name, and the line is still not taken as a paint.
    const Line header = lineAt(data, 0);
    const std::string_view headerText = data.substr(0, header.end);
    if (const size_t eq = headerText.find('='); eq != npos)
        brand.brandName = std::string(headerText.substr(eq + 1));

    // The blank line allowed after the header, and any blank line further
    // down, has no comma and so adds no paint.
    size_t pos = header.next;
    while (pos != npos && pos < data.size()) {
        const Line line = lineAt(data, pos);
        auto paint = std::make_unique<CFlossColor>();
        if (parsePaintLine(data, line, *paint)) {
            paint->brand = brand.brandName;
            paint->brandSource = path;
            paint->paletteIndex = -1;
            brand.paints.push_back(std::move(paint));
        }
        pos = line.next; // npos after a line with no break: that was the last one
    }
    return brand;
}

CPaintBrand CPaintBrand::Load(const std::string& path)
{
    std::string why;
    const int fd = openRegularFile(path, &why);
    if (fd < 0) throw BrandFileError("Cannot open brand file \"" + path + "\": " + why);
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        ::close(fd);
        throw BrandFileError("Cannot open brand file \"" + path + "\": " + std::strerror(errno));
    }
    std::string data;
    char buf[16 * 1024];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    const bool failed = std::ferror(f) != 0;
    const int err = errno;
    std::fclose(f);
    if (failed)
        throw BrandFileError("Cannot read brand file \"" + path + "\": " + std::strerror(err));
    // Brand files are single-byte text. A NUL byte means something else (a
    // program, a picture, text in UTF-16), and a file that yields no paint
    // is not a brand either: both would otherwise be offered as a brand with
    // garbage or nothing in it.
    CPaintBrand brand = Parse(data, path);
    if (data.find('\0') != std::string::npos || brand.paints.empty())
        throw BrandFileError("\"" + path + "\" is not a brand file");
    return brand;
}

int CPaintBrand::FindByColor(uint8_t red, uint8_t green, uint8_t blue) const
{
    for (size_t i = 0; i < paints.size(); ++i) {
        const CFlossColor& p = *paints[i];
        if (p.red == red && p.green == green && p.blue == blue) return int(i);
    }
    return -1;
}

int CPaintBrand::FindByCatalogNumber(int32_t catalogNumber) const
{
    for (size_t i = 0; i < paints.size(); ++i)
        if (paints[i]->catalogNumber == catalogNumber) return int(i);
    return -1;
}

// A name that is only ".dat" has no title and is not offered as a brand.
std::vector<std::string> ListBrandFiles(const std::string& folder)
{
    std::vector<std::string> files;
    for (const std::string& name : sortedEntryNames(folder)) {
        if (name.size() <= 4 || !endsWithNoCase(name, ".dat")) continue;
        const std::string path = joinPath(folder, name);
        if (isRegularFile(path)) files.push_back(path);
    }
    return files;
}

std::optional<std::string> FindFileNoCase(const std::string& folder, const std::string& fileName)
{
    if (fileName.empty()) return std::nullopt;
    const std::string exact = joinPath(folder, fileName);
    std::error_code ec;
    if (std::filesystem::exists(exact, ec)) return exact;
    for (const std::string& name : sortedEntryNames(folder))
        if (equalsNoCase(name, fileName)) return joinPath(folder, name);
    return std::nullopt;
}

} // namespace pigmenta
