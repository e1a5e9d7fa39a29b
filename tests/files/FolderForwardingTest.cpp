/*
 * Checks how the free folder functions behave with and without a file manager behind the global
 * gFileManager pointer. One test sets the pointer to null and expects neutral answers, except from
 * the functions that look at the process's folder themselves. The other installs a mock and
 * expects each call to arrive with its arguments unchanged and its answer to come back as it is.
 * The guard class puts the old pointer back, so the tests do not affect each other.
 */
#include "files/FileManagerInterface.h"
#include "files/FolderUtils.h"
#include "files/PackedStringList.h"
#include "framework/ServicePointers.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace sv2::files;
using sv2::testing::TempFolder;
using ::testing::Return;

// Only the operations the folder functions forward to are mocked; the rest do nothing.
class MockFileManager final : public fmgIFileManagerClass {
public:
    MOCK_METHOD(int, Exists, (std::u16string_view, int), (override));
    MOCK_METHOD(int, GetSize, (std::u16string_view, int), (override));
    MOCK_METHOD(int, GetFileCheckSum, (std::u16string_view, int), (override));
    MOCK_METHOD(int, ChangeDirectory, (std::u16string_view), (override));
    MOCK_METHOD(int, PushDirectory, (), (override));
    MOCK_METHOD(void, PopDirectory, (), (override));

    // The stubs answer with neutral values: 0 for counts and success flags, -1 for handles,
    // positions, catalog numbers and priorities.
    int IsFolder(std::u16string_view) override { return 0; }
    void UnmountAllCatalogs() override {}
    int MountCatalog(std::u16string_view, int) override { return 0; }
    void UnmountCatalog(std::u16string_view) override {}
    int Open(std::u16string_view, int) override { return -1; }
    void Close(int) override {}
    int Read(int, void*, int) override { return 0; }
    int Seek(int, int, int) override { return 0; }
    int Create(std::u16string_view) override { return -1; }
    int Write(int, const void*, int) override { return 0; }
    int Tell(int) override { return -1; }
    void SetBaseFolder(std::u16string_view) override {}
    void GetBaseFolder(std::u16string&, std::size_t) override {}
    void SetCacheFolder(std::u16string_view) override {}
    void GetCacheFolder(std::u16string&, std::size_t) override {}
    void EnableCache(int) override {}
    int WriteCacheFile(std::u16string_view, const void*, int) override { return 0; }
    void ClearCache() override {}
    int VerifyFile(std::u16string_view, int, int) override { return 0; }
    int SetCatalogsOnly(int) override { return 0; }
    int CountCatalogFiles(std::u16string_view, std::u16string_view) override { return 0; }
    void ListCatalogFiles(PackedStringList&, std::u16string_view, std::u16string_view, int) override {}
    int WriteCatalogListing(std::u16string_view, std::u16string_view) override { return 0; }
    void SetRequiredCatalogNumber(int) override {}
    void SetRefusedCatalogNumber(int) override {}
    int SetProtectedOnly(int) override { return 0; }
    int GetCatalogNumber(std::u16string_view) override { return -1; }
    int SetCatalogPriority(std::u16string_view, int) override { return -1; }
    void CloseCatalogFile(std::u16string_view) override {}
    void CloseAllCatalogFiles() override {}
};

// Installs a file manager for the length of a test.
class InstalledFileManager {
public:
    // Saves the old pointer before replacing it and takes no ownership. The manager must outlive
    // this object, so a test declares the mock first and it is destroyed last.
    explicit InstalledFileManager(fmgIFileManagerClass* manager) : m_saved(sv2::framework::gFileManager) {
        sv2::framework::gFileManager = manager;
    }
    ~InstalledFileManager() { sv2::framework::gFileManager = m_saved; }

private:
    fmgIFileManagerClass* m_saved;
};

TEST(FolderForwardingTest, WithoutAFileManager) {
    TempFolder temp;
    temp.MakeFolders("Game/Objects");
    InstalledFileManager none(nullptr);
    temp.Enter("Game");
    // Objects exists as a folder, but without a manager these calls answer 0 without regard to the
    // disk.
    EXPECT_EQ(FileExists(u"Objects", 0), 0);
    EXPECT_EQ(FileSizeOf(u"Objects", 1), 0);
    EXPECT_EQ(GetFileCheckSumOf(u"Objects", 1), 0);
    EXPECT_EQ(PushFolder(), 0);
    PopFolder(); // nothing to do, nothing breaks
    // The current directory is the file manager's: without one there is none to change, and the
    // process's is never touched. Relative paths are taken against the process's folder.
    EXPECT_EQ(ChangeFolder(u"objects"), 0);
    EXPECT_EQ(ChangeFolder(u""), 0);
    EXPECT_EQ(std::filesystem::current_path(), temp.Path() / "Game");
    // FolderExists needs no manager and ignores case: the folder was created as Objects.
    EXPECT_EQ(FolderExists(u"objects"), 1);
    // The path is put together from text: X.INI was never created, and the spelling passed in is
    // kept.
    EXPECT_EQ(AbsolutePath(u"Objects\\X.INI"), temp.Internal("Game") + u"\\Objects\\X.INI");
}

TEST(FolderForwardingTest, ThroughTheFileManager) {
    MockFileManager manager;
    InstalledFileManager installed(&manager);
    // The sources and answers differ from call to call, so a fixed argument or a fixed result in a
    // forwarding function would show. WillOnce also makes a repeated call fail.
    EXPECT_CALL(manager, Exists(std::u16string_view(u"Objects\\X.INI"), 2)).WillOnce(Return(1));
    EXPECT_CALL(manager, GetSize(std::u16string_view(u"X.INI"), 0)).WillOnce(Return(1234));
    EXPECT_CALL(manager, GetFileCheckSum(std::u16string_view(u"X.INI"), 1)).WillOnce(Return(-1));
    EXPECT_CALL(manager, ChangeDirectory(std::u16string_view(u"Objects"))).WillOnce(Return(1));
    EXPECT_CALL(manager, PushDirectory()).WillOnce(Return(1));
    EXPECT_CALL(manager, PopDirectory()).Times(1);

    EXPECT_EQ(FileExists(u"Objects\\X.INI", 2), 1);
    // A forwarded empty name would match no expectation on Exists, and gmock would report it as a
    // failure.
    EXPECT_EQ(FileExists(u"", 0), 0); // an empty name never reaches the manager
    EXPECT_EQ(FileSizeOf(u"X.INI", 0), 1234);
    // -1 has to pass through unchanged, while without a manager the answer is 0.
    EXPECT_EQ(GetFileCheckSumOf(u"X.INI", 1), -1);
    EXPECT_EQ(ChangeFolder(u"Objects"), 1);
    EXPECT_EQ(ChangeFolder(u""), 0);
    EXPECT_EQ(PushFolder(), 1);
    PopFolder();
}

} // namespace
