#pragma once
// Runs pigmenta-cli as a separate process, as a user would.

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

struct CliRun {
    int status = -1;
    std::string out; // stdout and stderr together
};

// `args` are already shell-quoted by the caller.
inline CliRun cli(const std::string& args)
{
    CliRun r;
    const std::string command = std::string("'") + PIGMENTA_CLI + "' " + args + " 2>&1";
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}
