#pragma once

#include "files/FileManager.h"
#include "files/FolderUtils.h"
#include "framework/ScriptedUserPrompts.h"
#include "framework/ServicePointers.h"
#include "mods/GameFolders.h"
#include "mods/ModWorkspace.h"
#include "platform/TextEncoding.h"
#include "support/ModTreeBuilder.h"
#include "support/TempFolder.h"
#include "weapons/WeaponArray.h"
#include "weapons/WeaponList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace sv2::testing {

// A temporary folder tree, a started file manager installed as the program's one, a scripted user
// and an empty workspace. The game lives in <tmp>/game; saved games below <tmp>/user/Keldrake.
class ModWorkflowTest : public ::testing::Test {
protected:
    ModWorkflowTest() : tree(tmp) {
        fm.Start();
        framework::gFileManager = &fm;
    }
    ~ModWorkflowTest() override {
        fm.UnmountAllCatalogs();
        fm.Stop();
        framework::gFileManager = nullptr;
    }

    // n stock weapons StockA, StockB, ... cycling through the eight types.
    void MakeStock(int n) {
        for (int i = 0; i < n; ++i) {
            const std::u16string name = u"Stock" + std::u16string(1, static_cast<char16_t>(u'A' + i));
            stockRecords.push_back(MakeWeapon(i % 8, name, 100.0f + 10.0f * static_cast<float>(i)));
        }
    }
    std::vector<const weapons::WeaponRecord*> StockPointers() const {
        std::vector<const weapons::WeaponRecord*> out;
        for (const auto& r : stockRecords)
            out.push_back(r.get());
        return out;
    }
    // Writes the game's catalog, finds the game through SV2_GAME_DIR's stand-in and reads the
    // stock weapons, as the folder dialog does at start.
    // extraEntries: more files of the stock catalog, by name with their text.
    void InstallGame(int stockCount,
                     const std::vector<std::pair<std::u16string, std::string>>& extraEntries = {}) {
        MakeStock(stockCount);
        tree.WriteGameCatalog("game", StockPointers(), extraEntries);
        mods::GameFolderSources sources;
        sources.startFolder = tmp.Internal();
        sources.gameDirSetting = tmp.Host("game");
        const mods::GameFolderResult found = mods::FindGameFolder(sources);
        ASSERT_TRUE(found.catalogMounted);
        ASSERT_EQ(mods::ReadStockWeapons(ws.stock), 1);
        ASSERT_EQ(ws.stock.Count(), stockCount);
    }

    static std::string Saved(const std::string& name) { return "user/Keldrake/" + name; }
    static std::string Weapons(const std::string& savedGame) { return Saved(savedGame) + "/Objects/Weapons"; }
    // Makes a folder below the temporary folder the current directory through the file manager.
    bool Enter(const std::string& relative) const { return files::ChangeFolder(tmp.Internal(relative)) == 1; }
    // The file manager's current directory.
    static std::u16string CurrentFolder() {
        std::u16string current;
        files::GetCurrentFolder(current, std::u16string::npos);
        return current;
    }

    static std::vector<std::u16string> Names(const weapons::WeaponArray& array) {
        std::vector<std::u16string> names;
        for (const auto& r : array.Records())
            names.emplace_back(weapons::FieldText(r->common.TypeName));
        return names;
    }
    static std::vector<std::u16string> Names(const weapons::WeaponList& list) {
        std::vector<std::u16string> names;
        for (const weapons::WeaponRecord* r : list)
            names.emplace_back(weapons::FieldText(r->common.TypeName));
        return names;
    }

    TempFolder tmp;
    ModTreeBuilder tree;
    files::fmgFileManagerClass fm;
    framework::ScriptedUserPrompts prompts;
    framework::ScopedUserPrompts scopedPrompts{&prompts};
    std::vector<std::unique_ptr<weapons::WeaponRecord>> stockRecords;
    mods::ModWorkspace ws;
};

} // namespace sv2::testing
