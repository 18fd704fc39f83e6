#pragma once
// One function per sub-command of pigmenta-cli. Each takes the arguments after
// the command name, prints its result on stdout and its problems on stderr,
// and returns the process exit code.

#include <QStringList>

namespace pigmenta::cli {

int runBrands(const QStringList& args);
int runInfo(const QStringList& args);
int runTool(const QStringList& args);
int runPrepare(const QStringList& args);
int runExport(const QStringList& args);
int runPrint(const QStringList& args);

} // namespace pigmenta::cli
