/*
 * Writes the program's messages to stderr with one fixed prefix and turns each kind into its exit
 * code: 1 for a failure, 2 for bad usage, and the caller's code once output was written. Text from
 * files or the command line goes through terminalText before it is printed. finishOutput closes
 * stdout, so it must be the last step of any command that wrote there.
 */
#include "cli/cli_report.h"

#include "acquire/system_path.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace pigmenta::cli {

int reportError(const QString& message)
{
    std::fprintf(stderr, "pigmenta-cli: %s\n", terminalText(message).c_str());
    return 1;
}

void reportWarning(const QString& message)
{
    std::fprintf(stderr, "pigmenta-cli: warning: %s\n", terminalText(message).c_str());
}

int reportUsage(const QString& problem, const char* usage)
{
    std::fprintf(stderr, "pigmenta-cli: %s\n%s", terminalText(problem).c_str(), usage);
    return 2;
}

QString openError(const std::string& path, const std::string& reason)
{
    // An empty reason is taken to mean the file was refused by its extension. The path is added
    // only when the reason does not already contain it, so a reason of "x.mop: damaged" for
    // "x.mop" stays as it is.
    std::string text = reason.empty() ? "not a project file (the extension must be .mop)" : reason;
    if (text.find(path) == std::string::npos) text = path + ": " + text;
    return pathFromSystem(text);
}

bool wantsHelp(const QStringList& args)
{
    return args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"));
}

int printHelp(const char* usage)
{
    std::fputs(usage, stdout);
    return finishOutput(0);
}

int finishOutput(int code)
{
    // errno is cleared first, so a failure that sets no errno is reported as "write error" rather
    // than with a leftover code.
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0 && !std::ferror(stdout);
    const int flushErrno = errno;
    // stdout is closed even after a failed flush. When both steps fail, the flush's errno is the
    // one reported.
    const bool closed = std::fclose(stdout) == 0;
    const int closeErrno = errno;
    if (flushed && closed) return code;
    const int err = !flushed ? flushErrno : closeErrno;
    std::fprintf(stderr, "pigmenta-cli: cannot write the output: %s\n",
                 err != 0 ? std::strerror(err) : "write error");
    return 1;
}

} // namespace pigmenta::cli
