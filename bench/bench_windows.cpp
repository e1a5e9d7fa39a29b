// What a modder waits for on screen, offscreen and painted (QWidget::grab):
//   - the main window's first paint on a loaded document of 10,000 and 100,000 weapons, next to
//     formatting the row texts of every row once (the view formats only the rows it shows, so the
//     first paint must stay within 1.5x of that, and far below it for big lists), and on an empty
//     document: the window's own cost, menus, filter bar, buttons and panels, that rows add to;
//   - a page of the list scrolled into view and painted;
//   - opening each type's edit dialog, from template to painted widgets, next to an empty QDialog
//     (goal: at most 20x), and next to the floor: as many plain widgets as the missile dialog
//     holds, built, laid out and painted with none of the dialog's own work.
// Every time is the fastest of five repetitions ("_min"): the machine is shared, and a slow
// repetition measures the other programs. Closing a window is not part of what is timed.

#include "dialogs/EditDialogs.h"
#include "editor/MainWindow.h"
#include "mods/ModWorkspace.h"
#include "mods/WeaponDocument.h"
#include "toolkit/EditDialogWindow.h"
#include "toolkit/EditorStyle.h"
#include "weapons/DerivedValues.h"
#include "weapons/WeaponRowText.h"
#include "weapons/WeaponTables.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace sv2;

std::unique_ptr<weapons::WeaponRecord> MakeWeapon(int i) {
    auto r = weapons::NewRecord(i % 8);
    const std::string digits = std::to_string(i);
    std::u16string name = u"W";
    name.append(digits.begin(), digits.end());
    weapons::SetFieldText(r->common.TypeName, name);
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

// Scrolling a page down the list of 10,000 weapons: the rows the view then paints. What a modder
// waits for at every Page Down; the delegate's text drawing is most of it.
void BM_ScrollOnePage(benchmark::State& state) {
    Loaded loaded(10000);
    mods::WeaponDocument document(loaded.workspace, mods::EditorSettings{});
    editor::MainWindow window(document, std::u16string());
    window.show();
    const QTableView* view = nullptr;
    for (QTableView* table : window.findChildren<QTableView*>()) {
        if (table->accessibleName() == QStringLiteral("Weapons"))
            view = table;
    }
    QScrollBar* bar = view->verticalScrollBar();
    for (auto _ : state) {
        const int next = bar->value() + bar->pageStep();
        bar->setValue(next > bar->maximum() ? 0 : next);
        QPixmap painted = view->viewport()->grab();
        benchmark::DoNotOptimize(painted.cacheKey());
    }
}

// The fastest of five repetitions, in milliseconds (for BENCHMARK(...)->Apply).
void FastestOfFive(benchmark::internal::Benchmark* bench) {
    bench->Repetitions(5)
        ->ComputeStatistics(
            "min",
            [](const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); })
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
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

// How many widgets of each kind the missile dialog holds.
struct WidgetCounts {
    int groups = 0;
    int labels = 0;
    int edits = 0;
    int checks = 0;
    int lists = 0;
};

WidgetCounts CountMissileWidgets() {
    auto record = MakeWeapon(weapons::kTypeMissile);
    auto dialog = dialogs::MakeEditDialog(weapons::kTypeMissile);
    dialog->LoadFromRecord(*record);
    toolkit::EditDialogWindow window(*dialog);
    WidgetCounts counts;
    counts.groups = static_cast<int>(window.findChildren<QGroupBox*>().size());
    counts.labels = static_cast<int>(window.findChildren<QLabel*>().size());
    counts.edits = static_cast<int>(window.findChildren<QLineEdit*>().size());
    counts.checks = static_cast<int>(window.findChildren<QCheckBox*>().size());
    counts.lists = static_cast<int>(window.findChildren<QComboBox*>().size());
    return counts;
}

// The floor: the missile dialog's number of group boxes, labels, line edits, check boxes and lists
// in grids in the group boxes, and OK and Cancel; no template, values, rules or column balancing.
void BM_PlainWidgetsFloor(benchmark::State& state) {
    const WidgetCounts counts = CountMissileWidgets();
    state.counters["widgets"] = counts.groups + counts.labels + counts.edits + counts.checks + counts.lists;
    for (auto _ : state) {
        QDialog dialog;
        auto* outer = new QVBoxLayout(&dialog);
        auto* body = new QHBoxLayout;
        outer->addLayout(body);
        std::vector<QGridLayout*> grids;
        for (int g = 0; g < counts.groups; ++g) {
            auto* box = new QGroupBox(QStringLiteral("Group %1").arg(g), &dialog);
            grids.push_back(new QGridLayout(box));
            body->addWidget(box);
        }
        // Dealt to the groups in turn, one per row, labels and boxes side by side.
        int next = 0;
        auto place = [&](QWidget* widget, int column) {
            QGridLayout* grid = grids[static_cast<std::size_t>(next++ % counts.groups)];
            grid->addWidget(widget, grid->rowCount(), column);
        };
        for (int i = 0; i < counts.labels; ++i)
            place(new QLabel(QStringLiteral("Label %1").arg(i)), 0);
        for (int i = 0; i < counts.edits; ++i)
            place(new QLineEdit(QStringLiteral("%1.5").arg(i)), 1);
        for (int i = 0; i < counts.checks; ++i)
            place(new QCheckBox(QStringLiteral("Check %1").arg(i)), 0);
        for (int i = 0; i < counts.lists; ++i) {
            auto* list = new QComboBox;
            list->addItems({QStringLiteral("None"), QStringLiteral("One"), QStringLiteral("Two")});
            place(list, 1);
        }
        outer->addWidget(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog));
        dialog.show();
        QPixmap painted = dialog.grab();
        benchmark::DoNotOptimize(painted.cacheKey());
    }
}

BENCHMARK(BM_FormatEveryRow)->Arg(10000)->Arg(100000)->Apply(FastestOfFive);
BENCHMARK(BM_MainWindowFirstPaint)->Arg(0)->Arg(10000)->Arg(100000)->UseManualTime()->Apply(FastestOfFive);
BENCHMARK(BM_ScrollOnePage)->Apply(FastestOfFive);
BENCHMARK(BM_EmptyDialog)->Apply(FastestOfFive);
BENCHMARK(BM_PlainWidgetsFloor)->Apply(FastestOfFive);
BENCHMARK(BM_OpenEditDialog)->DenseRange(0, 7)->Apply(FastestOfFive);

} // namespace

int main(int argc, char** argv) {
    // Offscreen on a 1366x768 screen, the smallest the windows are laid out for: on offscreen's own
    // 800x800 screen the larger dialogs would scroll and paint only what is in view. A platform
    // named in QT_QPA_PLATFORM (xcb under Xvfb) is used as it is.
    const std::filesystem::path screen = std::filesystem::temp_directory_path() / "sv2-bench-screen.json";
    std::ofstream(screen) << R"({"screens":[{"name":"Screen","x":0,"y":0,"width":1366,"height":768,)"
                          << R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})";
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screen.string()).c_str(), 0);
    QApplication app(argc, argv);
    toolkit::InstallEditorStyle(); // as the editor does
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
