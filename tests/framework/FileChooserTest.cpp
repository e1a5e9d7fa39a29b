/*
 * Drives the open and save choosers with scripted answers in place of real dialogs, then checks
 * the request they made and the strings they handed back. An answer is queued before each call,
 * and the recorded request is read afterwards. A result of 1 means that a choice was stored, while
 * 0 leaves the caller's strings as they were. The fixture makes a temporary folder the current
 * directory, so expected paths are built from its root.
 */
#include "framework/FileChooser.h"

#include "FrameworkTestSupport.h"
#include "framework/ScriptedUserPrompts.h"
#include "platform/FileSystem.h"
#include "platform/HostPaths.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using namespace sv2::framework;
using namespace std::string_view_literals;
using sv2::framework::test::TempFolder;

const FileFilter kWeaponFilter{{u"Weapon Data Files (*.ini)", u"*.ini"}, {u"All Files (*.*)", u"*.*"}};

// The choosers never change the process's current directory; the test checks that it stays where
// SetUp put it.
class FileChooserTest : public ::testing::Test {
protected:
    // The old directory is saved before the change so that TearDown can return to it.
    // PrepareFileChooser runs after the change, so the folder in which the program counts as
    // started is root.
    void SetUp() override {
        m_previous = std::filesystem::current_path();
        std::filesystem::create_directories(folder.Path() / "mods" / "weapons");
        std::filesystem::current_path(folder.Path());
        root = sv2::platform::ToInternalPath(folder.Path().string());
        PrepareFileChooser(nullptr);
    }
    // TearDown runs before the fixture's members are destroyed, so the process has left the
    // temporary folder by the time that object goes away.
    void TearDown() override { std::filesystem::current_path(m_previous); }

    TempFolder folder;
    std::u16string root;
    ScriptedUserPrompts user;
    // Declared after the prompts it points to, and therefore destroyed before them.
    ScopedUserPrompts installed{&user};

private:
    std::filesystem::path m_previous;
};

TEST_F(FileChooserTest, ParsesThePlatformFilterForm) {
    // The sv suffix keeps the length of the whole literal; a conversion from a plain pointer would
    // stop at the first embedded null.
    EXPECT_EQ(ParseFileFilter(u"Weapon Data Files (*.ini)\0*.ini\0All Files (*.*)\0*.*\0\0"sv),
              kWeaponFilter);
    // "Dangling" is a label without a pattern, so the incomplete pair is dropped and the complete
    // one before it is kept.
    EXPECT_EQ(ParseFileFilter(u"Only\0*.a\0Dangling\0\0"sv), (FileFilter{{u"Only", u"*.a"}}));
    EXPECT_TRUE(ParseFileFilter(u""sv).empty());
}

TEST_F(FileChooserTest, OpenReturnsPathAndTitleAndOpensInTheGivenFolder) {
    const std::u16string chosen = root + u"\\mods\\weapons\\List.ini";
    user.QueueFile(chosen);
    int owner = 0;
    std::u16string file = u"Start.ini";
    std::u16string title;
    // The file string works both ways: its starting value goes out as the request's initial file,
    // then the chosen path replaces it.
    ASSERT_EQ(ChooseFileToOpen(&owner, root + u"\\mods", file, &title, kWeaponFilter), 1);
    EXPECT_EQ(file, chosen);
    EXPECT_EQ(title, u"List.ini");
    ASSERT_EQ(user.Choosers().size(), 1u);
    const FileChooserRequest& request = user.Choosers()[0];
    EXPECT_EQ(request.kind, FileChooserRequest::Kind::Open);
    EXPECT_EQ(request.owner, &owner);
    EXPECT_EQ(request.initialFile, u"Start.ini");
    EXPECT_EQ(request.initialFolder, root + u"\\mods");
    EXPECT_EQ(request.filter, kWeaponFilter);
    EXPECT_EQ(sv2::platform::GetProcessFolder(), root);

    // Without a folder the chooser opens where the program was started.
    user.QueueFile(chosen);
    ASSERT_EQ(ChooseFileToOpen(&owner, u"", file, &title, kWeaponFilter), 1);
    EXPECT_EQ(user.Choosers().back().initialFolder, root);
}

TEST_F(FileChooserTest, CancelAndOverlongPathsLeaveTheBuffersAndTheFolder) {
    struct Case {
        std::vector<std::u16string> answer;
    };
    // The first case answers with an empty selection, which is a cancel. The second has a file
    // name of over 300 characters, which is refused although the user did choose something.
    const Case cases[] = {{{}}, {{root + u"\\" + std::u16string(300, u'a') + u".ini"}}};
    for (const Case& c : cases) {
        user.QueueFiles(c.answer);
        std::u16string file = u"keep";
        std::u16string title = u"keep";
        EXPECT_EQ(ChooseFileToOpen(nullptr, root, file, &title, kWeaponFilter), 0);
        EXPECT_EQ(file, u"keep");
        EXPECT_EQ(title, u"keep");
        EXPECT_EQ(sv2::platform::GetProcessFolder(), root);
    }
}

TEST_F(FileChooserTest, SaveAddsTheDefaultExtensionOnlyWhenTheNameHasNone) {
    struct Case {
        std::u16string typed;
        std::u16string expected;
    };
    // Only a dot among the last five characters counts as an extension. "Mine.txt" ends in "e.txt"
    // and stays as typed; "v1.0-final" ends in "final", so ".ini" is added despite the earlier
    // dot.
    const Case cases[] = {
        {root + u"\\mods\\Mine", root + u"\\mods\\Mine.ini"},
        {root + u"\\mods\\Mine.txt", root + u"\\mods\\Mine.txt"},
        {root + u"\\mods\\v1.0-final", root + u"\\mods\\v1.0-final.ini"}, // "." not within the last five
    };
    for (const Case& c : cases) {
        user.QueueFile(c.typed);
        std::u16string file;
        EXPECT_EQ(ChooseFileToSave(nullptr, root, file, nullptr, kWeaponFilter, u"ini"), 1);
        EXPECT_EQ(file, c.expected);
        EXPECT_EQ(user.Choosers().back().kind, FileChooserRequest::Kind::Save);
        EXPECT_EQ(user.Choosers().back().defaultExtension, u"ini");
    }
    EXPECT_EQ(sv2::platform::GetProcessFolder(), root);
}

TEST_F(FileChooserTest, MultipleSelectionMustFitTheCallersBuffer) {
    // Each name takes five characters plus its null. With a root of 20 characters the buffer must
    // hold 21 + 6 + 6 + 1 = 34.
    const std::vector<std::u16string> chosen{root + u"\\a.ini", root + u"\\b.ini"};
    // Platform form: folder, "a.ini", "b.ini", each with a null, plus the final null.
    const std::size_t needed = (root.size() + 1) + 6 + 6 + 1;
    std::vector<std::u16string> files;
    user.QueueFiles(chosen);
    // One character too few refuses the whole selection; it is not shortened to the files that
    // would fit.
    EXPECT_EQ(ChooseFilesToOpen(nullptr, root, files, kWeaponFilter, needed - 1), 0);
    EXPECT_TRUE(files.empty());
    user.QueueFiles(chosen);
    EXPECT_EQ(ChooseFilesToOpen(nullptr, root, files, kWeaponFilter, needed), 1);
    EXPECT_EQ(files, chosen);
}

TEST_F(FileChooserTest, WithoutPromptsNothingIsChosen) {
    // Replaces the prompts the fixture installed for the rest of this test, so both choosers have
    // nobody to ask and return 0.
    const ScopedUserPrompts none(nullptr);
    std::u16string file;
    EXPECT_EQ(ChooseFileToOpen(nullptr, root, file, nullptr, kWeaponFilter), 0);
    EXPECT_EQ(ChooseFileToSave(nullptr, root, file, nullptr, kWeaponFilter, u"ini"), 0);
}

} // namespace
