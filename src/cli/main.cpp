// pigmenta-cli: the road from a picture to a painting pattern without a screen.

#include "acquire/system_path.h"
#include "cli/cli_report.h"
#include "cli/commands.h"
#include "palette/atomic_file.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

namespace {

void printUsage(std::FILE* to)
{
    std::fputs("usage: pigmenta-cli COMMAND [ARGS]\n"
               "\n"
               "commands:\n"
               "  prepare PICTURE -o PROJECT.mop [--colors N] [--brand NAME|FILE.dat]\n"
               "          [--type numbers|patterns|borders] [--pages K] [--landscape]\n"
               "          [--paper letter|legal|executive|a4|a5] [--dpi 150|300|600|1200|2400|4800]\n"
               "          [--brightness PERCENT] [--timings]\n"
               "                             make a numbered pattern of a picture\n"
               "  export PROJECT.mop [--pattern P.png] [--converted C.png] [--picture I.png]\n"
               "                             write the stages of a project as picture files\n"
               "  info PROJECT.mop           what a project holds, as JSON\n"
               "  brands [FOLDER]            list the paint brands\n"
               "  tool NAME IN OUT VALUES FORMAT\n"
               "                             run one image tool on a picture file\n"
               "  help                       this text\n"
               "  --version                  the program's version\n"
               "\n"
               "Every command takes --help.\n",
               to);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pigmenta-cli"));
    // An interrupted save leaves no temporary file behind.
    pigmenta::AtomicFile::removeTempFilesOnSignals();
    // File names stay the system's bytes, UTF-8 or not.
    QStringList args = pigmenta::argumentsFromSystem(argc, argv);
    if (args.isEmpty()) {
        printUsage(stderr);
        return 2;
    }
    const QString command = args.takeFirst();
    using namespace pigmenta::cli;
    if (command == QLatin1String("prepare")) return runPrepare(args);
    if (command == QLatin1String("export")) return runExport(args);
    if (command == QLatin1String("info")) return runInfo(args);
    if (command == QLatin1String("brands")) return runBrands(args);
    if (command == QLatin1String("tool")) return runTool(args);
    if (command == QLatin1String("help") || command == QLatin1String("--help")) {
        printUsage(stdout);
        return finishOutput();
    }
    if (command == QLatin1String("--version")) {
        std::fputs("pigmenta-cli " PIGMENTA_VERSION "\n", stdout);
        return finishOutput();
    }
    std::fprintf(stderr, "pigmenta-cli: unknown command \"%s\"\n",
                 pigmenta::terminalText(command).c_str());
    printUsage(stderr);
    return 2;
}
