/*
 * Exercises the version and options services through the INI document each one shares by reference
 * count, and the version service's update check through a scripted web service. The document tests
 * acquire and release in turn and check the count, the saved file and what a reload brings back.
 * For the update check, FakeWeb is registered with the global interface manager under the name
 * WEB, and the test steers it by changing status and response between polls.
 */
#include "framework/InterfaceManager.h"
#include "framework/ServicePointers.h"
#include "services/OptionsService.h"
#include "services/UpdateServiceInterface.h"
#include "services/VersionService.h"

#include "ini/IniTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sv2::services {
namespace {

using ini::test::TempFolder;

TEST(VersionServiceTest, SharedDocumentWithReferences) {
    TempFolder folder;
    VersionService ver;
    ASSERT_EQ(ver.StartService(), 1);
    EXPECT_EQ(static_cast<IVersionService*>(ver.ServiceInterface()), &ver);
    EXPECT_EQ(ver.GetVersionCheck(), 1);
    EXPECT_EQ(ver.AcquireVersionFile(), nullptr) << "no path yet";

    ver.SetVersionFile(folder.Internal("version.ini"));
    IniFile* doc = ver.AcquireVersionFile();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(ver.AcquireVersionFile(), doc);
    // The earlier call that returned null took no reference: three calls so far, but a count of 2.
    EXPECT_EQ(ver.References(), 2);
    // Build is missing, so the default 17 is returned and also put into the document. That makes
    // the document differ from the file, which the release below must then save.
    EXPECT_EQ(doc->GetInt(u"Version", u"Build", 17), 17) << "write-defaults adds the key";
    EXPECT_EQ(ver.ReleaseVersionFile(), 1);
    EXPECT_NE(folder.ReadBytes("version.ini").find(ini::test::Utf16Bytes(u"Build=17", false)),
              std::string::npos)
        << "each release saves";
    EXPECT_EQ(ver.ReleaseVersionFile(), 0);
    EXPECT_EQ(ver.ReleaseVersionFile(), 0) << "nothing left to release";
    doc = ver.AcquireVersionFile();
    ASSERT_NE(doc, nullptr);
    // The default is 0 this time, so 17 can only have come from the file.
    EXPECT_EQ(doc->GetInt(u"Version", u"Build", 0), 17) << "opened again from the saved file";
    ver.StopService();
    // The reference still held stays in the count until the next StartService sets it to 0. The
    // doc pointer must not be used after the stop.
    EXPECT_EQ(ver.References(), 1) << "stop reports the count and frees the document";
    ver.StartService();
    EXPECT_EQ(ver.References(), 0);
}

TEST(VersionServiceTest, UpdateCheckStaysInactiveWithoutWeb) {
    VersionService ver;
    ver.StartService();
    // Nothing is registered as WEB here. Polling gives -1 for a check that never started just as
    // for one still running, so the 0 returned here is what tells them apart.
    EXPECT_EQ(ver.StartUpdateCheck(u"address", u"request"), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ver.PollUpdateCheck(), -1);
    EXPECT_EQ(ver.GetLatestVersionText(), u"");
}

// An update service that answers from a script.
class FakeWeb final : public IUpdateService {
public:
    int Start() override { return 1; }
    void Stop() override {}
    int IsAvailable() override { return 1; }
    int OpenSession(std::u16string_view address, int) override {
        lastAddress = address;
        ++sessions;
        // The session is 7 and the request 9, two different numbers, so the closed and ended lists
        // show that each handle went back to the right call.
        return 7;
    }
    void CloseSession(int session) override { closed.push_back(session); }
    int StartRequest(int, std::u16string_view, char16_t* out, int bytes) override {
        buffer = out;
        // The size arrives in bytes while the buffer holds UTF-16 units: 2048 bytes make the 1024
        // the test expects.
        capacity = bytes / 2;
        return 9;
    }
    int ReceivedBytes(int) override { return 0; }
    int PollRequest(int) override {
        // The response is copied as it stands, with no terminator added, so a test supplies its
        // own and keeps the text within capacity.
        if (status == 1)
            std::copy(response.begin(), response.end(), buffer);
        return status;
    }
    void EndRequest(int request) override { ended.push_back(request); }

    std::u16string lastAddress;
    std::u16string response;
    char16_t* buffer = nullptr;
    int capacity = 0;
    int sessions = 0;
    int status = 0;
    std::vector<int> closed;
    std::vector<int> ended;
};

TEST(VersionServiceTest, UpdateCheckReadsTheLatestVersionFromWeb) {
    framework::intInterfaceManagerClass* registry = framework::InitializeInterfaceManager();
    framework::gInterfaceManager = registry;
    FakeWeb web;
    // The inner cast matters: the registry keeps a bare void pointer, so it must hold the address
    // of the IUpdateService part, not that of the FakeWeb object.
    registry->RegisterInterface(u"WEB", static_cast<void*>(static_cast<IUpdateService*>(&web)), 0);

    VersionService ver;
    ver.StartService();
    EXPECT_EQ(ver.StartUpdateCheck(u"host", u"query"), 1);
    EXPECT_EQ(web.lastAddress, u"host");
    EXPECT_EQ(web.capacity, 1024);
    EXPECT_EQ(ver.PollUpdateCheck(), -1) << "still running";
    web.status = 1;
    web.response = u"R2.5 2\n\t2.6 beta\nrest";
    // The terminator is appended separately because assignment from a literal stops at the first
    // null character.
    web.response += u'\0';
    EXPECT_EQ(ver.PollUpdateCheck(), 1) << "differs from this release";
    // Of the response, only the first line counts, without its leading R: "R2.5 2" gives "2.5 2".
    EXPECT_EQ(ver.GetLatestVersionText(), u"2.5 2");
    EXPECT_EQ(web.ended, std::vector<int>{9});
    EXPECT_EQ(web.closed, std::vector<int>{7});
    EXPECT_EQ(ver.PollUpdateCheck(), 1) << "known results are returned at once";
    EXPECT_EQ(registry->ReferenceCount(u"WEB"), 0) << "WEB is always given back";

    // The fake is a local object, so its pointer must leave the registry before the test ends.
    // Clearing the global keeps later tests from reaching a manager that has been shut down.
    registry->UnregisterInterface(u"WEB");
    framework::ShutdownInterfaceManager();
    framework::gInterfaceManager = nullptr;
}

TEST(OptionsServiceTest, SharedDocumentWithReferences) {
    TempFolder folder;
    folder.WriteBytes("Options.ini", "[Mods]\nModsEnabled=1\n");
    OptionsService opt;
    ASSERT_EQ(opt.StartService(), 1);
    EXPECT_EQ(static_cast<IOptionsService*>(opt.ServiceInterface()), &opt);
    IniFile* doc = nullptr;
    EXPECT_EQ(opt.AcquireOptions(&doc), 0);

    // Loading takes no reference: the single acquire and release below bring the count back to 0.
    IniFile* loaded = opt.LoadOptions(folder.Internal("Options.ini"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->WriteDefaults(), 1);
    ASSERT_EQ(opt.AcquireOptions(&doc), 1);
    EXPECT_EQ(doc, loaded);
    EXPECT_EQ(doc->GetBool(u"Mods", u"ModsEnabled", 0), 1);
    EXPECT_EQ(doc->GetString(u"Mods", u"Directory", u"MyMod"), u"MyMod");
    EXPECT_EQ(opt.ReleaseAndSaveOptions(&doc), 1);
    EXPECT_EQ(doc, nullptr);
    EXPECT_EQ(opt.References(), 0);

    // The last release reloaded the document from the saved file.
    ASSERT_EQ(opt.AcquireOptions(&doc), 1);
    EXPECT_EQ(doc->GetString(u"Mods", u"Directory"), u"MyMod");
    EXPECT_EQ(opt.SetOptionsReadOnly(1), 0);
    // Read-only mode switches write-defaults off; it was 1 after loading.
    EXPECT_EQ(doc->WriteDefaults(), 0);
    IniFile stranger;
    IniFile* wrong = &stranger;
    EXPECT_EQ(opt.ReleaseOptions(&wrong), 0);
    EXPECT_EQ(wrong, nullptr) << "an invalid pointer is still cleared";
    EXPECT_EQ(opt.ReleaseOptions(&doc), 0) << "nothing left to release";
    EXPECT_EQ(opt.ReleaseAndSaveOptions(&doc), 0);
    opt.StopService();
}

TEST(OptionsServiceTest, ReloadReadsTheFileAgain) {
    TempFolder folder;
    folder.WriteBytes("o.ini", "[A]\nk=1\n");
    OptionsService opt;
    opt.StartService();
    IniFile* doc = opt.LoadOptions(folder.Internal("o.ini"));
    doc->SetInt(u"A", u"k", 5);
    folder.WriteBytes("o.ini", "[A]\nk=2\n");
    opt.ReloadOptions();
    // The three values tell the outcomes apart: 5 would mean the unsaved change survived, 1 that
    // the file was not read again. The pointer from before the reload must also still be valid.
    EXPECT_EQ(doc->GetInt(u"A", u"k", 0), 2);
    opt.StopService();
}

} // namespace
} // namespace sv2::services
