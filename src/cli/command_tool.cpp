// pigmenta-cli tool NAME IN OUT VALUES FORMAT: runs one named image tool on a
// picture file, as the pattern pipeline and the picture editing commands do.

#include "acquire/image_file.h"
#include "cli/cli_report.h"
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
    const char* usage = "usage: pigmenta-cli tool NAME IN OUT VALUES FORMAT\n"
                        "  e.g. pigmenta-cli tool graham_filt in.png out.png 9,9,0,0 %d,%d,%d,%d\n";
    if (wantsHelp(args)) return printHelp(usage);
    if (args.size() != 5) {
        std::fputs(usage, stderr);
        return 2;
    }
    const QString& name = args[0];
    ToolSite site;
    registerStandardTools(site);
    if (site.toolId(name.toStdString()) == 0) {
        return reportUsage(QStringLiteral("unknown tool \"%1\"").arg(name), usage);
    }
    QString error;
    QString warning;
    WA picture = loadPicture(args[1], &error, &warning);
    if (picture.isNull()) return reportError(error);
    if (!warning.isEmpty()) reportWarning(warning);
    const std::string values = args[3].toStdString(), format = args[4].toStdString();
    WA result;
    int ok;
    if (makesNewImage(name)) {
        ok = RunToolToNewImage(site, name.toStdString(), picture, result, values, format);
    } else {
        ok = RunToolInPlace(site, name.toStdString(), picture, values, format);
        result = picture;
    }
    if (!ok)
        return reportError(
            QStringLiteral("tool %1 failed with status %2").arg(name).arg(site.lastToolStatus()));
    if (!savePicture(result, args[2], &error)) return reportError(error);
    return 0;
}

} // namespace pigmenta::cli
