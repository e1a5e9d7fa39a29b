/*
 * Checks the application shell and the choice of the user's base folder. The folder comes from
 * SV2_USER_DIR if that is set, else from a Wine prefix, else from HOME, and it is created when
 * chosen. Start stores it together with the start folder and program name, and the other shell
 * tests cover rectangles, window handles, activation and message callbacks. Environment variables
 * and the main window pointers belong to the whole process, so tests must not leave their own
 * values behind.
 */
#include "framework/ApplicationShell.h"

#include "FrameworkTestSupport.h"
#include "framework/ServicePointers.h"
#include "framework/UserBaseFolder.h"
#include "platform/HostPaths.h"
#include "platform/SystemInfo.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace sv2::framework;
using sv2::framework::test::ScopedEnv;
using sv2::framework::test::TempFolder;

TEST(ApplicationShellTest, ProgramTitleDropsFolderAndShortExtension) {
    struct Case {
        std::u16string_view path;
        std::u16string_view title;
    };
    // Only one extension is cut, and its dot must be among the last five characters:
    // "Editor.old.exe" loses ".exe" but keeps ".old".
    const Case cases[] = {
        {u"Z:\\opt\\sv2\\Editor.old.exe", u"Editor.old"},
        {u"Z:\\opt\\sv2\\README", u"README"},
        {u"Z:\\opt\\sv2\\sv2-weapons-editor", u"sv2-weapons-editor"},
        {u"Z:\\opt\\v1.0\\tool", u"tool"},               // a "." in the folder does not count
        {u"Z:\\opt\\archive.backup", u"archive.backup"}, // "." not within the last five characters
        {u"Editor.exe", u"Editor"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(appApplicationShellClass::ProgramTitle(c.path), c.title);
}

// Each case prepares the environment and returns the host folder the shell must choose.
class UserBaseFolderTest : public ::testing::Test {
protected:
    // The test's ScopedEnv locals have ended by now, so a prefix inside its temporary folder is
    // not carried over to the next test.
    void TearDown() override { sv2::platform::UseDefaultWinePrefix(); }

    // Call this after the ScopedEnv values are in place, since they decide the result.
    std::u16string Resolve() {
        sv2::platform::UseDefaultWinePrefix(); // the prefix is read from the environment again
        return ResolveUserBaseFolder();
    }
    static std::u16string Internal(const std::filesystem::path& host) {
        return sv2::platform::ToInternalPath(host.string());
    }

    TempFolder folder;
};

TEST_F(UserBaseFolderTest, TheVariableWinsAndIsCreated) {
    // Neither of these two levels exists yet, so the shell has to create both.
    const auto wanted = folder.Path() / "direct" / "base";
    const ScopedEnv direct("SV2_USER_DIR", wanted.string());
    const ScopedEnv prefix("WINEPREFIX", (folder.Path() / "prefix").string());
    // This makes the prefix a usable one, so the variable wins over a real rival.
    std::filesystem::create_directories(folder.Path() / "prefix" / "drive_c");
    EXPECT_EQ(Resolve(), Internal(wanted));
    EXPECT_TRUE(std::filesystem::is_directory(wanted));
}

TEST_F(UserBaseFolderTest, AWinePrefixGivesTheProfilesSavedGames) {
    const auto prefix = folder.Path() / "prefix";
    std::filesystem::create_directories(prefix / "drive_c");
    // The variable is unset, or a value from the surroundings would win over the prefix.
    const ScopedEnv direct("SV2_USER_DIR", std::nullopt);
    const ScopedEnv wine("WINEPREFIX", prefix.string());
    const std::string user = sv2::platform::GetLogonUserName();
    // An empty name would drop the user's level from the expected path.
    ASSERT_FALSE(user.empty());
    const auto wanted = prefix / "drive_c" / "users" / user / "Saved Games";
    // Resolve must run before Internal(wanted): it reloads the prefix, which ToInternalPath needs
    // to see the folder on drive C:. As two arguments of one call, their order would not be fixed.
    const std::u16string got = Resolve();
    EXPECT_EQ(got, Internal(wanted));
    EXPECT_TRUE(got.starts_with(u"C:\\users\\")) << "seen through the prefix's drive C:";
    EXPECT_TRUE(std::filesystem::is_directory(wanted));
}

TEST_F(UserBaseFolderTest, WithoutAPrefixHomeIsUsed) {
    const auto home = folder.Path() / "home";
    std::filesystem::create_directories(home);
    const ScopedEnv direct("SV2_USER_DIR", std::nullopt);
    const ScopedEnv wine("WINEPREFIX", std::nullopt);
    // A HOME of the test's own keeps a real Wine installation from changing the outcome.
    const ScopedEnv homeVar("HOME", home.string()); // no ~/.wine there
    EXPECT_EQ(Resolve(), Internal(home / "Saved Games"));
    EXPECT_TRUE(std::filesystem::is_directory(home / "Saved Games"));
}

TEST_F(UserBaseFolderTest, APrefixWithoutDriveCIsNotAWineInstallation) {
    const auto home = folder.Path() / "home";
    std::filesystem::create_directories(home);
    const ScopedEnv direct("SV2_USER_DIR", std::nullopt);
    const ScopedEnv wine("WINEPREFIX", (folder.Path() / "missing-prefix").string());
    const ScopedEnv homeVar("HOME", home.string());
    EXPECT_EQ(Resolve(), Internal(home / "Saved Games"));
    // Falling back to HOME must not create the missing prefix on the way.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "missing-prefix"));
}

// The order of the members matters: userDir needs the path of folder, and both come before shell,
// so that Start finds the temporary folder in the environment.
class ShellTest : public ::testing::Test {
protected:
    TempFolder folder;
    ScopedEnv userDir{"SV2_USER_DIR", (folder.Path() / "user").string()};
    appApplicationShellClass shell;
};

TEST_F(ShellTest, StartLearnsTheSurroundings) {
    shell.Start();
    const std::u16string user = sv2::platform::ToInternalPath((folder.Path() / "user").string());
    EXPECT_EQ(shell.GetUserFolder1(), user);
    EXPECT_EQ(shell.GetUserFolder2(), user);
    EXPECT_EQ(shell.GetUserFolder3(), user);
    EXPECT_EQ(shell.GetStartFolder(),
              sv2::platform::ToInternalPath(std::filesystem::current_path().string()));
    // This is the name of the test executable, so renaming that program breaks the check.
    EXPECT_EQ(shell.GetProgramName(), u"test_framework");
    EXPECT_GE(shell.GetProcessorCount(), 1);
    EXPECT_FALSE(shell.GetLogonUserName().empty());
    EXPECT_GE(shell.GetSystemMajorVersion(), 6);
    EXPECT_EQ(shell.HasStoredText(), 0);
    // PumpMessages returns 1 while the program should go on and 0 once an exit was requested.
    EXPECT_EQ(shell.PumpMessages(), 1);
    shell.RequestExit();
    EXPECT_EQ(shell.PumpMessages(), 0);
}

TEST_F(ShellTest, SettersCopyWithTruncation) {
    shell.SetUserFolder1(std::u16string(300, u'a'));
    // The limit of 260 units includes the terminator, as does the 1024 for the stored text below.
    EXPECT_EQ(shell.GetUserFolder1().size(), 259u);
    shell.SetStoredText(std::u16string(2000, u't'));
    EXPECT_EQ(shell.HasStoredText(), 1);
    EXPECT_EQ(shell.GetStoredText().size(), 1023u);
    // A shorter text replaces the long one completely, with no rest of it left behind.
    shell.SetStoredText(u"short");
    EXPECT_EQ(shell.GetStoredText(), u"short");
}

TEST_F(ShellTest, RectanglesAndAttachingTheMainWindow) {
    // Takes a position and a size but stores edges: 10 + 300 = 310 and 20 + 200 = 220.
    shell.SetWindowRect(10, 20, 300, 200);
    ShellRect stored;
    shell.GetStoredRect(stored);
    EXPECT_EQ(stored, (ShellRect{10, 20, 310, 220}));

    int window = 0;
    int instance = 0;
    // The shell takes both handles from these globals, so they are set before AttachMainWindow.
    // The addresses of two locals serve as distinct values.
    gMainWindow = &window;
    gInstance = &instance;
    const ShellRect given{1, 2, 3, 4};
    shell.AttachMainWindow(&given);
    shell.GetStoredRect(stored);
    EXPECT_EQ(stored, given);
    EXPECT_EQ(shell.GetWindowHandle(), &window);
    EXPECT_EQ(shell.GetInstanceHandle(), &instance);
    ASSERT_NE(shell.GetSharedRect(), nullptr);
    // Attaching fills the stored rectangle but leaves the shared one at its default.
    EXPECT_EQ(*shell.GetSharedRect(), ShellRect{});
    shell.DetachMainWindow();
    EXPECT_EQ(shell.GetWindowHandle(), nullptr);
    EXPECT_EQ(shell.GetInstanceHandle(), nullptr);
    // The locals end with this test, so the globals would point to dead objects; the next test
    // also requires a null main window.
    gMainWindow = nullptr;
    gInstance = nullptr;
}

TEST_F(ShellTest, SetActiveWithoutAMainWindowOnlyRecordsTheRequest) {
    ASSERT_EQ(gMainWindow, nullptr);
    // The return value is the earlier request, not the state: 0 here, then 1 for the next call,
    // although IsActive stays 0 without a window.
    EXPECT_EQ(shell.SetActive(1), 0);
    EXPECT_EQ(shell.IsActive(), 0);
    EXPECT_EQ(shell.SetActive(0), 1);
    EXPECT_EQ(shell.IsChangingActivation(), 0);
}

// Callbacks are plain functions and cannot capture, so they log to this global, which a test
// clears before use.
std::vector<int> gCalls;
void CallbackA(std::uintptr_t w, std::intptr_t) {
    gCalls.push_back(static_cast<int>(w));
}
// Adds both values, so that for 1 and 100 it logs 101 where CallbackA logs 1, and the log shows
// who ran.
void CallbackB(std::uintptr_t w, std::intptr_t l) {
    gCalls.push_back(static_cast<int>(w + l));
}

TEST_F(ShellTest, MessageCallbacksKeepOneEntryPerPairAndTheListGoesWithTheLastEntry) {
    gCalls.clear();
    EXPECT_FALSE(shell.HasMessageCallbackList());
    shell.AddMessageCallback(6, CallbackA);
    shell.AddMessageCallback(6, CallbackA); // duplicate: ignored
    shell.AddMessageCallback(6, CallbackB);
    shell.AddMessageCallback(7, CallbackA);
    // Message and function together make an entry: 6 with A, 6 with B and 7 with A.
    EXPECT_EQ(shell.MessageCallbackCount(), 3);

    shell.DispatchToCallbacks(6, 1, 100);
    // CallbackA appears once, so neither the duplicate nor its entry for message 7 was called.
    EXPECT_EQ(gCalls, (std::vector<int>{1, 101})); // registration order

    shell.RemoveMessageCallback(6, CallbackA);
    shell.RemoveMessageCallback(6, CallbackA); // no longer there: nothing happens
    shell.RemoveMessageCallback(6, CallbackB);
    // The entry for message 7 still keeps the list alive.
    EXPECT_TRUE(shell.HasMessageCallbackList());
    shell.RemoveMessageCallback(7, CallbackA);
    EXPECT_FALSE(shell.HasMessageCallbackList());

    shell.AddMessageCallback(7, CallbackA);
    EXPECT_EQ(shell.MessageCallbackCount(), 1);
    // Stop drops the list even though an entry is still registered.
    shell.Stop();
    EXPECT_FALSE(shell.HasMessageCallbackList());
}

} // namespace
