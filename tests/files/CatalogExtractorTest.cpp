/*
 * Checks how entry names from an archive become paths on disk. The first test calls SafeEntryPath
 * with names to split or refuse; the other two build a catalog in memory, read its directory and
 * run ExtractAllEntries into a temporary folder. They then compare the counts and name lists in
 * the result with what really lies on disk.
 */
#include "files/CatalogExtractor.h"

#include "CatalogTestSupport.h"
#include "files/Catalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace sv2::files;
using sv2::testing::BytesOf;
using sv2::testing::MakeCatalog;
using sv2::testing::TempFolder;

TEST(CatalogExtractorTest, SafeEntryPaths) {
    struct Case {
        std::u16string name;
        bool safe;
        std::vector<std::u16string> parts;
    };
    // A drive letter refuses a name with or without a backslash after it. The last two names are
    // refused because no part is left of them.
    const Case cases[] = {
        {u"A\\B\\C.INI", true, {u"A", u"B", u"C.INI"}},
        {u".\\A\\\\B.INI", true, {u"A", u"B.INI"}},
        {u"A..B\\..C", true, {u"A..B", u"..C"}},
        {u"..\\EVIL.TXT", false, {}},
        {u"A\\..\\..\\EVIL.TXT", false, {}},
        {u"A/../EVIL.TXT", false, {}},
        {u"\\ROOT.TXT", false, {}},
        {u"/ROOT.TXT", false, {}},
        {u"C:\\ABS.TXT", false, {}},
        {u"C:REL.TXT", false, {}},
        {u"", false, {}},
        {u".\\", false, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::u16string> parts;
        EXPECT_EQ(SafeEntryPath(c.name, parts), c.safe) << std::string(c.name.begin(), c.name.end());
        if (c.safe) {
            EXPECT_EQ(parts, c.parts);
        }
    }
}

// An archive holding ..\evil.txt among good entries: the bad names are refused, nothing lands
// outside the output folder, and the other entries are extracted.
TEST(CatalogExtractorTest, RefusesEscapingNamesAndExtractsTheRest) {
    TempFolder folder;
    // The output folder lies one level below the temporary one, so ..\evil.txt would land directly
    // in folder.Path(), where the checks below look.
    folder.MakeFolders("out");
    const auto archive = MakeCatalog({}, {{u"..\\evil.txt", BytesOf("evil")},
                                          {u"Objects\\Weapons\\good.ini", BytesOf("good")},
                                          {u"C:\\abs.txt", BytesOf("abs")},
                                          {u"\\root.txt", BytesOf("root")},
                                          {u"plain.txt", BytesOf("plain")}});
    Catalog catalog;
    ASSERT_EQ(catalog.ReadDirectoryFromMemory(archive, u"X.CAT"), 1);
    const CatalogExtractResult result = ExtractAllEntries(catalog, folder.Internal("out"));
    EXPECT_EQ(result.written, 2);
    EXPECT_EQ(result.refused, (std::vector<std::u16string>{u"..\\EVIL.TXT", u"C:\\ABS.TXT", u"\\ROOT.TXT"}));
    EXPECT_TRUE(result.failed.empty());
    EXPECT_EQ(folder.ReadFile("out/OBJECTS/WEAPONS/GOOD.INI"), "good");
    EXPECT_EQ(folder.ReadFile("out/PLAIN.TXT"), "plain");
    // Both spellings are tried because the catalog gives its names in capitals and a file system
    // may tell the two apart.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "EVIL.TXT"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "evil.txt"));
    // Counting from the temporary folder, not from out, also catches a file written beside the
    // output folder.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 2u);
}

// Entry paths are held to the path limit (259 units before the terminator): an entry whose path
// would pass it fails, nothing is written at a cut path and no folder is made for it.
TEST(CatalogExtractorTest, EntriesPastThePathLimitFail) {
    TempFolder folder;
    // An output folder of 150 units, so that names within the format's own limit reach past it.
    const std::size_t base = folder.Internal().size() + 1;
    // With base at most 139 the name below gets at least 150 - 139 - 3 = 8 letters; a base over
    // 147 would wrap the unsigned subtraction.
    ASSERT_LT(base, 140u);
    const std::string outName = "out" + std::string(150 - base - 3, 'o');
    folder.MakeFolders(outName);
    const std::u16string out = folder.Internal(outName);
    ASSERT_EQ(out.size(), 150u);

    const std::u16string fits = u"D\\" + std::u16string(102, u'F') + u".TXT"; // 150 + 1 + 108 = 259 units
    const std::u16string over = u"E\\" + std::u16string(103, u'G') + u".TXT"; // 260 units
    const std::u16string deep = std::u16string(110, u'H') + u"\\X.TXT";       // its folder alone: 261
    // The names have 108, 109 and 116 units, all short enough for the archive itself, so only the
    // extraction can fail.
    const auto archive =
        MakeCatalog({}, {{fits, BytesOf("fits")}, {over, BytesOf("over")}, {deep, BytesOf("deep")}});
    Catalog catalog;
    ASSERT_EQ(catalog.ReadDirectoryFromMemory(archive, u"X.CAT"), 1);
    CatalogExtractResult result = ExtractAllEntries(catalog, out);

    EXPECT_EQ(result.written, 1);
    EXPECT_TRUE(result.refused.empty());
    std::sort(result.failed.begin(), result.failed.end());
    EXPECT_EQ(result.failed, (std::vector<std::u16string>{over, deep}));
    EXPECT_EQ(folder.ReadFile(outName + "/D/" + std::string(102, 'F') + ".TXT"), "fits");
    // Folders are listed as well, so one left behind for E or for the H name would show up here
    // even when empty.
    std::vector<std::string> made;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path() / outName))
        made.push_back(entry.path().lexically_relative(folder.Path() / outName).string());
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<std::string>{"D", "D/" + std::string(102, 'F') + ".TXT"}));
}

} // namespace
