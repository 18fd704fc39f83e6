/*
 * Opens a path read-only without blocking, rejects anything fstat does not report as a regular
 * file, then restores blocking mode for ordinary reads.
 */
#include "palette/regular_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pigmenta {

int openRegularFile(const std::string& path, std::string* why)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (why) *why = std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (why) *why = "not a regular file";
        // Set after close, which may itself change errno.
        errno = EINVAL; // callers tell a missing file by ENOENT
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    // If reading the flags fails, the descriptor stays non-blocking.
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

} // namespace pigmenta
