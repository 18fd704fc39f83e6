// The "Colors" dialog with the largest shipped brand (213 paints) under the
// offscreen platform: opening it on a palette of every paint of the brand
// (brand list filled, list laid out and painted once), and one sort by each
// column of the details view followed by a repaint of the list.
//
// Goal: opening and each sort within 50 ms.

#include "app/dialogs/color_selector.h"
#include "app/dialogs/colors_dialog.h"
#include "doc/settings.h"
#include "palette/paint_brand.h"

#include <QApplication>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace pigmenta;

namespace {

const std::string kBrandFolder = PIGMENTA_SOURCE_DIR "/data/brands";
const std::string kBrand = kBrandFolder + "/RAL Classic.dat";

std::unique_ptr<CTesselParams> wholeBrandPalette()
{
    MemorySettings settings;
    settings.setString("SETTINGS", "BRAND", kBrand);
    auto params = std::make_unique<CTesselParams>(settings, kBrandFolder);
    params->setBrandFile(kBrand);
    const CPaintBrand brand = CPaintBrand::Load(kBrand);
    params->clearColors();
    for (int i = 0; i < brand.size(); ++i) {
        CFlossColor c = *brand.paints[size_t(i)];
        c.paletteIndex = i;
        params->appendColor(c);
    }
    params->setPaletteFixed(true);
    return params;
}

void BM_OpenColorsDialog(benchmark::State& state)
{
    const auto params = wholeBrandPalette();
    for (auto _ : state) {
        dialogs::ColorsDialog d(*params, {}, {"/nonexistent", 100, true});
        d.resize(640, 560);
        benchmark::DoNotOptimize(d.grab());
    }
}
BENCHMARK(BM_OpenColorsDialog)->Unit(benchmark::kMillisecond);

void BM_SortColorsByColumn(benchmark::State& state)
{
    const auto params = wholeBrandPalette();
    dialogs::ColorsDialog d(*params, {}, {"/nonexistent", 100, true});
    d.resize(640, 560);
    d.show();
    QTableView* table = d.selector()->detailsTable();
    const int column = int(state.range(0));
    for (auto _ : state) {
        d.selector()->model()->sortByColumn(column);
        benchmark::DoNotOptimize(table->viewport()->grab());
    }
}
BENCHMARK(BM_SortColorsByColumn)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
