#include "palette/atomic_file.h"

#include "palette/archive.h"

#include <atomic>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace pigmenta {

namespace {

std::atomic<unsigned> gTempCounter{0};

std::string folderOf(const std::string& path)
{
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

[[noreturn]] void fail(const std::string& path, const char* what, int err)
{
    throw ArchiveError(ArchiveError::FileError,
                       path + ": " + what + ": " + std::strerror(err));
}

// Makes the rename durable; a folder that cannot be synced is not an error
// (some file systems refuse it), the data itself was synced by the writer.
void syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

AtomicFile::AtomicFile(std::string targetPath) : mTarget(std::move(targetPath))
{
    const std::filesystem::path target(mTarget);
    const std::string prefix = (target.parent_path() / ("." + target.filename().string())).string();
    struct stat st {};
    const bool keepMode = ::stat(mTarget.c_str(), &st) == 0 && S_ISREG(st.st_mode);

    // O_EXCL makes the name ours even if a crashed run left one behind.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = prefix + ".tmp" + std::to_string(::getpid()) + "-" +
                                      std::to_string(gTempCounter.fetch_add(1));
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            fail(mTarget, "cannot create a temporary file", errno);
        }
        if (keepMode) ::fchmod(fd, st.st_mode & 07777);
        ::close(fd);
        mTemp = candidate;
        return;
    }
    fail(mTarget, "cannot create a temporary file", EEXIST);
}

AtomicFile::~AtomicFile()
{
    if (!mCommitted && !mTemp.empty()) ::unlink(mTemp.c_str());
}

void AtomicFile::commit()
{
    assert(!mCommitted);
    if (::rename(mTemp.c_str(), mTarget.c_str()) != 0) {
        const int err = errno;
        ::unlink(mTemp.c_str());
        mTemp.clear();
        fail(mTarget, "cannot replace the file", err);
    }
    mCommitted = true;
    syncFolder(folderOf(mTarget));
}

} // namespace pigmenta
