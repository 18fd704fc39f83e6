#pragma once
// AtomicFile: replaces a file in one step. The data goes to a temporary file
// beside the target (same folder, so the final rename never crosses file
// systems); commit() renames it over the target. Until then the previous file
// stays untouched, and a reader never sees a half-written one. An AtomicFile
// that is destroyed without a successful commit removes its temporary file,
// so every failure path (an exception while writing included) leaves the
// folder as it was.
//
// Typical use:
//   AtomicFile file(path);
//   ArchiveWriter ar(file.tempPath());
//   ... write ...
//   ar.close();      // flushes and syncs the data
//   file.commit();   // the target now holds the new data

#include <string>

namespace pigmenta {

class AtomicFile {
public:
    // Creates an empty temporary file beside `targetPath`, with the target's
    // permissions when the target exists (otherwise the usual ones for a new
    // file). Throws ArchiveError(FileError) when it cannot be created.
    explicit AtomicFile(std::string targetPath);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    const std::string& targetPath() const { return mTarget; }
    // Where to write. Hidden (leading dot) and ending in neither the target's
    // extension nor any other, so folder listings never offer it.
    const std::string& tempPath() const { return mTemp; }

    // Renames the temporary file over the target and syncs the folder. The
    // caller must have closed (flushed) its writer first. Throws
    // ArchiveError(FileError) on failure; the temporary file is then removed
    // and the target is as it was. Precondition: not committed yet.
    void commit();
    bool committed() const { return mCommitted; }

private:
    std::string mTarget;
    std::string mTemp;
    bool mCommitted = false;
};

} // namespace pigmenta
