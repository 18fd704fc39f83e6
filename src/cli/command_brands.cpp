// pigmenta-cli brands [FOLDER]: the paint brands the program would offer.

#include "acquire/data_folders.h"
#include "acquire/system_path.h"
#include "cli/cli_report.h"
#include "cli/commands.h"
#include "palette/paint_brand.h"

#include <cstdio>

namespace pigmenta::cli {

namespace {

// Brand names are single-byte (Latin-1) text from the file.
QString brandText(const std::string& latin1)
{
    return QString::fromLatin1(latin1.data(), qsizetype(latin1.size()));
}

} // namespace

// Lists the brand files the program would offer, first brand first.
int runBrands(const QStringList& args)
{
    const char* usage = "usage: pigmenta-cli brands [FOLDER]\n"
                        "  lists the paint brands (*.dat) of FOLDER, by default the shipped ones\n";
    if (wantsHelp(args)) return printHelp(usage);
    if (args.size() > 1) return reportUsage(QStringLiteral("more than one folder given"), usage);
    if (args.size() == 1 && args.first().startsWith(QLatin1Char('-')))
        return reportUsage(QStringLiteral("unknown option %1").arg(args.first()), usage);
    const QString folder = args.value(0, shippedBrandFolder());
    const std::vector<std::string> files = ListBrandFiles(systemPath(folder));
    if (files.empty())
        return reportError(QStringLiteral("no brand files (*.dat) in %1").arg(folder));
    for (const std::string& path : files) {
        try {
            const CPaintBrand brand = CPaintBrand::Load(path);
            // Names are escaped: a brand file is data, and an escape sequence
            // in it must not reach the terminal.
            std::printf("%-20s %4d paints  %s\n",
                        terminalText(brandText(brand.brandName), false).c_str(), brand.size(),
                        terminalText(path, false).c_str());
        } catch (const BrandFileError& e) {
            reportError(pathFromSystem(e.what()));
        }
    }
    return finishOutput();
}

} // namespace pigmenta::cli
