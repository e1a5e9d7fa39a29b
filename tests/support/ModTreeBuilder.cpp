/*
 * Makes invented weapon records and writes them below a temporary folder as a list file, a catalog
 * entry or a weapon folder with its two INI files. The writers that take records copy them into a
 * WeaponList first and pass that to the program's own serializers. A failed ASSERT leaves only the
 * writer it stands in, so the calling test carries on.
 */
#include "support/ModTreeBuilder.h"

#include "files/CatalogBuilder.h"
#include "files/PathUtils.h"
#include "platform/TextEncoding.h"
#include "weapons/DerivedValues.h"
#include "weapons/WeaponIniWriter.h"
#include "weapons/WeaponList.h"
#include "weapons/WeaponListFile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace sv2::testing {

namespace {

// Appends copies, so the caller keeps its own records. The pointers must not be null, as each is
// dereferenced.
void FillList(weapons::WeaponList& list, const std::vector<const weapons::WeaponRecord*>& records) {
    for (const weapons::WeaponRecord* record : records)
        list.Append(weapons::CopyRecord(*record));
}

} // namespace

std::unique_ptr<weapons::WeaponRecord> MakeWeapon(std::int32_t type, std::u16string_view name, float mass) {
    auto record = weapons::NewRecord(type);
    // A type for which NewRecord makes no record gives a null result, which the caller has to
    // expect.
    if (!record)
        return record;
    weapons::SetFieldText(record->common.TypeName, name);
    weapons::SetFieldText(record->common.FullName, std::u16string(name) + u" test store");
    weapons::SetFieldText(record->common.NationName, u"Testland");
    record->common.Mass = mass;
    // Size follows type and mass, so different weapons get different values: type 2 with mass 500
    // gives diameter 0.3 and length 3.0.
    record->common.Diameter = 0.2f + static_cast<float>(type) * 0.05f;
    record->common.Length = 2.0f + mass / 500.0f;
    record->common.StartYear = 1970;
    record->common.EndYear = 2020;
    record->common.SubsonicDragCoeff = 0.2f;
    record->common.SupersonicDragCoeff = 0.77f;
    record->common.DragArea = 1.0f;
    // Has to come last, since the derived values are worked out from the fields set above.
    weapons::DeriveValues(*record);
    return record;
}

std::string ModTreeBuilder::DefaultIniFileName(const std::string& folderName) {
    std::u16string out;
    // Whatever follows the last dot counts as the extension, so Mk.82 and Mk.83 both give Mk.INI.
    // They do not collide, because each file goes into its own folder.
    files::ChangeExtension(platform::Utf8ToUtf16(folderName), u"INI", out);
    return platform::Utf16ToUtf8(out);
}

void ModTreeBuilder::WriteListFile(const std::string& folder,
                                   const std::vector<const weapons::WeaponRecord*>& records) const {
    m_root.MakeFolders(folder);
    weapons::WeaponList list;
    FillList(list, records);
    ASSERT_EQ(weapons::WriteWeaponListFile(m_root.Internal(folder + "/WeaponData.dat"), list), 1);
}

void ModTreeBuilder::WriteGameCatalog(
    const std::string& gameFolder, const std::vector<const weapons::WeaponRecord*>& records,
    const std::vector<std::pair<std::u16string, std::string>>& extraEntries) const {
    m_root.MakeFolders(gameFolder + "/Objects");
    weapons::WeaponList list;
    FillList(list, records);
    const std::vector<std::uint8_t> bytes = weapons::SerializeWeaponList(list);
    files::CatalogBuilder builder;
    std::u16string error;
    ASSERT_TRUE(builder.AddFile(u"WeaponData.dat", bytes, &error));
    for (const auto& [name, text] : extraEntries) {
        // The text's bytes go in unchanged, so the caller chooses the encoding and line ends.
        const std::vector<std::uint8_t> data(text.begin(), text.end());
        ASSERT_TRUE(builder.AddFile(name, data, &error));
    }
    ASSERT_TRUE(builder.WriteTo(m_root.Internal(gameFolder + "/Objects/ObjectData001.CAT"), &error));
}

void ModTreeBuilder::WriteSavedGame(const std::string& savedGameFolder,
                                    const std::string& optionsText) const {
    m_root.WriteFile(savedGameFolder + "/Options.ini", optionsText);
}

void ModTreeBuilder::WriteWeaponFolder(const std::string& weaponsFolder, const std::string& folderName,
                                       const weapons::WeaponRecord& record, const FolderFiles& files) const {
    const std::string folder = weaponsFolder + "/" + folderName;
    m_root.MakeFolders(folder);
    const std::string iniName =
        files.iniFileName.empty() ? DefaultIniFileName(folderName) : files.iniFileName;
    // Unlike the main file's name, this one keeps the whole folder name: Mk.82 gives
    // Mk.82_data.INI.
    const std::string dataName = files.dataFileName.empty() ? folderName + "_data.INI" : files.dataFileName;
    const std::string fullName = platform::Utf16ToUtf8(weapons::FieldText(record.common.FullName));
    // The text before must end with a line break, or the section heading would join its last line.
    // Keys at the start of the text after still belong to [WeaponData] until that text opens a
    // section of its own.
    m_root.WriteFile(folder + "/" + iniName,
                     files.extraIniTextBefore + "[WeaponData]\r\nObjectFullName=" + fullName +
                         "\r\nObjectDataFile=" + dataName + "\r\n" + files.extraIniTextAfter);
    weapons::WeaponList list;
    FillList(list, {&record});
    ASSERT_EQ(weapons::WriteWeaponIniFile(m_root.Internal(folder + "/" + dataName), list), 1);
}

} // namespace sv2::testing
