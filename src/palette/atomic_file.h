#pragma once
// AtomicFile: replaces a file in one step. The data goes to a temporary file
// in the target's folder (so the final rename never crosses file systems);
// commit() puts it in place of the target. Until then the previous file stays
// untouched, and a reader never sees a half-written one.
//
// Where the system allows it (Linux O_TMPFILE with /proc mounted) the
// temporary file has no name until commit(), so a process killed while
// writing leaves nothing behind. Elsewhere it is a hidden file beside the
// target; an AtomicFile destroyed without a successful commit removes it, and
// removeTempFilesOnSignals() removes it when the process is interrupted.
//
// A symbolic link as target is followed: the file it points to is replaced
// and the link stays a link, for every writer of both programs.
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
    // Creates an empty temporary file for `targetPath`, with the target's
    // permissions when the target exists (otherwise the usual ones for a new
    // file). Throws ArchiveError(FileError) when it cannot be created.
    // `allowUnnamed` false always uses the named scheme (as on a file system
    // without O_TMPFILE).
    explicit AtomicFile(std::string targetPath, bool allowUnnamed = true);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // The path as given, for messages.
    const std::string& targetPath() const { return mTarget; }
    // The file that commit() replaces: the target with symbolic links followed.
    const std::string& resolvedPath() const { return mResolved; }
    // Where to write: a path that opens the temporary file ("/proc/self/fd/N"
    // for an unnamed one; otherwise a hidden name that ends in neither the
    // target's extension nor any other, so folder listings never offer it).
    const std::string& tempPath() const { return mTemp; }
    // A descriptor of the temporary file open for writing; owned by this object.
    int fd() const { return mFd; }

    // Puts the temporary file in place of the target and syncs the folder.
    // The caller must have flushed its writer first. Throws
    // ArchiveError(FileError) on failure; the temporary file is then removed
    // and the target is as it was. Precondition: not committed yet.
    void commit();
    bool committed() const { return mCommitted; }
    // True when the temporary file has no name in the folder before commit().
    bool unnamed() const { return mUnnamed; }

    // Installs handlers for SIGINT, SIGTERM and SIGHUP that remove the named
    // temporary files of unfinished saves, then end the process as the signal
    // would have. Signals the process ignores stay ignored.
    static void removeTempFilesOnSignals();

private:
    void createNamed(int mode, bool keepMode);
    std::string linkUnnamed();

    std::string mTarget;
    std::string mResolved;
    std::string mTemp;
    std::string mNamed; // the named temporary file, while one exists
    int mFd = -1;
    bool mUnnamed = false;
    bool mCommitted = false;
};

} // namespace pigmenta
