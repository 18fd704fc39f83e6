#pragma once
// CPaintBrand: the paints of one brand file, in file order. A brand is loaded
// for one operation and dropped afterwards; it is never cached, so an edited
// brand file takes effect at the next operation.
//
// Brand file (single-byte text, CR LF lines):
//   PAINT=<brand name>
//   [one optional blank line]
//   <name>,<catalogue number or empty>,<red>,<green>,<blue>,
//   ...
// Fields are found by searching for the next comma through the rest of the
// file, and numbers convert like atoi (leading blanks skipped, stop at the
// first non-digit). The last line needs its own comma after blue.

#include "palette/floss_color.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pigmenta {

// A brand file that cannot be opened or read.
class BrandFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CPaintBrand {
public:
    std::string brandName;
    std::string filePath;
    // Owned entries: brand = brandName, brandSource = filePath, paletteIndex -1.
    std::vector<std::unique_ptr<CFlossColor>> paints;

    // Reads and parses a brand file; throws BrandFileError when it cannot be read.
    static CPaintBrand Load(const std::string& path);
    // Parses the bytes of a brand file that lives at `path`. Never fails:
    // malformed input yields fewer (or no) paints.
    static CPaintBrand Parse(std::string_view bytes, const std::string& path);

    int size() const { return int(paints.size()); }
    // Brand position of the first paint with exactly this colour, or -1.
    int FindByColor(uint8_t red, uint8_t green, uint8_t blue) const;
    // Brand position of the first paint with this catalogue number, or -1.
    int FindByCatalogNumber(int32_t catalogNumber) const;
};

// Every "*.dat" file of a folder (extension compared without regard to case),
// as full paths sorted by file name so that "the first brand" is the same on
// every file system. An unreadable or missing folder gives an empty list.
std::vector<std::string> ListBrandFiles(const std::string& folder);

// `folder` + "/" + `fileName` when that file exists; otherwise the first file of
// the folder whose name equals `fileName` without regard to ASCII case;
// otherwise nothing. Names built with a fixed case ("X.DAT", "Y.PAL") are
// matched this way.
std::optional<std::string> FindFileNoCase(const std::string& folder, const std::string& fileName);

} // namespace pigmenta
