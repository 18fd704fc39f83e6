// Feeds arbitrary bytes to the brand file parser. Besides not crashing or
// reading past the data, every paint must belong to the brand, no name may
// reach across a line break, and a file cannot yield more paints than it has
// line breaks, nor more than one per four commas (the comma after blue may be
// shared with the next line).

#include "palette/paint_brand.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace pigmenta;

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string path = "/fuzz/Brand.dat";
    const CPaintBrand brand = CPaintBrand::Parse(text, path);

    check(brand.filePath == path);
    check(brand.brandName.find('\n') == std::string::npos);
    const size_t lines = size_t(std::count(text.begin(), text.end(), '\n'));
    const size_t commas = size_t(std::count(text.begin(), text.end(), ','));
    check(brand.paints.size() <= lines && brand.paints.size() * 4 <= commas);
    for (const auto& p : brand.paints) {
        check(p != nullptr);
        check(p->brand == brand.brandName && p->brandSource == path && p->paletteIndex == -1);
        check(p->name.find('\n') == std::string::npos && p->name.find(',') == std::string::npos);
        if (brand.FindByColor(p->red, p->green, p->blue) < 0) std::abort();
    }
    return 0;
}
