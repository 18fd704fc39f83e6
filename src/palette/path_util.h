#pragma once
// Small path and name helpers shared by the brand and named-file listings.
// Internal to the palette folder.

#include <string>
#include <string_view>
#include <vector>

namespace pigmenta {

// ASCII case-insensitive comparisons (file names of brands and palettes).
bool equalsNoCase(std::string_view a, std::string_view b);
bool endsWithNoCase(std::string_view s, std::string_view suffix);

// Names of a folder's entries, sorted byte-wise so that listings are the same
// on every file system; empty when the folder cannot be read.
std::vector<std::string> sortedEntryNames(const std::string& folder);

// folder + "/" + name, without doubling a trailing slash.
std::string joinPath(const std::string& folder, const std::string& name);

bool isRegularFile(const std::string& path);

} // namespace pigmenta
