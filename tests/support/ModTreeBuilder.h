#pragma once

#include "support/TempFolder.h"
#include "weapons/WeaponRecord.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sv2::testing {

// An invented weapon of the given type: name, full name ("<name> test store"), mass, a plausible
// size, every derived value computed as after an edit.
std::unique_ptr<weapons::WeaponRecord> MakeWeapon(std::int32_t type, std::u16string_view name, float mass);

// Builds game and mod folder trees below a temporary folder with the program's own writers. Paths
// are relative to the temporary folder, written with '/' (host form).
class ModTreeBuilder {
public:
    explicit ModTreeBuilder(const TempFolder& root) : m_root(root) {}

    const TempFolder& Root() const { return m_root; }

    // <relative>/WeaponData.dat holding the records in order (folders made as needed).
    void WriteListFile(const std::string& folder,
                       const std::vector<const weapons::WeaponRecord*>& records) const;
    // <game>/Objects/ObjectData001.CAT whose WeaponData.dat holds the records, plus extra entries.
    void WriteGameCatalog(const std::string& gameFolder,
                          const std::vector<const weapons::WeaponRecord*>& records,
                          const std::vector<std::pair<std::u16string, std::string>>& extraEntries = {}) const;
    // A saved-game folder with an Options.ini of the given text (ANSI, lines as given).
    void WriteSavedGame(const std::string& savedGameFolder, const std::string& optionsText) const;

    // A weapon folder <weaponsFolder>/<folderName>: the main INI file (by default the folder's
    // name with its extension changed to INI) whose [WeaponData] names the data file, then
    // extraIniText; and the data file (by default "<folderName>_data.INI") holding the weapon.
    // The record's TypeName is written as it is (the reader replaces it with the folder's name).
    struct FolderFiles {
        std::string iniFileName;        // empty: the default
        std::string dataFileName;       // empty: the default
        std::string extraIniTextBefore; // raw INI text put before [WeaponData]
        std::string extraIniTextAfter;  // raw INI text put after it
    };
    void WriteWeaponFolder(const std::string& weaponsFolder, const std::string& folderName,
                           const weapons::WeaponRecord& record, const FolderFiles& files) const;
    void WriteWeaponFolder(const std::string& weaponsFolder, const std::string& folderName,
                           const weapons::WeaponRecord& record) const {
        WriteWeaponFolder(weaponsFolder, folderName, record, FolderFiles{});
    }

    // The folder's main INI name as the game derives it (Mk.82 -> Mk.INI).
    static std::string DefaultIniFileName(const std::string& folderName);

private:
    const TempFolder& m_root;
};

} // namespace sv2::testing
