// pigmenta-cli: the road from a picture to a painting pattern without a screen.

#include "acquire/system_path.h"
#include "cli/cli_report.h"
#include "cli/commands.h"
#include "palette/atomic_file.h"

#include <QGuiApplication>

#include <cerrno>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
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
               "          [--paintable] [--min-area MM2] [--min-width MM] [--label-every-area]\n"
               "          [--label-repeat MM] [--match oklab|rgb] [--numbers catalogue|palette]\n"
               "                             make a numbered pattern of a picture\n"
               "  export PROJECT.mop [--pattern P.png] [--converted C.png] [--picture I.png]\n"
               "                             write the stages of a project as picture files\n"
               "  print PROJECT.mop -o OUT.pdf [--subject picture|converted|pattern|key|all]\n"
               "          [--pages N] [--page ROW,COL] [--paper letter|legal|executive|a4|a5]\n"
               "          [--landscape] [--dpi DPI]\n"
               "                             print a stage over N x N pages, or the whole kit\n"
               "                             (pattern pages and color key), into a PDF\n"
               "  info PROJECT.mop [--dpi 600] [--dots 4]\n"
               "                             what a project holds, as JSON, with each paint's\n"
               "                             share, areas and colour difference to the picture\n"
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
    // Fonts (SVG text, printed captions and labels) need a GUI application;
    // the offscreen platform gives one without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without a login session (cron, CI, ssh as root) Qt would pick a runtime
    // folder itself and warn about it on every run; pick the same one quietly.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const std::string runtime = "/tmp/runtime-" + std::to_string(::getuid());
        if (::mkdir(runtime.c_str(), 0700) == 0 || errno == EEXIST)
            qputenv("XDG_RUNTIME_DIR", runtime.c_str());
    }
    // Every command writes its result at the end: buffered whole, a failing
    // disk shows at the final flush with its reason (see finishOutput).
    // (glibc ignores the size unless it is given the buffer.)
    static char outputBuffer[1 << 20];
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
    QGuiApplication app(argc, argv);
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
    if (command == QLatin1String("print")) return runPrint(args);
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
