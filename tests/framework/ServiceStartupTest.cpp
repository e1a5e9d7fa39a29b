/*
 * Runs the complete service start and stop sequence on the program-wide registry, with fakes for
 * the file manager, options and version services. StartServices starts the services in a fixed
 * order, registers their interfaces by name and fills the global pointers. StopServices stops the
 * upper services in reverse order, empties the registry and clears the service pointers except the
 * one to the registry itself. This state outlives a single test, so each successful start needs
 * its matching stop before the next test begins.
 */
#include "framework/ServiceStartup.h"

#include "FrameworkTestSupport.h"
#include "framework/ApplicationShell.h"
#include "framework/ClockService.h"
#include "framework/InterfaceManager.h"
#include "framework/RandomService.h"
#include "framework/ServicePointers.h"
#include "platform/HostPaths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace sv2::framework;
using sv2::framework::test::ScopedEnv;
using sv2::framework::test::TempFolder;

// Records the order in which the sequence drives the services above the framework.
struct FakeUpper final : IServiceLifecycle {
    // The log is held by reference and shared by the three fakes, so it shows their order relative
    // to each other.
    FakeUpper(std::string name, std::vector<std::string>& log, void* iface)
        : name(std::move(name)), log(log), iface(iface) {}
    int StartService() override {
        log.push_back("start " + name);
        // The registry already holds everything started before this step.
        seenEntries = ProgramInterfaceManager().EntryCount();
        return 1;
    }
    void StopService() override { log.push_back("stop " + name); }
    // The returned pointer is what gets registered under the service's name; the tests only
    // compare its address.
    void* ServiceInterface() override { return iface; }

    std::string name;
    std::vector<std::string>& log;
    void* iface;
    // Stays at -1 if the service was never started.
    int seenEntries = -1;
};

class ServiceStartupTest : public ::testing::Test {
protected:
    // Members are built in declaration order: the folder must exist before its path goes into the
    // variable, and the log and interface objects come before the fakes that refer to them.
    TempFolder userFolder;
    ScopedEnv userDir{"SV2_USER_DIR", userFolder.Path().string()};
    std::vector<std::string> log;
    int fileManagerInterface = 0; // stands in for the file manager's interface object
    int optionsInterface = 0;
    int versionInterface = 0;
    FakeUpper fileManager{"FMG", log, &fileManagerInterface};
    FakeUpper options{"OPT", log, &optionsInterface};
    FakeUpper version{"VER", log, &versionInterface};
    UpperServices upper{&fileManager, &options, &version};
};

TEST_F(ServiceStartupTest, StartRegistersEveryServiceAndTakesTheProgramReferences) {
    ASSERT_EQ(StartServices(upper), 1);
    intInterfaceManagerClass& registry = ProgramInterfaceManager();
    EXPECT_EQ(gInterfaceManager, &registry);

    struct Expect {
        std::u16string_view tag;
        int count;
    };
    // The counts are the references the start sequence itself keeps: one each for DLL, MTD, FMG
    // and RND. A count of 0 does not mean that the global is unset, since gDebug and
    // gMemoryManager are filled as well.
    const Expect expected[] = {{u"DBG", 0}, {u"MEM", 0}, {u"DLL", 1}, {u"MTD", 1}, {u"FMG", 1},
                               {u"RND", 1}, {u"CLK", 0}, {u"OPT", 0}, {u"VER", 0}, {u"APP", 0}};
    for (const Expect& e : expected)
        EXPECT_EQ(registry.ReferenceCount(e.tag), e.count) << std::string(e.tag.begin(), e.tag.end());
    EXPECT_EQ(registry.EntryCount(), 10);

    // The upper services start in their slots: FMG after DBG, MEM, DLL, MTD; OPT and VER after CLK.
    EXPECT_EQ(log, (std::vector<std::string>{"start FMG", "start OPT", "start VER"}));
    // Each fake counts before its own interface is registered. FMG sees 4 entries; FMG, RND and
    // CLK bring that to 7 for OPT, and OPT itself makes it 8 for VER.
    EXPECT_EQ(fileManager.seenEntries, 4);
    EXPECT_EQ(options.seenEntries, 7);
    EXPECT_EQ(version.seenEntries, 8);

    EXPECT_EQ(static_cast<void*>(gFileManager), static_cast<void*>(&fileManagerInterface));
    EXPECT_EQ(gApplicationShell, &ProgramApplicationShell());
    EXPECT_NE(gThreadManager, nullptr);
    EXPECT_NE(gLibraryManager, nullptr);
    ASSERT_NE(gRandom, nullptr);
    EXPECT_EQ(gRandom->GetSeed(), 1);
    EXPECT_NE(gDebug, nullptr);
    EXPECT_NE(gMemoryManager, nullptr);
    EXPECT_EQ(ModuleReleaseLabel().empty(), false);
    EXPECT_LE(ModuleNotice().size(), 63u);
    EXPECT_LE(ModuleReleaseLabel().size(), 23u);

    // Registered interfaces convert back to their interface classes.
    clkIClockClass* clock = nullptr;
    ASSERT_EQ(registry.GetInterfaceAs(u"CLK", clock), 1);
    EXPECT_GE(clock->GetElapsedMs(), 0);
    // Gives back the reference taken just above, so the clock's count is 0 again before the
    // services stop.
    registry.ReleaseInterfaceAs(u"CLK", clock);

    // The shell learned its per-user folder.
    EXPECT_EQ(gApplicationShell->GetUserFolder2(), sv2::platform::ToInternalPath(userFolder.Path().string()));

    StopServices(upper);
}

TEST_F(ServiceStartupTest, AFullStartStopPairLeavesAnEmptyRegistryAndNullPointers) {
    int instance = 0;
    int window = 0;
    ASSERT_EQ(StartServices(upper), 1);
    // The shell takes the window from the global, not from an argument, so gMainWindow has to be
    // set before AttachMainWindow is called.
    gInstance = &instance;
    gMainWindow = &window;
    ShellRect rect{1, 2, 3, 4};
    ProgramApplicationShell().AttachMainWindow(&rect);
    EXPECT_EQ(ProgramApplicationShell().GetWindowHandle(), &window);
    // Drops the start entries so that the comparison below sees only the stops.
    log.clear();

    StopServices(upper);

    EXPECT_EQ(log, (std::vector<std::string>{"stop VER", "stop OPT", "stop FMG"}));
    EXPECT_EQ(ProgramInterfaceManager().EntryCount(), 0);
    EXPECT_EQ(gApplicationShell, nullptr);
    EXPECT_EQ(gFileManager, nullptr);
    EXPECT_EQ(gThreadManager, nullptr);
    EXPECT_EQ(gLibraryManager, nullptr);
    EXPECT_EQ(gRandom, nullptr);
    EXPECT_EQ(gDebug, nullptr);
    EXPECT_EQ(gMemoryManager, nullptr);
    EXPECT_TRUE(ModuleNotice().empty());
    // The shell forgets its own copies of the handles, although the globals they came from keep
    // their values.
    EXPECT_EQ(ProgramApplicationShell().GetWindowHandle(), nullptr);
    EXPECT_EQ(ProgramApplicationShell().GetInstanceHandle(), nullptr);
    // These three stay.
    EXPECT_EQ(gInterfaceManager, &ProgramInterfaceManager());
    EXPECT_EQ(gInstance, &instance);
    EXPECT_EQ(gMainWindow, &window);
    // Both globals point at locals of this test and StopServices leaves them set, so they must be
    // cleared here or they would dangle in later tests.
    gInstance = nullptr;
    gMainWindow = nullptr;
}

TEST_F(ServiceStartupTest, MissingUpperServicesAreSkippedAndTheSequenceRunsAgain) {
    const UpperServices none;
    // The second pass shows that a stop leaves nothing behind that would hinder a new start.
    // Without the three upper services there are 10 - 3 = 7 entries.
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(StartServices(none), 1);
        EXPECT_EQ(ProgramInterfaceManager().EntryCount(), 7);
        EXPECT_FALSE(ProgramInterfaceManager().ReferenceCount(u"FMG").has_value());
        EXPECT_EQ(gFileManager, nullptr);
        EXPECT_EQ(ProgramInterfaceManager().ReferenceCount(u"DLL"), 1);
        StopServices(none);
        EXPECT_EQ(ProgramInterfaceManager().EntryCount(), 0);
    }
    // The fixture's fakes were never handed to the sequence, so none of them may have been started
    // or stopped.
    EXPECT_TRUE(log.empty());
}

TEST_F(ServiceStartupTest, RequestOwnerReleaseForTheProgramsOwnServicesAlwaysSucceeds) {
    ASSERT_EQ(StartServices(upper), 1);
    int calls = 0;
    // Some of these services are referenced at this point, yet the request for owner 0 answers 1.
    // The callback is not kept either, so the releases during StopServices do not run it.
    EXPECT_EQ(gInterfaceManager->RequestOwnerRelease(0, [&](OwnerId) { ++calls; }), 1);
    StopServices(upper);
    EXPECT_EQ(calls, 0);
}

} // namespace
