// pigmenta-cli info PROJECT.mop: what a project holds, as JSON.

#include "acquire/data_folders.h"
#include "acquire/image_file.h"
#include "cli/cli_options.h"
#include "acquire/system_path.h"
#include "cli/cli_report.h"
#include "cli/commands.h"
#include "cli/json_writer.h"
#include "doc/paintable_params.h"
#include "doc/tessel20_doc.h"
#include "pattern/label_layout.h"
#include "pattern/paint_report.h"
#include "pattern/render_pattern.h"

#include <cstdio>

namespace pigmenta::cli {

namespace {

// Nothing to ask on the command line: every question is answered No.
struct QuietHost : DocHost {
    // Only messageBox is overridden here; every other DocHost member keeps the base class
    // behaviour.
    MsgAnswer messageBox(int, MsgStyle, const std::string&) override { return MsgAnswer::No; }
};

void writeImage(JsonWriter& json, const char* name, const WA& image)
{
    json.key(name);
    // A missing image is written as null under its name, so all four image keys are always
    // present. "kind" is the numeric image type.
    if (image.isNull()) {
        json.null();
        return;
    }
    json.beginObject();
    json.key("width");
    json.value(image.width());
    json.key("height");
    json.value(image.height());
    json.key("kind");
    json.value(int(image.type()));
    json.endObject();
}

void writeColors(JsonWriter& json, const CTesselParams& params)
{
    json.key("colors");
    json.beginArray();
    // One object per palette entry, in palette order. The channels are cast to int before they are
    // passed to the writer.
    for (const CFlossColor& c : params.colors()) {
        json.beginObject();
        json.key("name");
        json.value(c.name);
        json.key("catalogue");
        json.value(c.catalogNumber);
        json.key("brand");
        json.value(c.brand);
        json.key("rgb");
        json.beginArray();
        json.value(int(c.red));
        json.value(int(c.green));
        json.value(int(c.blue));
        json.endArray();
        json.endObject();
    }
    json.endArray();
}

// Per paint of the palette: its share of the pattern, its area on the
// printed sheet, its areas, and how far the picture's pixels under it are
// from it (CIEDE2000, against the picture scaled to the pattern).
void writePaintUse(JsonWriter& json, const CTessel20Doc& doc, int dpi, int dots)
{
    // Without a converted picture, this returns before writing anything, so the "print" and
    // "paints" keys are left out entirely.
    if (!doc.hasConverted()) return;
    const WA& index = doc.indexMap();
    // picture stays null when the project has no initial picture. paintReport then gets a null
    // picture, and the colour difference keys are skipped below.
    WA picture;
    if (doc.hasInitial()) {
        // The original is scaled to exactly the index map's size, ignoring aspect ratio, so each
        // pattern pixel has exactly one picture pixel under it to compare against.
        const QImage scaled = toQImage(doc.initialPicture())
                                  .convertToFormat(QImage::Format_RGB888)
                                  .scaled(index.width(), index.height(), Qt::IgnoreAspectRatio,
                                          Qt::SmoothTransformation);
        picture = fromQImage(scaled);
    }
    std::vector<Rgb> paints;
    for (const CFlossColor& c : doc.params().colors())
        paints.push_back(Rgb{c.red, c.green, c.blue});
    const std::vector<PaintUse> uses = paintReport(index, picture, paints);
    // Shares are taken of the whole map. For example, a 100 x 50 map with 1250 pixels of one paint
    // gives share_percent 25.
    const double total = double(index.width()) * index.height();
    // Areas are pixels times the square of mmPerPixel. At 0.2 mm per pixel, 1000 pixels give 40
    // mm2.
    const double mmPerPixel = 1.0 / patternPixelsPerMm(dpi, dots);
    json.key("print");
    json.beginObject();
    json.key("dpi");
    json.value(dpi);
    json.key("dots_per_pixel");
    json.value(dots);
    json.endObject();
    json.key("paints");
    json.beginArray();
    // Bounded by both sizes, so a report shorter than the palette writes only the paints it
    // covers.
    for (size_t p = 0; p < paints.size() && p < uses.size(); ++p) {
        const PaintUse& u = uses[p];
        json.beginObject();
        json.key("name");
        json.value(doc.params().colors()[p].name);
        json.key("pixels");
        // The count is cast to long long before it is passed to the writer.
        json.value(static_cast<long long>(u.pixels));
        json.key("share_percent");
        json.value(100.0 * double(u.pixels) / total, 2);
        json.key("area_mm2");
        json.value(double(u.pixels) * mmPerPixel * mmPerPixel, 1);
        json.key("areas");
        json.value(u.areas);
        json.key("smallest_area_mm2");
        json.value(double(u.smallestArea) * mmPerPixel * mmPerPixel, 2);
        if (!picture.isNull()) {
            json.key("delta_e_2000_mean");
            json.value(u.meanDeltaE, 2);
            json.key("delta_e_2000_max");
            json.value(u.maxDeltaE, 2);
            json.key("delta_e_76_mean");
            json.value(u.meanDeltaE76, 2);
        }
        json.endObject();
    }
    json.endArray();
}

// With a number in every area: how many areas hold their number, how many
// have it outside on a leader line, and how many have no room for it at all.
void writeNumberCoverage(JsonWriter& json, const CTessel20Doc& doc)
{
    // Numbers are counted only for a converted numbers-method pattern whose paintable settings put
    // a number in every area. Otherwise no "numbers" key is written.
    if (!doc.hasConverted() || doc.params().tesselMethod() != PATTERN_NUMBERS ||
        !doc.paintable().labelEveryArea)
        return;
    const AreaMap areas = labelAreas(doc.indexMap());
    const std::vector<float> distance = distanceToAreaEdges(areas);
    const std::vector<int> shown = shownNumbers(doc.paintable(), doc.params().colors());
    // shownNumbers gives the number printed for each palette index. Past its end, the 1-based
    // palette position is used, so index 4 would show 5.
    const auto inkOf = [&](uint8_t p) {
        return numberInk(p < shown.size() ? shown[p] : p + 1);
    };
    // The areas' labels are placed, then laid out with their ink, and the layout is counted into
    // inside, leader and no-room totals.
    const NumberCoverage c = numberCoverage(
        areas, distance, layoutLabels(areas, distance, placeAreaLabels(areas, distance, 0, 0), inkOf), inkOf);
    json.key("numbers");
    json.beginObject();
    json.key("areas");
    json.value(c.areas);
    json.key("inside");
    json.value(c.inside);
    json.key("with_leader");
    json.value(c.leaders);
    json.key("without_room");
    json.value(c.withoutRoom);
    json.endObject();
}

} // namespace

int runInfo(const QStringList& args)
{
    const char* usage = "usage: pigmenta-cli info PROJECT.mop [--dpi 600] [--dots 4]\n"
                        "  prints what a project holds as JSON: its stage, images, paints, and\n"
                        "  per paint its share, area on the sheet (at --dpi and --dots per\n"
                        "  pattern pixel), areas and colour difference to the picture; with a\n"
                        "  number in every area, how many areas hold theirs\n";
    if (wantsHelp(args)) return printHelp(usage);
    // The printed size the areas are measured at: dots per inch and dots per
    // pattern pixel (a project does not record its printer).
    int dpi = 600, dots = 4;
    QStringList rest;
    // Options may come before or after the project, as in "info --dpi 300 p.mop". Every other word
    // goes to rest.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--dpi") || args[i] == QLatin1String("--dots")) {
            // A missing value and a value outside 1 to 100000 get the same message.
            const std::optional<int> v = i + 1 < args.size() ? intIn(args[i + 1], 1, 100000) : std::nullopt;
            if (!v) return reportUsage(QStringLiteral("%1 must be a positive number").arg(args[i]), usage);
            (args[i] == QLatin1String("--dpi") ? dpi : dots) = *v;
            ++i;
        } else if (args[i].startsWith(QLatin1Char('-'))) {
            return reportUsage(QStringLiteral("unknown option %1").arg(args[i]), usage);
        } else {
            rest << args[i];
        }
    }
    // Exactly one project is required. Zero or two words leave only the usage on stderr, with exit
    // code 2.
    if (rest.size() != 1) {
        std::fputs(usage, stderr);
        return 2;
    }
    const std::string path = systemPath(rest.first());
    QuietHost host;
    MemorySettings settings; // the user's settings stay untouched
    try {
        CTessel20Doc doc(host, settings, DocPaths{shippedBrandFolder().toStdString()});
        std::string error;
        if (!doc.OnOpenDocument(path, &error)) {
            return reportError(openError(path, error));
        }
        // Keys follow a fixed order. "print", "paints" and "numbers" appear only when their
        // functions find them applicable, so a reader of this JSON must treat them as optional.
        JsonWriter json;
        json.beginObject();
        json.key("stage");
        json.value(doc.stage());
        json.key("origin");
        json.value(doc.pictureOrigin());
        json.key("path");
        json.value(doc.originPath());
        json.key("images");
        json.beginObject();
        writeImage(json, "initial", doc.initialPicture());
        writeImage(json, "converted", doc.convertedPicture());
        writeImage(json, "index", doc.indexMap());
        writeImage(json, "pattern", doc.paintingPattern());
        json.endObject();
        json.key("method");
        json.value(doc.params().tesselMethod());
        writeColors(json, doc.params());
        writePaintUse(json, doc, dpi, dots);
        writeNumberCoverage(json, doc);
        const PatternInfo info = doc.patternInfo();
        json.key("used_colors");
        json.value(info.usedColors);
        json.key("brands");
        json.beginArray();
        for (const std::string& b : info.brands) json.value(b);
        json.endArray();
        json.endObject();
        // The JSON goes out in one write. finishOutput then turns a failed write into exit code 1.
        std::fputs(json.text().c_str(), stdout);
        return finishOutput();
    } catch (const std::exception& e) {
        return reportError(pathFromSystem(e.what()));
    }
}

} // namespace pigmenta::cli
