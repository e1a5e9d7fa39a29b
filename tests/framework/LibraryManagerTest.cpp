/*
 * Tests how plug-ins are loaded, counted and unloaded, using a fake loader and a real interface
 * registry, so no library file is opened. Loading obtains a module id, looks up the entry points
 * by name and calls the init function with that id and the registry. The last free calls the exit
 * function and then unloads the module. A plug-in whose interface is still referenced stays loaded
 * until the registry sees that reference given back.
 */
#include "framework/LibraryManager.h"

#include "framework/InterfaceManager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace sv2::framework;

// Plug-in entry points shared by every fake library; they record what happened.
std::vector<std::string> gEvents;
// Filled in by FakeInit, so a test can check which registry the manager passed on.
intIInterfaceManagerClass* gSeenRegistry = nullptr;
int gPluginInterface = 0;

void FakeInit(OwnerId module, intIInterfaceManagerClass* registry) {
    gEvents.push_back("init " + std::to_string(module));
    gSeenRegistry = registry;
    // The module id becomes the entry's owner, which ties the interface to its library. When a
    // second library runs this, the name is already taken and the first owner stays.
    registry->RegisterInterface(u"PLG", &gPluginInterface, module);
}
void FakeExit() {
    gEvents.push_back("exit");
}

class FakeLoader final : public ILibraryLoader {
public:
    // The manager takes ownership of the loader, so the paths are recorded in a list the fixture
    // can still read.
    explicit FakeLoader(std::vector<std::u16string>& paths) : m_paths(paths) {}
    OwnerId Load(std::u16string_view path) override {
        m_paths.emplace_back(path);
        // Module id 0 means that loading failed. The failure does not use up an id, and successful
        // loads count up from 100.
        if (path.find(u"missing") != std::u16string_view::npos)
            return 0;
        return m_next++;
    }
    void Unload(OwnerId module) override { gEvents.push_back("unload " + std::to_string(module)); }
    void* Symbol(OwnerId, const char* name) override {
        // A void pointer carries no signature, so FakeInit and FakeExit must match the function
        // types the manager calls them through.
        if (std::string(name) == "InitDLL")
            return reinterpret_cast<void*>(&FakeInit);
        if (std::string(name) == "ExitDLL")
            return reinterpret_cast<void*>(&FakeExit);
        return nullptr;
    }

private:
    std::vector<std::u16string>& m_paths;
    OwnerId m_next = 100;
};

class LibraryManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The event list is global and would otherwise carry entries over from the previous test.
        // The registry and loader are set before Start.
        gEvents.clear();
        manager.SetRegistry(&registry);
        manager.SetLoader(std::make_unique<FakeLoader>(paths));
        manager.Start();
    }

    // Declared before the manager, so the registry outlives it.
    intInterfaceManagerClass registry;
    dllLibraryManagerClass manager;
    std::vector<std::u16string> paths;
};

TEST_F(LibraryManagerTest, LoadingTwiceLoadsOnceAndTheFirstFreeOnlyCounts) {
    manager.SetLibraryFolder(u"Z:\\plugins");
    ASSERT_EQ(manager.LoadPlugin(u"Radar"), 1);
    ASSERT_EQ(manager.LoadPlugin(u"Radar"), 1);
    // A name without an extension gets ".DLL". The single path shows that the second load only
    // raised the use count and never reached the loader.
    EXPECT_EQ(paths, (std::vector<std::u16string>{u"Z:\\plugins\\Radar.DLL"}));
    EXPECT_EQ(gSeenRegistry, &registry);
    EXPECT_EQ(manager.UseCount(u"Radar"), 2);

    // Takes the use count from 2 to 1 and nothing else happens; the next free reaches 0 and runs
    // exit before unload.
    EXPECT_EQ(manager.FreePlugin(u"Radar"), 1);
    EXPECT_EQ(manager.LoadedCount(), 1) << "still in use";
    EXPECT_EQ(manager.FreePlugin(u"Radar"), 1);
    EXPECT_EQ(manager.LoadedCount(), 0);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"init 100", "exit", "unload 100"}));
    EXPECT_EQ(manager.FreePlugin(u"Radar"), 0) << "no longer loaded";
}

TEST_F(LibraryManagerTest, FolderAndFailures) {
    // An empty folder turns into ".\\", and "missing.so" keeps its own extension.
    manager.SetLibraryFolder(u"");
    EXPECT_EQ(manager.GetLibraryFolder(), u".\\");
    EXPECT_EQ(manager.LoadPlugin(u"missing.so"), 0);
    EXPECT_EQ(paths.back(), u".\\missing.so");
    EXPECT_EQ(manager.LoadedCount(), 0);
    EXPECT_EQ(manager.FreeAllPlugins(), 0) << "nothing loaded: nothing happens";
    EXPECT_TRUE(gEvents.empty());
}

TEST_F(LibraryManagerTest, AReferencedPluginIsUnloadedWhenItsInterfaceIsGivenBack) {
    ASSERT_EQ(manager.LoadPlugin(u"Radar"), 1);
    ASSERT_EQ(manager.LoadPlugin(u"Other"), 1); // registers nothing new: "PLG" exists
    void* held = nullptr;
    ASSERT_EQ(registry.GetInterface(u"PLG", &held), 1);

    // "PLG" belongs to module 100, which is Radar. Other owns no entry, so nothing holds it back.
    EXPECT_EQ(manager.FreeAllPlugins(), 0);
    // "Other" goes at once; "Radar" waits for its interface.
    EXPECT_EQ(manager.LoadedCount(), 1);
    EXPECT_EQ(manager.UseCount(u"Radar"), 1);
    EXPECT_TRUE(registry.IsReleasePending(u"PLG"));

    // Giving back the last reference unloads Radar from within this call, which is why its exit
    // and "unload 100" come last in the events.
    ASSERT_EQ(registry.ReleaseInterface(u"PLG", &held), 1);
    EXPECT_EQ(manager.LoadedCount(), 0);
    EXPECT_EQ(gEvents,
              (std::vector<std::string>{"init 100", "init 101", "exit", "unload 101", "exit", "unload 100"}));
}

} // namespace
