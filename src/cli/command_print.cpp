// pigmenta-cli print PROJECT.mop -o OUT.pdf [options]: a stage of a project,
// or the whole kit (pattern pages and colour key), as a printable PDF drawn
// by the same page code as the desktop program's printer and preview.

#include "acquire/data_folders.h"
#include "acquire/system_path.h"
#include "cli/cli_host.h"
#include "cli/cli_options.h"
#include "cli/cli_report.h"
#include "cli/commands.h"
#include "doc/tessel20_doc.h"
#include "print/layout/page_layout.h"
#include "print/pdf_output.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <map>
#include <unistd.h>

namespace pigmenta::cli {

namespace {

// Used only in parse and runPrint, never passed to subjectPages itself: runPrint turns it into the
// pattern pages followed by one colour key page.
constexpr int kAllSubjects = -1; // pattern pages, then the colour key

// The command line after parsing; the defaults print the pattern on a single page with the default
// paper setup.
struct PrintOptions {
    QString project;
    QString output;
    int subject = PRINT_PATTERN;
    int pages = 1;
    // parse sets row and column together, so both are 0 or both lie in 1 ... pages, counted from
    // the top left.
    int row = 0; // 0: every page
    int column = 0;
    PdfSetup setup;
};

// Keys are lower case and parse lowers the value first, so "--subject Key" matches too.
const std::map<QString, int> kSubjects = {{QStringLiteral("picture"), PRINT_INITIAL},
                                          {QStringLiteral("converted"), PRINT_CONVERTED},
                                          {QStringLiteral("pattern"), PRINT_PATTERN},
                                          {QStringLiteral("key"), PRINT_COLOR_KEY},
                                          {QStringLiteral("all"), kAllSubjects}};

const char* kUsage = "usage: pigmenta-cli print PROJECT.mop -o OUT.pdf "
                     "[--subject picture|converted|pattern|key|all] [--pages N] [--page ROW,COL] "
                     "[--paper letter|legal|executive|a4|a5] [--landscape] [--dpi DPI]\n";

// Written by the signal handler and read by the progress callback between pages; the atomic type
// makes the handler's store visible to the job.
std::atomic<bool> gInterrupted{false};

// Only raises the flag; the job stops at its next progress call, not in the middle of a page.
extern "C" void onInterrupt(int)
{
    gInterrupted = true;
}

// Returns the first problem as text, or nothing once o is complete. Options may come in any order,
// and a repeated option overwrites the earlier value.
std::optional<QString> parse(const QStringList& args, PrintOptions& o)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--landscape")) {
            o.setup.landscape = true;
            continue;
        }
        if (!a.startsWith(QLatin1Char('-'))) {
            if (!o.project.isEmpty())
                return QStringLiteral("more than one project given: %1").arg(a);
            o.project = a;
            continue;
        }
        // Every remaining option takes exactly one value, the next argument; "--pages" as the last
        // argument gives "--pages needs a value".
        const bool known = a == QLatin1String("-o") || a == QLatin1String("--output") ||
                           a == QLatin1String("--subject") || a == QLatin1String("--pages") ||
                           a == QLatin1String("--page") || a == QLatin1String("--paper") ||
                           a == QLatin1String("--dpi");
        if (!known) return QStringLiteral("unknown option %1").arg(a);
        if (i + 1 >= args.size()) return QStringLiteral("%1 needs a value").arg(a);
        // The ++i consumes the value so the loop skips it; a value that itself starts with '-' is
        // taken as it stands.
        const QString v = args[++i];
        if (a == QLatin1String("-o") || a == QLatin1String("--output")) {
            o.output = v;
        } else if (a == QLatin1String("--subject")) {
            const auto it = kSubjects.find(v.toLower());
            if (it == kSubjects.end())
                return QStringLiteral(
                           "--subject must be picture, converted, pattern, key or all, not \"%1\"")
                    .arg(v);
            o.subject = it->second;
        } else if (a == QLatin1String("--pages")) {
            const auto n = intIn(v, 1, kMaxPagesPerSide);
            if (!n)
                return QStringLiteral("--pages must be a number from 1 to 10, not \"%1\"").arg(v);
            o.pages = *n;
        } else if (a == QLatin1String("--page")) {
            // "2,3" gives row 2 and column 3; "2" or "2,3,4" do not split into two parts and are
            // rejected.
            const QStringList rc = v.split(QLatin1Char(','));
            const auto row = rc.size() == 2 ? intIn(rc[0], 1, kMaxPagesPerSide) : std::nullopt;
            const auto column = rc.size() == 2 ? intIn(rc[1], 1, kMaxPagesPerSide) : std::nullopt;
            if (!row || !column)
                return QStringLiteral(
                           "--page must be ROW,COLUMN counted from the top left, not \"%1\"")
                    .arg(v);
            o.row = *row;
            o.column = *column;
        } else if (a == QLatin1String("--paper")) {
            const auto it = paperOptions().find(v.toLower());
            if (it == paperOptions().end())
                return QStringLiteral("--paper must be %1, not \"%2\"")
                    .arg(QLatin1String(kPaperChoices), v);
            o.setup.paper = it->second;
        } else if (a == QLatin1String("--dpi")) {
            // Unlike subject and paper, the dpi text is looked up as given, without lowering.
            const auto it = dpiOptions().find(v);
            if (it == dpiOptions().end())
                return QStringLiteral("--dpi must be %1, not \"%2\"")
                    .arg(QLatin1String(kDpiChoices), v);
            o.setup.dpi = resolutionDpi(it->second);
        }
    }
    if (o.project.isEmpty()) return QStringLiteral("no project given");
    if (o.output.isEmpty()) return QStringLiteral("no output file given (-o OUT.pdf)");
    // Checked after the loop so the order of --page and --pages does not matter; with the default
    // of one page, any --page other than 1,1 fails unless --pages is raised.
    if (o.row > o.pages || o.column > o.pages)
        return QStringLiteral("page %1,%2 lies outside the %3 x %3 pages")
            .arg(o.row)
            .arg(o.column)
            .arg(o.pages);
    // The colour key is a single page: runPrint keeps only the first page of that subject.
    if (o.row > 0 && (o.subject == PRINT_COLOR_KEY || o.subject == kAllSubjects))
        return QStringLiteral(
            "--page chooses a page of a picture or pattern, not of the color key");
    return std::nullopt;
}

} // namespace

int runPrint(const QStringList& args)
{
    PrintOptions o;
    if (wantsHelp(args)) return printHelp(kUsage);
    if (const std::optional<QString> problem = parse(args, o)) return reportUsage(*problem, kUsage);
    // Only the folder is checked here, before the project is loaded, so a mistyped output path
    // fails at once; writePdf creates the file itself.
    if (!QFileInfo(o.output).absoluteDir().exists())
        return reportError(QStringLiteral("the folder of %1 does not exist").arg(o.output));

    MemorySettings settings;
    CliHost host(false);
    try {
        CTessel20Doc doc(host, settings, DocPaths{shippedBrandFolder().toStdString()});
        std::string error;
        const std::string projectPath = systemPath(o.project);
        if (!doc.OnOpenDocument(projectPath, &error)) {
            // The document may refuse a file without giving a reason; the message then names the
            // extension rule.
            if (error.empty()) error = "not a project file (the extension must be .mop)";
            return reportError(openError(projectPath, error));
        }
        // Taken once; every page of the job is drawn from this material.
        const PrintMaterial material = printMaterialOf(doc);

        PrintRange range;
        range.n = o.pages;
        // onePage follows from row alone, because parse leaves row at 0 only when --page was not
        // given.
        range.onePage = o.row > 0;
        range.row = o.row;
        range.column = o.column;
        std::vector<JobPage> pages;
        if (o.subject == kAllSubjects) {
            pages = subjectPages(PRINT_PATTERN, range);
            // front() requires the key subject to yield at least one page.
            pages.push_back(subjectPages(PRINT_COLOR_KEY, range).front());
        } else {
            pages = subjectPages(o.subject, range);
        }
        // Every page's subject is checked before writePdf runs, so a project lacking one stage
        // fails without producing a PDF.
        for (const JobPage& p : pages) {
            const QString missing = missingSubject(material, p.subject);
            if (!missing.isEmpty()) return reportError(o.project + QStringLiteral(": ") + missing);
        }

        // Ctrl+C between two pages drops the unfinished file.
        gInterrupted = false;
        // The handlers of the whole run (removing unfinished saves) come back after.
        const auto previousInt = std::signal(SIGINT, onInterrupt);
        // The previous handlers are kept so they can be put back once the job ends.
        const auto previousTerm = std::signal(SIGTERM, onInterrupt);
        // Progress goes only to a terminal, so redirected stderr gets no carriage-return lines.
        const bool showProgress = ::isatty(2) == 1;
        // The callback answers with the interrupt flag; the Cancelled case below treats that
        // result as nothing written.
        const JobProgress progress = [&](int done, int total) {
            if (showProgress) std::fprintf(stderr, "\rpage %d of %d", done, total);
            return gInterrupted.load();
        };
        QString printError;
        const JobResult result =
            writePdf(o.output, o.setup, material, pages, progress, &printError);
        // Restored before the result is examined, so every outcome gets the earlier handlers back.
        std::signal(SIGINT, previousInt);
        std::signal(SIGTERM, previousTerm);
        // Ends the progress line so the messages that follow start on a fresh line.
        if (showProgress) std::fputc('\n', stderr);
        switch (result) {
        case JobResult::Done: return 0;
        case JobResult::Cancelled:
            std::fputs("pigmenta-cli: interrupted, nothing written\n", stderr);
            // 128 plus SIGINT's number, the usual shell status for an interrupted program; SIGTERM
            // gets the same status.
            return 130;
        case JobResult::Failed: return reportError(printError);
        }
        // Reached only if result holds a value outside the three cases.
        return 1;
    } catch (const std::exception& e) {
        return reportError(QString::fromLocal8Bit(e.what()));
    }
}

} // namespace pigmenta::cli
