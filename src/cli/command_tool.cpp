// pigmenta-cli tool NAME IN OUT VALUES FORMAT: runs one named image tool on a
// picture file, as the pattern pipeline and the picture editing commands do.

#include "acquire/image_file.h"
#include "cli/commands.h"
#include "pattern/imaging/tools/standard_tools.h"
#include "pattern/tool_runner.h"

#include <cstdio>

namespace pigmenta::cli {

namespace {

// Tools that make a new image; the others change the picture in place.
bool makesNewImage(const QString& name)
{
    return name == QLatin1String("Change_Size") || name == QLatin1String("ImageRotate");
}

} // namespace

int runTool(const QStringList& args)
{
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: pigmenta-cli tool NAME IN OUT VALUES FORMAT\n"
                             "  e.g. pigmenta-cli tool graham_filt in.png out.png 9,9,0,0 "
                             "%%d,%%d,%%d,%%d\n");
        return 2;
    }
    const QString& name = args[0];
    ToolSite site;
    registerStandardTools(site);
    if (site.toolId(name.toStdString()) == 0) {
        std::fprintf(stderr, "pigmenta-cli: unknown tool \"%s\"\n", qPrintable(name));
        return 2;
    }
    QString error;
    WA picture = loadPicture(args[1], &error);
    if (picture.isNull()) {
        std::fprintf(stderr, "pigmenta-cli: %s\n", qPrintable(error));
        return 1;
    }
    const std::string values = args[3].toStdString(), format = args[4].toStdString();
    WA result;
    int ok;
    if (makesNewImage(name)) {
        ok = RunToolToNewImage(site, name.toStdString(), picture, result, values, format);
    } else {
        ok = RunToolInPlace(site, name.toStdString(), picture, values, format);
        result = picture;
    }
    if (!ok) {
        std::fprintf(stderr, "pigmenta-cli: tool %s failed with status %d\n", qPrintable(name),
                     site.lastToolStatus());
        return 1;
    }
    if (!savePicture(result, args[2], &error)) {
        std::fprintf(stderr, "pigmenta-cli: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}

} // namespace pigmenta::cli
