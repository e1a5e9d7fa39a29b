// The load and the folder list's counts read weapon folders on several threads; whatever the
// number, everything they give must be what one thread walking the folders in listing order gives:
// the records and their order, which came from folders, the folders passed over and why, and every
// note about files left out. The mod mixes everything the walk must get right in order: links to
// folders read already, a link loop, a dangling link, an unreadable data file, includes (missing,
// looping, found), a device name and folders whose names differ only in case.
#include "ModWorkflowFixture.h"

#include "mods/ModLoader.h"
#include "mods/OrderedWork.h"
#include "mods/SavedGameListing.h"
#include "weapons/WeaponRecord.h"

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace sv2;
using sv2::testing::MakeWeapon;
using sv2::testing::ModWorkflowTest;

class ParallelLoadTest : public ModWorkflowTest {
protected:
    void BuildMod() {
        tree.WriteSavedGame(Saved("mod"), "[Mods]\r\n");
        const std::string weapons = Weapons("mod");
        sv2::testing::ModTreeBuilder::FolderFiles includes;
        includes.extraIniTextAfter = "#include Missing.ini\r\n#include Shared.ini\r\n";
        for (int i = 0; i < 60; ++i) {
            const std::string name = "Weapon" + std::to_string(i);
            records.push_back(MakeWeapon(i % 8, platform::Utf8ToUtf16(name), 10.0f + static_cast<float>(i)));
            tree.WriteWeaponFolder(weapons, name, *records.back(), i % 5 == 0 ? includes : FolderFiles{});
            if (i % 5 == 0)
                tmp.WriteFile(weapons + "/" + name + "/Shared.ini",
                              "[Extra]\r\nKey=1\r\n#include Shared.ini\r\n");
        }
        // An override of a stock weapon, spelled differently.
        records.push_back(MakeWeapon(2, u"stockb", 77.0f));
        tree.WriteWeaponFolder(weapons, "stockb", *records.back());
        // A data file nobody can read.
        records.push_back(MakeWeapon(3, u"Fifo", 1.0f));
        tree.WriteWeaponFolder(weapons, "Fifo", *records.back());
        const fs::path data = tmp.Path() / weapons / "Fifo/Fifo_data.INI";
        fs::remove(data);
        EXPECT_EQ(::mkfifo(data.c_str(), 0644), 0);
        // Folders that differ only in case load as one weapon.
        records.push_back(MakeWeapon(0, u"Twin", 5.0f));
        tree.WriteWeaponFolder(weapons, "Twin", *records.back());
        tree.WriteWeaponFolder(weapons, "TWIN", *records.back());

        records.push_back(MakeWeapon(1, u"Linked", 20.0f));
        tree.WriteWeaponFolder("shared", "Linked", *records.back());
        const fs::path w = tmp.Path() / weapons;
        fs::create_directory_symlink(tmp.Path() / "shared/Linked", w / "Linked");
        fs::create_directory_symlink(tmp.Path() / "shared/Linked", w / "Linked2");
        fs::create_directory_symlink(tmp.Path() / "nowhere", w / "Dangling");
        fs::create_directory_symlink(w / "Loop", w / "Loop");
        fs::create_directory_symlink(w, w / "Up");
        fs::create_directory(w / "CON");
    }
    using FolderFiles = sv2::testing::ModTreeBuilder::FolderFiles;

    void CopyStock(mods::ModWorkspace& into) const {
        for (const auto& r : ws.stock.Records()) {
            auto copy = weapons::CopyRecord(*r);
            into.stock.Append(copy);
        }
    }
    static std::vector<std::u16string> Skipped(const mods::ModWorkspace& w) {
        std::vector<std::u16string> out;
        for (const auto& s : w.skippedFolders)
            out.push_back(s.name + u": " + s.reason);
        return out;
    }

    std::vector<std::unique_ptr<weapons::WeaponRecord>> records;
};

TEST_F(ParallelLoadTest, AnyNumberOfThreadsLoadsWhatOneThreadLoads) {
    InstallGame(4);
    BuildMod();
    const std::u16string savedGame = tmp.Internal(Saved("mod"));
    mods::ModWorkspace serial;
    CopyStock(serial);
    ASSERT_TRUE(mods::LoadModWeapons(serial, savedGame, u"", {}, 1));
    // The mod is what it was built to be, so the comparison below compares something.
    // Four stock weapons (one overridden by stockb), sixty new ones, Twin (TWIN replaces it) and
    // Linked; Fifo's weapon cannot be read.
    EXPECT_EQ(serial.mod.Count(), 4 + 60 + 1 + 1);
    EXPECT_FALSE(serial.loadWarnings.empty());
    EXPECT_FALSE(serial.unreadPaths.empty());
    EXPECT_EQ(serial.unreadWeaponFolders.size(), 1u);
    EXPECT_EQ(Skipped(serial).size(), 3u); // CON, Linked2 (read already), Up (the folder itself)

    for (unsigned threads : {2u, 3u, 8u}) {
        SCOPED_TRACE(threads);
        mods::ModWorkspace parallel;
        std::vector<int> progress;
        CopyStock(parallel);
        ASSERT_TRUE(mods::LoadModWeapons(
            parallel, savedGame, u"",
            [&](int done, int) {
                progress.push_back(done);
                return true;
            },
            threads));
        ASSERT_EQ(parallel.mod.Count(), serial.mod.Count());
        for (int i = 0; i < serial.mod.Count(); ++i)
            EXPECT_EQ(weapons::RecordsEqual(*parallel.mod.At(i), *serial.mod.At(i)), 1) << i;
        EXPECT_EQ(parallel.modFromFolder, serial.modFromFolder);
        EXPECT_EQ(Skipped(parallel), Skipped(serial));
        EXPECT_EQ(parallel.loadWarnings, serial.loadWarnings);
        EXPECT_EQ(parallel.unreadPaths, serial.unreadPaths);
        EXPECT_EQ(parallel.unreadWeaponFolders, serial.unreadWeaponFolders);
        EXPECT_EQ(parallel.modFolder, serial.modFolder);
        // Progress comes in listing order, once per folder and once at the end.
        ASSERT_FALSE(progress.empty());
        for (std::size_t i = 0; i < progress.size(); ++i)
            EXPECT_EQ(progress[i], static_cast<int>(i));

        EXPECT_EQ(mods::CountModWeapons(serial.modFolder, ws.stock, threads), serial.mod.Count());
    }
    EXPECT_EQ(mods::CountModWeapons(serial.modFolder, ws.stock, 1), serial.mod.Count());
}

TEST_F(ParallelLoadTest, CancelStopsAParallelLoadWithNothingLoaded) {
    InstallGame(2);
    BuildMod();
    int calls = 0;
    EXPECT_FALSE(mods::LoadModWeapons(
        ws, tmp.Internal(Saved("mod")), u"", [&](int done, int) { return ++calls, done < 10; }, 4));
    EXPECT_EQ(calls, 11);
    EXPECT_EQ(ws.mod.Count(), 0);
    EXPECT_TRUE(ws.modFromFolder.empty());
}

// The order of the results is the order of the items, however the threads finish.
TEST(OrderedWorkTest, TakesResultsInOrderAndStopsWhenAsked) {
    for (unsigned threads : {1u, 2u, 5u}) {
        SCOPED_TRACE(threads);
        std::vector<int> results(200, -1);
        std::vector<int> taken;
        const bool finished = mods::RunInOrder(
            results.size(), threads,
            [&](std::size_t i) {
                if (i % 3 == 0)
                    std::this_thread::yield(); // finish out of order
                results[i] = static_cast<int>(i * i);
            },
            [&](std::size_t i) {
                taken.push_back(results[i]);
                return true;
            });
        EXPECT_TRUE(finished);
        ASSERT_EQ(taken.size(), 200u);
        for (std::size_t i = 0; i < taken.size(); ++i)
            EXPECT_EQ(taken[i], static_cast<int>(i * i));

        std::atomic<int> started{0};
        std::size_t stoppedAt = 0;
        EXPECT_FALSE(mods::RunInOrder(
            1000, threads, [&](std::size_t) { ++started; },
            [&](std::size_t i) {
                stoppedAt = i;
                return i < 9;
            }));
        EXPECT_EQ(stoppedAt, 9u);
        if (threads == 1) {
            EXPECT_EQ(started.load(), 10);
        }
    }
}

} // namespace
