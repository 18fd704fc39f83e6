#include "acquire/data_folders.h"
#include "cli/commands.h"
#include "palette/paint_brand.h"

#include <cstdio>

namespace pigmenta::cli {

// Lists the brand files the program would offer, first brand first.
int runBrands(const QStringList& args)
{
    const QString folder = args.value(0, shippedBrandFolder());
    const std::vector<std::string> files = ListBrandFiles(folder.toStdString());
    if (files.empty()) {
        std::fprintf(stderr, "pigmenta-cli: no brand files (*.dat) in %s\n",
                     qPrintable(folder));
        return 1;
    }
    for (const std::string& path : files) {
        try {
            const CPaintBrand brand = CPaintBrand::Load(path);
            std::printf("%-20s %4d paints  %s\n", brand.brandName.c_str(), brand.size(),
                        path.c_str());
        } catch (const BrandFileError& e) {
            std::fprintf(stderr, "pigmenta-cli: %s\n", e.what());
        }
    }
    return 0;
}

} // namespace pigmenta::cli
