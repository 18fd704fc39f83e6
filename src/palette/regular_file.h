#pragma once
// Opening a file that must be a regular file, without ever blocking. A plain
// open() of a FIFO waits for a writer forever and a device may never end, so
// every reader of user-named files (projects, brands, pictures) opens through
// here: non-blocking, then fstat, then back to blocking reads.

#include <string>

namespace pigmenta {

// A read-only descriptor (close-on-exec) of the regular file at `path`, or -1
// with *why set to the reason ("No such file or directory", "not a regular
// file"); errno is then ENOENT only when nothing is there.
int openRegularFile(const std::string& path, std::string* why);

} // namespace pigmenta
