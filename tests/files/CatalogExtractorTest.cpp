#include "files/CatalogExtractor.h"

#include "CatalogTestSupport.h"
#include "files/Catalog.h"

#include <gtest/gtest.h>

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
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "EVIL.TXT"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "evil.txt"));
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 2u);
}

} // namespace
