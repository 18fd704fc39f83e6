/*
 * Case-blind name comparison plus filesystem helpers that report failure through return values
 * instead of exceptions.
 */
#include "palette/path_util.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace pigmenta {

namespace fs = std::filesystem;

bool equalsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool endsWithNoCase(std::string_view s, std::string_view suffix)
{
    return s.size() >= suffix.size() && equalsNoCase(s.substr(s.size() - suffix.size()), suffix);
}

std::vector<std::string> sortedEntryNames(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code overloads end the listing at the first error, keeping the names gathered so
    // far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string joinPath(const std::string& folder, const std::string& name)
{
    // An empty folder yields the bare name, for example joinPath("", "a.dat") gives "a.dat".
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

bool isRegularFile(const std::string& path)
{
    std::error_code ec;
    // A missing path or any filesystem error reads as false.
    return fs::is_regular_file(path, ec);
}

} // namespace pigmenta
