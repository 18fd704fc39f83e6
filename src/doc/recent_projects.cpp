/*
 * Reads and writes the recent-projects list as keys LAST0, LAST1, ... in the WIZARD section.
 */
#include "doc/recent_projects.h"

#include <filesystem>

namespace pigmenta {

namespace {

constexpr const char* kSection = "WIZARD";

std::string recentKey(size_t i)
{
    return "LAST" + std::to_string(i);
}

} // namespace

std::vector<std::string> readRecentProjects(const Settings& settings, bool existingOnly)
{
    std::vector<std::string> list;
    for (int i = 0; i < kRecentProjectsRead; ++i) {
        const std::string entry = settings.getString(kSection, recentKey(size_t(i)), "");
        // An empty entry ends the list, so every entry after a gap is hidden.
        if (entry.empty()) break;
        std::error_code ec;
        // The error_code overload keeps filesystem errors from throwing; a path that cannot be
        // checked counts as missing.
        if (!existingOnly || std::filesystem::is_regular_file(entry, ec)) list.push_back(entry);
    }
    return list;
}

void writeRecentProjects(Settings& settings, const std::vector<std::string>& list)
{
    for (size_t i = 0; i < list.size(); ++i)
        settings.setString(kSection, recentKey(i), list[i]);
    // Only the single key just past the end is cleared, which is enough for reading to stop there.
    if (!settings.getString(kSection, recentKey(list.size()), "").empty())
        settings.setString(kSection, recentKey(list.size()), "");
}

} // namespace pigmenta
