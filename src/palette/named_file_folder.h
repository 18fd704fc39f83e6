#pragma once
// NamedFileFolder: the files of one kind that the user saves and loads by name
// alone, such as palettes ("Palettes" beside the program, extension "PAL").
// A name is a file's title: its file name without folder and extension. The
// dialog that asks for a name is the application's; this class is the folder
// behind it, and checkNamedFileOk() is the dialog's rule for OK.
//
// Names are compared without regard to ASCII case, as on the file systems the
// format comes from: "x.pal" and "X.PAL" are the same palette "x".

#include <string>
#include <vector>

namespace pigmenta {

class NamedFileFolder {
public:
    // The folder is `appFolder`/`subfolder`; `extension` is given without a
    // dot ("PAL"). Nothing is touched on disk until ensureExists() or a query.
    NamedFileFolder(const std::string& appFolder, const std::string& subfolder,
                    std::string extension);

    const std::string& folder() const { return mFolder; }
    const std::string& extension() const { return mExtension; }

    // Creates the folder (and a missing application folder) unless it exists
    // as a folder. False when it cannot be made, e.g. a file is in the way.
    bool ensureExists() const;

    // Titles of the regular files whose name ends in "." + extension (compared
    // in lower case), sorted by file name. Empty when the folder is unreadable.
    std::vector<std::string> titles() const;

    // The file a name stands for: the existing file whose name equals
    // name + "." + extension without regard to case, otherwise
    // folder/name.EXTENSION with the extension as given.
    std::string pathFor(const std::string& name) const;

    // Deletes the file of a listed name; false when no such file was removed.
    bool remove(const std::string& name) const;

    // The title of a path ("/a/Palettes/Sky.PAL" -> "Sky"), to preselect the
    // current file in the dialog.
    static std::string titleOf(const std::string& path);

private:
    std::string mFolder;
    std::string mExtension;
};

// What OK does with the typed name.
enum class NamedFileOk {
    Ignore,       // empty name: nothing happens
    Accept,       // the dialog closes with this name
    NoSuchName,   // must exist but is not listed: show kNoSuchNameText, stay open
    AskOverwrite, // listed while saving: ask kNameExistsText (Yes/No); No stays open
};

inline constexpr const char* kNoSuchNameText = "No such name exists.";
inline constexpr const char* kNameExistsText = "This name already exists.";
inline constexpr const char* kDeleteEntryText = "Delete this entry?";

// The OK rule: `listed` is the dialog's list of titles; comparisons ignore case.
NamedFileOk checkNamedFileOk(const std::string& name, const std::vector<std::string>& listed,
                             bool mustExist);

} // namespace pigmenta
