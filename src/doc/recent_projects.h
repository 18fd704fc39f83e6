#pragma once
// The recent-projects list behind the projects browser: WIZARD/LAST0,
// LAST1, ... in the order the projects first entered it. Reading stops at 32
// entries or at the first empty key.

#include "doc/settings.h"

#include <string>
#include <vector>

namespace pigmenta {

constexpr int kRecentProjectsRead = 32;

// The listed paths; with `existingOnly` those whose file is missing are left out.
std::vector<std::string> readRecentProjects(const Settings& settings, bool existingOnly);
// Writes `list` as LAST0 ... and clears the key after its end, so that keys
// left behind by a longer list are not read back as part of it.
void writeRecentProjects(Settings& settings, const std::vector<std::string>& list);

} // namespace pigmenta
