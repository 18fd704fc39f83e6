/*
 * Maps names the user types to files of one extension in one folder. titles() lists names from the
 * regular files on disk. pathFor() turns a name back into a path, preferring an existing file
 * whatever its case. remove() deletes through pathFor(). checkNamedFileOk() decides what the
 * dialog's OK does from the typed name and the listed titles, ignoring case as well.
 */
#include "palette/named_file_folder.h"

#include "palette/paint_brand.h"
#include "palette/path_util.h"

#include <algorithm>
#include <filesystem>

namespace pigmenta {

namespace fs = std::filesystem;

NamedFileFolder::NamedFileFolder(const std::string& appFolder, const std::string& subfolder,
                                 std::string extension)
    : mFolder(joinPath(appFolder, subfolder)), mExtension(std::move(extension))
{
}

bool NamedFileFolder::ensureExists() const
{
    std::error_code ec;
    if (fs::is_directory(mFolder, ec)) return true;
    // Errors here are ignored; the check that follows decides, so a file standing where the folder
    // should be gives false.
    fs::create_directories(mFolder, ec);
    return fs::is_directory(mFolder, ec);
}

// Only "<title>.<extension>" counts: a name that merely ends in the letters
// of the extension ("xpal") has no title to offer.
std::vector<std::string> NamedFileFolder::titles() const
{
    const std::string suffix = "." + mExtension;
    std::vector<std::string> out;
    for (const std::string& name : sortedEntryNames(mFolder)) {
        // With suffix ".PAL", "Sky.pal" (7 bytes) gives "Sky", while ".pal" alone (4 bytes) is
        // skipped.
        if (name.size() <= suffix.size() || !endsWithNoCase(name, suffix)) continue;
        if (isRegularFile(joinPath(mFolder, name)))
            out.push_back(name.substr(0, name.size() - suffix.size()));
    }
    return out;
}

std::string NamedFileFolder::pathFor(const std::string& name) const
{
    const std::string fileName = name + "." + mExtension;
    // A name with no file yet gets the extension as given, so a new save is created as
    // name.EXTENSION.
    return FindFileNoCase(mFolder, fileName).value_or(joinPath(mFolder, fileName));
}

bool NamedFileFolder::remove(const std::string& name) const
{
    if (name.empty()) return false;
    const std::string path = pathFor(name);
    // pathFor() returns a path even for an unknown name, so this stops an unlisted name or a
    // folder from being removed.
    if (!isRegularFile(path)) return false;
    std::error_code ec;
    return fs::remove(path, ec);
}

std::string NamedFileFolder::titleOf(const std::string& path)
{
    return fs::path(path).stem().string();
}

NamedFileOk checkNamedFileOk(const std::string& name, const std::vector<std::string>& listed,
                             bool mustExist)
{
    if (name.empty()) return NamedFileOk::Ignore;
    const bool isListed = std::any_of(listed.begin(), listed.end(), [&](const std::string& t) {
        return equalsNoCase(t, name);
    });
    if (mustExist && !isListed) return NamedFileOk::NoSuchName;
    // Saving onto a listed name asks first; loading a listed name or saving a new one is accepted.
    if (!mustExist && isListed) return NamedFileOk::AskOverwrite;
    return NamedFileOk::Accept;
}

} // namespace pigmenta
