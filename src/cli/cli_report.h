#pragma once
// How every sub-command of pigmenta-cli talks to its user: one line per
// problem on stderr, with anything read from files or the command line made
// safe for a terminal, and a check that stdout really took the output.

#include <QString>
#include <QStringList>

#include <string>

namespace pigmenta::cli {

// Prints "pigmenta-cli: MESSAGE" and returns 1, the exit code of a failure.
int reportError(const QString& message);
// Prints "pigmenta-cli: warning: MESSAGE"; the command carries on.
void reportWarning(const QString& message);
// Prints "pigmenta-cli: PROBLEM" and the usage line, returns 2 (bad usage).
int reportUsage(const QString& problem, const char* usage);

// The message for a project that did not open: the document's reason, with
// the file named once.
QString openError(const std::string& path, const std::string& reason);

// True when the arguments ask for help ("--help" or "-h" anywhere).
bool wantsHelp(const QStringList& args);
// Prints `usage` on stdout for --help and returns its exit code.
int printHelp(const char* usage);

// Flushes and closes stdout. Output that did not reach its file (a full disk,
// /dev/full, a closed stdout) is a failure: returns 1 after a message,
// otherwise `code`.
int finishOutput(int code = 0);

} // namespace pigmenta::cli
