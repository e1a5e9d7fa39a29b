// The main window's editing on 100,000 weapons, each next to what it must not exceed twice over:
//   - one keystroke in the filter box (the filter model filtering every row again), next to a
//     case-insensitive substring scan of every weapon's name and full name;
//   - undoing and redoing a one-row command (Delete in the middle) through the undo stack, next to
//     the command and its inverse run on the document directly.
// Every time is the fastest of five repetitions ("_min"): the machine is shared.

#include "editor/ListUndoStep.h"
#include "editor/WeaponFilter.h"
#include "mods/ModWorkspace.h"
#include "mods/WeaponDocument.h"
#include "toolkit/WeaponTableModel.h"
#include "weapons/WeaponRecord.h"

#include <QApplication>
#include <QStringView>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace sv2;

std::unique_ptr<weapons::WeaponRecord> MakeWeapon(int i) {
    auto r = weapons::NewRecord(i % 8);
    // Appended, not concatenated: GCC 12 warns a false -Wrestrict on the concatenation.
    std::string name = "W";
    name += std::to_string(i);
    std::string full = "Weapon number ";
    full += std::to_string(i);
    weapons::SetFieldText(r->common.TypeName, std::u16string(name.begin(), name.end()));
    weapons::SetFieldText(r->common.FullName, std::u16string(full.begin(), full.end()));
    r->common.Mass = static_cast<float>(i % 2000);
    return r;
}

struct Loaded {
    explicit Loaded(int count) {
        for (int i = 0; i < count; ++i)
            workspace.list.Append(MakeWeapon(i));
        document = std::make_unique<mods::WeaponDocument>(workspace, mods::EditorSettings{});
    }
    mods::ModWorkspace workspace;
    std::unique_ptr<mods::WeaponDocument> document;
};

void FastestOfFive(benchmark::internal::Benchmark* b) {
    b->Repetitions(5)->ReportAggregatesOnly(true)->ComputeStatistics(
        "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

QStringView View(std::u16string_view text) {
    return QStringView(text.data(), static_cast<qsizetype>(text.size()));
}

// The floor: every name and full name searched for the text, ignoring case.
void BM_SubstringScan(benchmark::State& state) {
    Loaded loaded(static_cast<int>(state.range(0)));
    const QString texts[] = {QStringLiteral("w12"), QStringLiteral("w123")};
    int k = 0;
    for (auto _ : state) {
        const QString& text = texts[k++ % 2];
        int hits = 0;
        for (const weapons::WeaponRecord* r : loaded.workspace.list)
            hits += View(weapons::FieldText(r->common.TypeName)).contains(text, Qt::CaseInsensitive) ||
                    View(weapons::FieldText(r->common.FullName)).contains(text, Qt::CaseInsensitive);
        benchmark::DoNotOptimize(hits);
    }
}

// One keystroke: the filter text changes between "w12" and "w123" and every row is filtered again.
void BM_FilterKeystroke(benchmark::State& state) {
    Loaded loaded(static_cast<int>(state.range(0)));
    toolkit::WeaponTableModel model(*loaded.document);
    editor::WeaponFilterModel filter(model);
    const QString texts[] = {QStringLiteral("w12"), QStringLiteral("w123")};
    int k = 0;
    for (auto _ : state) {
        editor::WeaponFilterSettings settings;
        settings.text = texts[k++ % 2];
        filter.SetFilter(settings);
        benchmark::DoNotOptimize(filter.rowCount());
    }
}

// The command and its inverse on the document: Delete of the middle row, then putting it back.
void BM_DeleteAndInverse(benchmark::State& state) {
    Loaded loaded(static_cast<int>(state.range(0)));
    toolkit::WeaponTableModel model(*loaded.document);
    const int middle = loaded.document->Count() / 2;
    for (auto _ : state) {
        mods::ListChange change = loaded.document->Delete(middle);
        loaded.document->InsertRecords(middle, std::move(change.taken), change.before);
    }
}

// The same pair as an undo and a redo of the pushed Delete step.
void BM_UndoRedoDelete(benchmark::State& state) {
    Loaded loaded(static_cast<int>(state.range(0)));
    toolkit::WeaponTableModel model(*loaded.document);
    QUndoStack stack;
    const int middle = loaded.document->Count() / 2;
    stack.push(new editor::ListUndoStep(*loaded.document, loaded.document->Delete(middle), middle,
                                        QStringLiteral("Delete"), {}));
    for (auto _ : state) {
        stack.undo();
        stack.redo();
    }
}

BENCHMARK(BM_SubstringScan)->Arg(100000)->Apply(FastestOfFive);
BENCHMARK(BM_FilterKeystroke)->Arg(100000)->Apply(FastestOfFive);
BENCHMARK(BM_DeleteAndInverse)->Arg(100000)->Apply(FastestOfFive);
BENCHMARK(BM_UndoRedoDelete)->Arg(100000)->Apply(FastestOfFive);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
