#include "palette/atomic_file.h"

#include "palette/archive.h"

#include <atomic>
#include <cassert>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace pigmenta {

namespace {

std::atomic<unsigned> gTempCounter{0};

// Named temporary files that exist right now, for the signal handler. A slot
// is claimed (1), filled, then published (2); the handler only reads
// published slots, and only calls unlink(), which is async-signal-safe.
struct PendingSlot {
    std::atomic<int> state{0};
    char path[PATH_MAX];
};
PendingSlot gPending[16];

int registerPending(const std::string& path)
{
    if (path.size() >= PATH_MAX) return -1;
    for (int i = 0; i < int(std::size(gPending)); ++i) {
        int expected = 0;
        if (!gPending[i].state.compare_exchange_strong(expected, 1)) continue;
        std::memcpy(gPending[i].path, path.c_str(), path.size() + 1);
        gPending[i].state.store(2);
        return i;
    }
    return -1; // more saves at once than slots: that one is only removed by its owner
}

void unregisterPending(const std::string& path)
{
    for (PendingSlot& slot : gPending)
        if (slot.state.load() == 2 && path == slot.path) slot.state.store(0);
}

extern "C" void removePendingAndDie(int sig)
{
    for (PendingSlot& slot : gPending)
        if (slot.state.load() == 2) ::unlink(slot.path);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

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

// The file a path names once symbolic links are followed (a dangling link
// names the file it would create). Only the last component is resolved: the
// folders on the way are left to the system, which follows them anyway.
std::string followLinks(const std::string& path)
{
    std::filesystem::path current(path);
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current.string();
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(current.c_str(), buf, sizeof buf - 1);
        if (n <= 0) return current.string();
        const std::filesystem::path next(std::string(buf, size_t(n)));
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    fail(path, "cannot follow the link", ELOOP);
}

// A fresh hidden name beside `target`: "." + name + ".tmp<pid>-<n>". The
// name is shortened so that the whole stays within the system's limit: a
// valid long target name must not fail for its temporary twin.
std::string tempNameFor(const std::string& target)
{
    const std::filesystem::path path(target);
    const std::string suffix =
        ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(gTempCounter.fetch_add(1));
    std::string base = path.filename().string();
    const size_t room = NAME_MAX - 1 - suffix.size();
    if (base.size() > room) base.resize(room);
    return (path.parent_path() / ("." + base + suffix)).string();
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

std::string procPath(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

} // namespace

AtomicFile::AtomicFile(std::string targetPath, bool allowUnnamed)
    : mTarget(std::move(targetPath)), mResolved(followLinks(mTarget))
{
    struct stat st {};
    const bool keepMode = ::stat(mResolved.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    const int mode = keepMode ? int(st.st_mode & 07777) : 0666;

#ifdef O_TMPFILE
    if (allowUnnamed)
        mFd = ::open(folderOf(mResolved).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (mFd >= 0) {
        // Writers reopen the file by this path, and commit() links it by it.
        if (::access(procPath(mFd).c_str(), W_OK) == 0) {
            if (keepMode) ::fchmod(mFd, mode);
            mTemp = procPath(mFd);
            mUnnamed = true;
            return;
        }
        ::close(mFd);
        mFd = -1;
    }
#endif
    createNamed(mode, keepMode);
}

void AtomicFile::createNamed(int mode, bool keepMode)
{
    // O_EXCL makes the name ours even if a crashed run left one behind.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = tempNameFor(mResolved);
        mFd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (mFd < 0) {
            if (errno == EEXIST) continue;
            fail(mTarget, "cannot create a temporary file", errno);
        }
        if (keepMode) ::fchmod(mFd, mode);
        mNamed = mTemp = candidate;
        registerPending(mNamed);
        return;
    }
    fail(mTarget, "cannot create a temporary file", EEXIST);
}

AtomicFile::~AtomicFile()
{
    if (!mNamed.empty()) {
        unregisterPending(mNamed);
        ::unlink(mNamed.c_str());
    }
    if (mFd >= 0) ::close(mFd);
}

// Gives the unnamed file a hidden name beside the target; the rename that
// follows is the same as for a named temporary file. A signal between the two
// steps finds the name registered.
std::string AtomicFile::linkUnnamed()
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = tempNameFor(mResolved);
        registerPending(candidate);
        if (::linkat(AT_FDCWD, mTemp.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return candidate;
        const int err = errno;
        unregisterPending(candidate);
        if (err != EEXIST) fail(mTarget, "cannot replace the file", err);
    }
    fail(mTarget, "cannot replace the file", EEXIST);
}

void AtomicFile::commit()
{
    assert(!mCommitted);
    if (mUnnamed) mNamed = linkUnnamed();
    if (::rename(mNamed.c_str(), mResolved.c_str()) != 0) {
        const int err = errno;
        unregisterPending(mNamed);
        ::unlink(mNamed.c_str());
        mNamed.clear();
        fail(mTarget, "cannot replace the file", err);
    }
    unregisterPending(mNamed);
    mNamed.clear();
    mCommitted = true;
    syncFolder(folderOf(mResolved));
}

void AtomicFile::removeTempFilesOnSignals()
{
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        struct sigaction act {};
        act.sa_handler = removePendingAndDie;
        sigemptyset(&act.sa_mask);
        ::sigaction(sig, &act, nullptr);
    }
}

} // namespace pigmenta
