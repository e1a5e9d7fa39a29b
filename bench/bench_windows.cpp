// What a modder waits for on screen, offscreen and painted (QWidget::grab):
//   - the main window's first paint on a loaded document of 10,000 and 100,000 weapons, next to
//     formatting the row texts of every row once (the view formats only the rows it shows, so the
//     first paint must stay within 1.5x of that, and far below it for big lists);
//   - opening each type's edit dialog, from template to painted widgets, next to an empty QDialog
//     (goal: at most 20x).
// Each runs five times and reports the fastest as well ("_min"): on a shared machine the slowest
// runs measure the neighbours. Closing a window is not part of what is timed.

#include "dialogs/EditDialogs.h"
#include "editor/MainWindow.h"
#include "mods/ModWorkspace.h"
#include "mods/WeaponDocument.h"
#include "toolkit/EditDialogWindow.h"
#include "weapons/DerivedValues.h"
#include "weapons/WeaponRowText.h"

#include <QApplication>
#include <QDialog>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace sv2;

std::unique_ptr<weapons::WeaponRecord> MakeWeapon(int i) {
    auto r = weapons::NewRecord(i % 8);
    const std::string name = "W" + std::to_string(i);
    weapons::SetFieldText(r->common.TypeName, std::u16string(name.begin(), name.end()));
    r->common.Mass = static_cast<float>(i % 2000);
    r->common.StationClass = 1u << (i % 20);
    return r;
}

struct Loaded {
    explicit Loaded(int count) {
        for (int i = 0; i < count; ++i)
            workspace.list.Append(MakeWeapon(i));
        workspace.savedGameName = u"Bench";
    }
    mods::ModWorkspace workspace;
};

void BM_FormatEveryRow(benchmark::State& state) {
    Loaded loaded(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::size_t total = 0;
        for (const weapons::WeaponRecord* record : loaded.workspace.list)
            for (int c = 0; c < weapons::kWeaponColumnCount; ++c)
                total += weapons::WeaponColumnText(*record, c).size();
        benchmark::DoNotOptimize(total);
    }
}

// From the loaded document to the painted window; the window's destruction is left out.
void BM_MainWindowFirstPaint(benchmark::State& state) {
    Loaded loaded(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto document = std::make_unique<mods::WeaponDocument>(loaded.workspace, mods::EditorSettings{});
        auto window = std::make_unique<editor::MainWindow>(*document, std::u16string());
        window->show();
        QPixmap painted = window->grab();
        benchmark::DoNotOptimize(painted.cacheKey());
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        window.reset();
        document.reset();
    }
}

void BM_EmptyDialog(benchmark::State& state) {
    for (auto _ : state) {
        QDialog dialog;
        dialog.show();
        QPixmap painted = dialog.grab();
        benchmark::DoNotOptimize(painted.cacheKey());
    }
}

void BM_OpenEditDialog(benchmark::State& state) {
    const auto type = static_cast<std::int32_t>(state.range(0));
    auto record = MakeWeapon(type);
    for (auto _ : state) {
        auto dialog = dialogs::MakeEditDialog(type);
        dialog->LoadFromRecord(*record);
        toolkit::EditDialogWindow window(*dialog);
        window.show();
        QPixmap painted = window.grab();
        benchmark::DoNotOptimize(painted.cacheKey());
    }
}

double Fastest(const std::vector<double>& runs) {
    return runs.empty() ? 0.0 : *std::min_element(runs.begin(), runs.end());
}

BENCHMARK(BM_FormatEveryRow)
    ->Arg(10000)
    ->Arg(100000)
    ->Repetitions(5)
    ->ComputeStatistics("min", Fastest)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainWindowFirstPaint)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Repetitions(5)
    ->ComputeStatistics("min", Fastest)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyDialog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenEditDialog)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
