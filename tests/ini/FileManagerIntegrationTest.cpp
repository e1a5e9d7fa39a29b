/*
 * Runs INI documents, dates and times through a real file manager that the fixture installs in the
 * global service pointer. SetUp packs three small INI files into a catalog, mounts it and then
 * publishes the manager; the tests open documents whose text can come from that catalog or from
 * disk. Dates and times are written and read through the manager's integer handles.
 */
#include "files/CatalogBuilder.h"
#include "files/FileManager.h"
#include "framework/ServicePointers.h"
#include "ini/CalendarDate.h"
#include "ini/IniFile.h"
#include "ini/TimeOfDay.h"

#include "IniTestSupport.h"

#include <gtest/gtest.h>

#include <span>

namespace sv2::ini {
namespace {

using test::TempFolder;

// A view without a copy: the text must outlive the span. A literal's closing zero is not part of
// it.
std::span<const std::uint8_t> Bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// A running file manager installed as the program's, with one mounted catalog.
class FileManagerIntegrationTest : public ::testing::Test {
protected:
    // The order matters: the catalog has to be on disk before it is mounted, and the global
    // pointer is set last, when the manager is ready for use.
    void SetUp() override {
        files::CatalogBuilder builder;
        ASSERT_TRUE(builder.AddFile(u"Objects\\CatOnly.ini",
                                    Bytes("[Cat]\r\nFrom=catalog\r\n#include Objects\\Inc.ini\r\n")));
        ASSERT_TRUE(builder.AddFile(u"Objects\\Inc.ini", Bytes("[Inc]\r\nk=2\r\n")));
        ASSERT_TRUE(builder.AddFile(u"Both.ini", Bytes("[Both]\r\nFrom=catalog\r\n")));
        ASSERT_TRUE(builder.WriteTo(folder.Internal("Test.CAT")));
        fm.Start();
        ASSERT_EQ(fm.MountCatalog(folder.Internal("Test.CAT"), 1), 1);
        framework::gFileManager = &fm;
    }
    void TearDown() override {
        // Cleared before Stop so that the global never points to a stopped manager.
        framework::gFileManager = nullptr;
        fm.Stop();
    }
    TempFolder folder;
    files::fmgFileManagerClass fm;
};

TEST_F(FileManagerIntegrationTest, DocumentsAndIncludesComeFromACatalog) {
    IniFile doc;
    ASSERT_EQ(doc.Open(u"Objects\\CatOnly"), 1);
    // Open added the extension as .INI while the catalog holds CatOnly.ini, so the look-up has to
    // ignore case.
    EXPECT_EQ(doc.Path(), u"Objects\\CatOnly.INI");
    EXPECT_EQ(doc.GetString(u"Cat", u"From"), u"catalog");
    EXPECT_EQ(doc.GetInt(u"Inc", u"k", 0), 2);
}

TEST_F(FileManagerIntegrationTest, DiskFilesComeFirst) {
    // The catalog holds a Both.ini too, with From=catalog, so the value read tells which source
    // won.
    folder.WriteBytes("Both.ini", "[Both]\nFrom=disk\n");
    IniFile doc;
    ASSERT_EQ(doc.Open(folder.Internal("Both.ini")), 1);
    EXPECT_EQ(doc.GetString(u"Both", u"From"), u"disk");
    // Saving always writes a disk file.
    doc.SetString(u"Both", u"From", u"saved");
    ASSERT_EQ(doc.Save(), 1);
    IniFile again;
    ASSERT_EQ(again.Open(folder.Internal("Both.ini")), 1);
    EXPECT_EQ(again.GetString(u"Both", u"From"), u"saved");
}

TEST_F(FileManagerIntegrationTest, DatesAndTimesGoThroughFileHandles) {
    const int out = fm.Create(folder.Internal("stamp.bin"));
    ASSERT_NE(out, -1);
    EXPECT_EQ((CalendarDate{2024, 2, 29}.WriteTo(out)), 1);
    EXPECT_EQ((TimeOfDay{12, 34, 56, 0}.WriteTo(out)), 1);
    fm.Close(out);
    EXPECT_EQ(folder.ReadBytes("stamp.bin").size(), 24u);

    const int in = fm.Open(folder.Internal("stamp.bin"), files::kSourceDiskOnly);
    ASSERT_NE(in, -1);
    CalendarDate d;
    TimeOfDay t;
    // Read in the order of writing, date and then time; the two use up the 24 bytes, so a third
    // read returns 0.
    EXPECT_EQ(d.ReadFrom(in), 1);
    EXPECT_EQ(t.ReadFrom(in), 1);
    EXPECT_EQ(d, (CalendarDate{2024, 2, 29}));
    EXPECT_EQ(t, (TimeOfDay{12, 34, 56, 0}));
    EXPECT_EQ(d.ReadFrom(in), 0) << "nothing left to read";
    fm.Close(in);
    EXPECT_EQ(d.WriteTo(12345), 0) << "unknown handle";
}

} // namespace
} // namespace sv2::ini
