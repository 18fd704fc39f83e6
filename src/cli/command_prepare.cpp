// pigmenta-cli prepare PICTURE -o PROJECT.mop [options]: the whole road from a
// picture to a numbered pattern, with the document's own Prepare.

#include "acquire/data_folders.h"
#include "acquire/image_file.h"
#include "acquire/system_path.h"
#include "cli/cli_host.h"
#include "cli/cli_options.h"
#include "cli/cli_report.h"
#include "cli/commands.h"
#include "doc/doc_pattern_pipeline.h"
#include "doc/tessel20_doc.h"
#include "palette/paint_brand.h"
#include "pattern/imaging/tools/standard_tools.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>
#include <filesystem>
#include <map>
#include <new>
#include <optional>
#include <unistd.h>

namespace pigmenta::cli {

namespace {

// Defaults when an option is absent: 32 colours, method 5 ("numbers" in kTypes), one page, paper 3
// ("a4" in paperOptions) and resolution 2 ("600" in dpiOptions).
struct PrepareOptions {
    QString picture;
    QString output;
    int colors = 32;
    QString brand;
    int method = 5;
    int pages = 1;
    int paper = 3;
    bool landscape = false;
    int resolution = 2;
    int brightness = 100;
    bool timings = false;
    PaintableParams paintable;
};

// Keys are lower case, and --type values are lowered before the lookup, so "Numbers" is accepted.
const std::map<QString, int> kTypes = {{QStringLiteral("numbers"), 5},
                                       {QStringLiteral("patterns"), 2},
                                       {QStringLiteral("borders"), 0}};
const char* const kUsage =
    "usage: pigmenta-cli prepare PICTURE -o PROJECT.mop [--colors N] [--brand NAME|FILE.dat]\n"
    "         [--type numbers|patterns|borders] [--pages K] [--paper "
    "letter|legal|executive|a4|a5]\n"
    "         [--landscape] [--dpi 150|300|600|1200|2400|4800] [--brightness PERCENT] [--timings]\n"
    "         [--paintable] [--min-area MM2] [--min-width MM] [--label-every-area]\n"
    "         [--label-repeat MM] [--match oklab|rgb] [--numbers catalogue|palette]\n"
    "  makes a numbered pattern of a picture and saves it as a project\n";

// Options that take a value; any other word starting with "-" is unknown.
const QStringList kValueOptions = {
    QStringLiteral("-o"),      QStringLiteral("--output"), QStringLiteral("--colors"),
    QStringLiteral("--brand"), QStringLiteral("--type"),   QStringLiteral("--pages"),
    QStringLiteral("--paper"), QStringLiteral("--dpi"),    QStringLiteral("--brightness"),
    QStringLiteral("--min-area"), QStringLiteral("--min-width"), QStringLiteral("--label-repeat"),
    QStringLiteral("--match"), QStringLiteral("--numbers")};


// Parses the options; on a problem returns its message.
std::optional<QString> parse(const QStringList& args, PrepareOptions& o)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Takes the next argument and advances i past it, so the value is never parsed as an
        // option or as the picture. An option at the very end gives nothing.
        const auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        // Flags without a value are handled first. Their words never reach the picture or
        // kValueOptions checks.
        if (a == QLatin1String("--timings")) {
            o.timings = true;
            continue;
        }
        if (a == QLatin1String("--landscape")) {
            o.landscape = true;
            continue;
        }
        if (a == QLatin1String("--label-every-area")) {
            o.paintable.labelEveryArea = true;
            continue;
        }
        // Options are applied in order. "--paintable --min-area 2" keeps 2, but "--min-area 2
        // --paintable" resets the minimum area to the default.
        if (a == QLatin1String("--paintable")) {
            o.paintable.minAreaMm2 = PaintableParams::kDefaultMinAreaMm2;
            o.paintable.minWidthMm = PaintableParams::kDefaultMinWidthMm;
            o.paintable.labelEveryArea = true;
            continue;
        }
        // Any word not starting with '-' is taken as the picture. A second such word is an error
        // instead of replacing the first.
        if (!a.startsWith(QLatin1Char('-'))) {
            if (!o.picture.isEmpty())
                return QStringLiteral("more than one picture given: %1").arg(a);
            o.picture = a;
            continue;
        }
        // A known option with no value following it is rejected just below, before its value is
        // read.
        if (!kValueOptions.contains(a)) return QStringLiteral("unknown option %1").arg(a);
        const std::optional<QString> v = value();
        if (!v) return QStringLiteral("%1 needs a value").arg(a);
        if (a == QLatin1String("-o") || a == QLatin1String("--output")) {
            o.output = *v;
        } else if (a == QLatin1String("--colors")) {
            const auto n = intIn(*v, 2, 256);
            if (!n)
                return QStringLiteral("--colors must be a number from 2 to 256, not \"%1\"")
                    .arg(*v);
            o.colors = *n;
        } else if (a == QLatin1String("--brand")) {
            o.brand = *v;
        } else if (a == QLatin1String("--type")) {
            const auto it = kTypes.find(v->toLower());
            if (it == kTypes.end())
                return QStringLiteral("--type must be numbers, patterns or borders, not \"%1\"")
                    .arg(*v);
            o.method = it->second;
        } else if (a == QLatin1String("--pages")) {
            const auto n = intIn(*v, 1, 10);
            if (!n)
                return QStringLiteral("--pages must be a number from 1 to 10, not \"%1\"").arg(*v);
            o.pages = *n;
        } else if (a == QLatin1String("--paper")) {
            const auto it = paperOptions().find(v->toLower());
            if (it == paperOptions().end())
                return QStringLiteral("--paper must be %1, not \"%2\"").arg(QLatin1String(kPaperChoices), *v);
            o.paper = it->second;
        } else if (a == QLatin1String("--dpi")) {
            // The --dpi text is matched exactly as written, unlike --paper and --type, which are
            // lowered first.
            const auto it = dpiOptions().find(*v);
            if (it == dpiOptions().end())
                return QStringLiteral("--dpi must be %1, not \"%2\"").arg(QLatin1String(kDpiChoices), *v);
            o.resolution = it->second;
        } else if (a == QLatin1String("--min-area") || a == QLatin1String("--min-width") ||
                   a == QLatin1String("--label-repeat")) {
            bool ok = false;
            const double mm = v->toDouble(&ok);
            if (!ok || mm < 0 || mm > 10000)
                return QStringLiteral("%1 must be millimetres from 0 to 10000, not \"%2\"").arg(a, *v);
            (a == QLatin1String("--min-area")    ? o.paintable.minAreaMm2
             : a == QLatin1String("--min-width") ? o.paintable.minWidthMm
                                                 : o.paintable.labelRepeatMm) = mm;
        } else if (a == QLatin1String("--match")) {
            // --match and --numbers compare case-sensitively, so "RGB" is refused.
            if (*v != QLatin1String("oklab") && *v != QLatin1String("rgb"))
                return QStringLiteral("--match must be oklab or rgb, not \"%1\"").arg(*v);
            o.paintable.oklab = *v == QLatin1String("oklab");
        } else if (a == QLatin1String("--numbers")) {
            if (*v != QLatin1String("catalogue") && *v != QLatin1String("palette"))
                return QStringLiteral("--numbers must be catalogue or palette, not \"%1\"").arg(*v);
            o.paintable.catalogueNumbers = *v == QLatin1String("catalogue");
        } else if (a == QLatin1String("--brightness")) {
            const auto n = intIn(*v, 10, 400);
            if (!n)
                return QStringLiteral(
                           "--brightness must be a percentage from 10 to 400, not \"%1\"")
                    .arg(*v);
            o.brightness = *n;
        } else {
            return QStringLiteral("unknown option %1").arg(a);
        }
    }
    // These checks run after the loop, so options may appear in any order around the picture.
    if (o.picture.isEmpty()) return QStringLiteral("no picture given");
    if (o.output.isEmpty()) return QStringLiteral("no project file given (-o PROJECT.mop)");
    // The extension check ignores case, so "OUT.MOP" is accepted.
    if (!o.output.endsWith(QLatin1String(".mop"), Qt::CaseInsensitive))
        return QStringLiteral("the project file must end in .mop: %1").arg(o.output);
    return std::nullopt;
}

// A brand by its name (as in the file's header, any case), by its file's
// base name, or by the path of a brand file.
std::optional<std::string> findBrand(const QString& brand)
{
    // An existing .dat path wins. It is made absolute, so the stored brand does not depend on the
    // current folder.
    if (brand.endsWith(QLatin1String(".dat"), Qt::CaseInsensitive) && QFileInfo(brand).isFile())
        return systemPath(QFileInfo(brand).absoluteFilePath());
    // Shipped files are tried in ListBrandFiles order, and the first match wins. The base name is
    // compared before the file is loaded, and a file that fails to load is skipped without a
    // message.
    for (const std::string& path : ListBrandFiles(shippedBrandFolder().toStdString())) {
        if (QFileInfo(QString::fromStdString(path))
                .completeBaseName()
                .compare(brand, Qt::CaseInsensitive) == 0)
            return path;
        try {
            const CPaintBrand b = CPaintBrand::Load(path);
            if (QString::fromLatin1(b.brandName).compare(brand, Qt::CaseInsensitive) == 0)
                return path;
        } catch (const BrandFileError&) {
        }
    }
    return std::nullopt;
}

// The sentence for a Prepare that made no pattern. The document's own
// message (a pattern too large, a brand that cannot be read) says it best;
// otherwise the tool's status is turned into what the user can do about it.
QString whyNoPattern(const CliHost& host, const ToolSite& site)
{
    // A message the document gave the host takes precedence over the tool status.
    if (!host.lastError().empty()) return pathFromSystem(host.lastError());
    switch (site.lastToolStatus()) {
    // A status of 0 with no pattern is read as having no paints to work with.
    case 0:
        return QStringLiteral("no paints to make it with. Choose another brand or more colours.");
    case TOOL_NO_MEMORY:
        return QStringLiteral("not enough memory. Choose fewer pages or a lower resolution.");
    default:
        return QStringLiteral("an image tool failed (status %1). Try another picture or a "
                              "smaller pattern.")
            .arg(site.lastToolStatus());
    }
}

void printTiming(const char* stage, double ms)
{
    // The stage name is padded to 10 characters and the time right-aligned in 8 with one decimal,
    // so the stages line up in a column.
    std::fprintf(stderr, "  %-10s %8.1f ms\n", stage, ms);
}

} // namespace

int runPrepare(const QStringList& args)
{
    PrepareOptions o;
    if (wantsHelp(args)) return printHelp(kUsage);
    if (const std::optional<QString> problem = parse(args, o)) return reportUsage(*problem, kUsage);
    // absolute and is_directory report through ec instead of throwing. Any failure counts as a
    // missing folder, so "-o nofolder/x.mop" stops here before the picture is loaded.
    std::error_code ec;
    const std::filesystem::path outFolder =
        std::filesystem::absolute(systemPath(o.output), ec).parent_path();
    if (!std::filesystem::is_directory(outFolder, ec))
        return reportError(QStringLiteral("the folder of %1 does not exist").arg(o.output));

    // The user's settings stay untouched: this run's choices live in memory.
    MemorySettings settings;
    settings.setInt("SETTINGS", "USECURPRN", 0);
    // Pages are stored one less than --pages, so "--pages 3" stores 2.
    settings.setInt("SETTINGS", "NUMPAGES", o.pages - 1);
    settings.setInt("SETTINGS", "PRNPAGESIZE", o.paper);
    settings.setInt("SETTINGS", "PRNRES", o.resolution);
    settings.setInt("SETTINGS", "PRNORIENT", o.landscape ? 1 : 0);
    settings.setInt("SETTINGS", "TESSELMETHOD", o.method);
    settings.setInt("SETTINGS", "NEEDEDNUMCOLORS", o.colors);
    settings.setInt("COLORCORRECTION", "PERCENT", o.brightness);
    // The paintable options write their own settings keys next to the ones above.
    o.paintable.writeSettings(settings);
    // Without --brand, no BRAND key is set in these in-memory settings.
    if (!o.brand.isEmpty()) {
        const std::optional<std::string> brand = findBrand(o.brand);
        if (!brand)
            return reportError(
                QStringLiteral("unknown brand \"%1\" (see pigmenta-cli brands)").arg(o.brand));
        // The resolved file path is stored, not the name the user typed.
        settings.setString("SETTINGS", "BRAND", *brand);
    }

    QElapsedTimer clock;
    clock.start();
    QString error;
    QString warning;
    // The decode time covers loading the whole picture file. A warning is printed, and the command
    // carries on.
    WA picture = loadPicture(o.picture, &error, &warning);
    if (picture.isNull()) return reportError(error);
    if (!warning.isEmpty()) reportWarning(warning);
    const double decodeMs = double(clock.nsecsElapsed()) / 1e6;

    try {
        // The progress line is shown only when stderr (descriptor 2) is a terminal.
        CliHost host(::isatty(2) == 1);
        ToolSite site;
        // Tools are registered in site before the document is built with it.
        registerStandardTools(site);
        CTessel20Doc doc(host, settings, DocPaths{shippedBrandFolder().toStdString()}, &site);
        DocPatternPipeline generator(site, settings);
        // The pipeline is set before ReplacePicture and Prepare, so Prepare runs through it and
        // its stage timings are gathered.
        doc.setPipeline(&generator);
        // The picture is moved into the document and must not be used afterwards. Its absolute
        // path is recorded as the picture's origin.
        doc.ReplacePicture(std::move(picture), ORIGIN_FILE,
                           systemPath(QFileInfo(o.picture).absoluteFilePath()));
        // Prepare leaves a core idle much of the time: the picture's block,
        // the largest part of the file, is compressed there meanwhile.
        doc.compressInitialPictureAhead();
        clock.restart();
        doc.OnCommand(cmd::Prepare);
        const double prepareMs = double(clock.nsecsElapsed()) / 1e6;
        // The test for success is whether a converted picture now exists. whyNoPattern explains
        // the failure when it does not.
        if (!doc.hasConverted())
            return reportError(QStringLiteral("could not make a pattern of %1: %2")
                                   .arg(o.picture, whyNoPattern(host, site)));
        clock.restart();
        std::string saveError;
        // A save failure is reported with its path made readable by pathFromSystem.
        if (!doc.OnSaveDocument(systemPath(o.output), &saveError))
            return reportError(pathFromSystem(saveError));
        const double saveMs = double(clock.nsecsElapsed()) / 1e6;
        // The pipeline supplies the per-stage times. Decode, prepare and save are the times
        // measured here, so the stages need not add up to the prepare total.
        if (o.timings) {
            const DocPatternPipeline::Timings& t = generator.timings();
            std::fprintf(stderr, "stages of %s (%d x %d pattern):\n",
                         terminalText(o.picture).c_str(), doc.convertedPicture().width(),
                         doc.convertedPicture().height());
            printTiming("decode", decodeMs);
            printTiming("colours", t.colors);
            printTiming("filter", t.filter);
            printTiming("resize", t.resize);
            printTiming("mapping", t.mapping);
            printTiming("spots", t.spots);
            printTiming("render", t.render);
            printTiming("prepare", prepareMs);
            printTiming("save", saveMs);
        }
        // Nothing was written to stdout, so the command returns 0 without finishOutput.
        return 0;
    } catch (const std::bad_alloc&) {
        return reportError(QStringLiteral("not enough memory to make a pattern of %1. Choose fewer "
                                          "pages or a lower resolution.")
                               .arg(o.picture));
    } catch (const std::exception& e) {
        return reportError(pathFromSystem(e.what()));
    }
}

} // namespace pigmenta::cli
