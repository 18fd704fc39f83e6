// pigmenta-cli info PROJECT.mop: what a project holds, as JSON.

#include "acquire/data_folders.h"
#include "acquire/system_path.h"
#include "cli/cli_report.h"
#include "cli/commands.h"
#include "cli/json_writer.h"
#include "doc/tessel20_doc.h"

#include <cstdio>

namespace pigmenta::cli {

namespace {

// Nothing to ask on the command line: every question is answered No.
struct QuietHost : DocHost {
    MsgAnswer messageBox(int, MsgStyle, const std::string&) override { return MsgAnswer::No; }
};

void writeImage(JsonWriter& json, const char* name, const WA& image)
{
    json.key(name);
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

} // namespace

int runInfo(const QStringList& args)
{
    const char* usage = "usage: pigmenta-cli info PROJECT.mop\n"
                        "  prints what a project holds as JSON: its stage, images, paints\n";
    if (wantsHelp(args)) return printHelp(usage);
    if (args.size() != 1) {
        std::fputs(usage, stderr);
        return 2;
    }
    if (args.first().startsWith(QLatin1Char('-')))
        return reportUsage(QStringLiteral("unknown option %1").arg(args.first()), usage);
    const std::string path = systemPath(args.first());
    QuietHost host;
    MemorySettings settings; // the user's settings stay untouched
    try {
        CTessel20Doc doc(host, settings, DocPaths{shippedBrandFolder().toStdString()});
        std::string error;
        if (!doc.OnOpenDocument(path, &error)) {
            return reportError(openError(path, error));
        }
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
        const PatternInfo info = doc.patternInfo();
        json.key("used_colors");
        json.value(info.usedColors);
        json.key("brands");
        json.beginArray();
        for (const std::string& b : info.brands) json.value(b);
        json.endArray();
        json.endObject();
        std::fputs(json.text().c_str(), stdout);
        return finishOutput();
    } catch (const std::exception& e) {
        return reportError(pathFromSystem(e.what()));
    }
}

} // namespace pigmenta::cli
