// What a modder waits for on screen, offscreen and painted (QWidget::grab):
//   - the main window's first paint on a loaded document of 10,000 and 100,000 weapons, next to
//     formatting the row texts of every row once (the view formats only the rows it shows, so the
//     first paint must stay within 1.5x of that, and far below it for big lists);
//   - opening each type's edit dialog, from template to painted widgets, next to an empty QDialog
//     (goal: at most 20x).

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

#include <cstdlib>
#include <memory>
#include <string>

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

void BM_MainWindowFirstPaint(benchmark::State& state) {
    Loaded loaded(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        mods::WeaponDocument document(loaded.workspace, {});
        editor::MainWindow window(document, {});
        window.show();
        QPixmap painted = window.grab();
        benchmark::DoNotOptimize(painted.cacheKey());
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

BENCHMARK(BM_FormatEveryRow)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainWindowFirstPaint)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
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
