/*
 * Checks the registry that maps names to interface pointers and counts the references to each
 * entry. A successful GetInterface fills the caller's pointer and raises the count;
 * ReleaseInterface lowers it and sets the pointer to null. RequestOwnerRelease marks an owner's
 * referenced entries as pending and keeps a callback that runs once the last of them is given
 * back. The calls answer 1 for success and 0 for refusal, and the registered objects stay the
 * property of the tests.
 */
#include "framework/InterfaceManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using sv2::framework::intInterfaceManagerClass;
using sv2::framework::OwnerId;

// The id lets a test tell which object came back through an untyped pointer.
struct FakeService {
    int id = 0;
};

class InterfaceManagerTest : public ::testing::Test {
protected:
    intInterfaceManagerClass registry;
    FakeService fileManager{1};
    FakeService other{2};
};

TEST_F(InterfaceManagerTest, DuplicateRegistrationKeepsTheFirstEntryAndItsCount) {
    ASSERT_EQ(registry.RegisterInterface(u"FMG", &fileManager, 0), 1);
    void* p = nullptr;
    ASSERT_EQ(registry.GetInterface(u"FMG", &p), 1);
    // The name is taken, so the second object is refused and the count of 1 survives. The next
    // lookup still yields the first object and makes the count 2.
    EXPECT_EQ(registry.RegisterInterface(u"FMG", &other, 0), 0);
    EXPECT_EQ(registry.EntryCount(), 1);
    EXPECT_EQ(registry.ReferenceCount(u"FMG"), 1);
    void* q = nullptr;
    ASSERT_EQ(registry.GetInterface(u"FMG", &q), 1);
    EXPECT_EQ(q, &fileManager);
    EXPECT_EQ(registry.ReferenceCount(u"FMG"), 2);
}

TEST_F(InterfaceManagerTest, UnknownLowerCaseOrEmptyNamesAreRefusedAndLeaveThePointer) {
    registry.RegisterInterface(u"FMG", &fileManager, 0);
    struct Case {
        std::u16string_view name;
    };
    // Only "FMG" is registered. Names are matched exactly, so another case or a trailing blank is
    // a miss, just like an unknown name.
    const Case cases[] = {{u"WEB"}, {u"fmg"}, {u"Fmg"}, {u"FMG "}, {u""}};
    for (const Case& c : cases) {
        void* p = nullptr;
        EXPECT_EQ(registry.GetInterface(c.name, &p), 0);
        EXPECT_EQ(p, nullptr);
        // A pointer that held something keeps it.
        void* kept = &other;
        EXPECT_EQ(registry.GetInterface(c.name, &kept), 0);
        EXPECT_EQ(kept, &other);
    }
    // The refused lookups must not have counted as references.
    EXPECT_EQ(registry.ReferenceCount(u"FMG"), 0);
}

TEST_F(InterfaceManagerTest, TypedWrappersRoundTrip) {
    registry.RegisterInterface(u"FMG", &fileManager, 0);
    FakeService* service = nullptr;
    ASSERT_EQ(registry.GetInterfaceAs(u"FMG", service), 1);
    EXPECT_EQ(service->id, 1);
    ASSERT_EQ(registry.ReleaseInterfaceAs(u"FMG", service), 1);
    EXPECT_EQ(service, nullptr);
    EXPECT_EQ(registry.ReferenceCount(u"FMG"), 0);
}

TEST_F(InterfaceManagerTest, ReleaseRules) {
    registry.RegisterInterface(u"FMG", &fileManager, 0);
    void* p = nullptr;
    registry.GetInterface(u"FMG", &p);
    registry.GetInterface(u"FMG", &p);

    // A null pointer is refused before the count is touched, so it stays at 2 although the name is
    // known.
    void* null = nullptr;
    EXPECT_EQ(registry.ReleaseInterface(u"FMG", &null), 0);
    EXPECT_EQ(registry.ReferenceCount(u"FMG"), 2);

    // An unknown name leaves the caller's pointer alone; only a successful release sets it to
    // null.
    void* unknown = &other;
    EXPECT_EQ(registry.ReleaseInterface(u"WEB", &unknown), 0);
    EXPECT_EQ(unknown, &other);

    // The caller's pointer is not compared with the entry's interface.
    void* wrong = &other;
    EXPECT_EQ(registry.ReleaseInterface(u"FMG", &wrong), 1);
    EXPECT_EQ(wrong, nullptr);
    EXPECT_EQ(registry.ReferenceCount(u"FMG"), 1);
}

TEST_F(InterfaceManagerTest, UnregisterRemovesAnEntryThatStillHasReferences) {
    registry.RegisterInterface(u"MTD", &other, 0);
    registry.RegisterInterface(u"FMG", &fileManager, 0);
    void* p = nullptr;
    registry.GetInterface(u"FMG", &p);
    registry.GetInterface(u"FMG", &p);
    EXPECT_EQ(registry.UnregisterInterface(u"FMG"), 1);
    EXPECT_EQ(registry.EntryCount(), 1);
    // An empty optional means that there is no such entry, which differs from an entry whose count
    // is 0.
    EXPECT_FALSE(registry.ReferenceCount(u"FMG").has_value());
    EXPECT_EQ(registry.GetInterface(u"FMG", &p), 0);
    EXPECT_EQ(registry.UnregisterInterface(u"FMG"), 0);
    // The remaining entry is still found after the cursor moved around.
    EXPECT_EQ(registry.GetInterface(u"MTD", &p), 1);
    EXPECT_EQ(p, &other);
}

TEST_F(InterfaceManagerTest, OwnerZeroIsNeverMarked) {
    registry.RegisterInterface(u"FMG", &fileManager, 0);
    void* p = nullptr;
    registry.GetInterface(u"FMG", &p);
    int calls = 0;
    // The entry has a reference, yet the request answers 1 at once and keeps no callback, so the
    // later release to zero calls nothing.
    EXPECT_EQ(registry.RequestOwnerRelease(0, [&](OwnerId) { ++calls; }), 1);
    EXPECT_FALSE(registry.IsReleasePending(u"FMG"));
    registry.ReleaseInterface(u"FMG", &p);
    EXPECT_EQ(calls, 0);
}

TEST_F(InterfaceManagerTest, PendingEntriesAreRefusedAndTheOwnerGoesWithItsLastReference) {
    // Must not be 0, because entries of owner 0 are never marked for release.
    const OwnerId plugin = 0x7000;
    FakeService a{10}, b{11};
    registry.RegisterInterface(u"PLA", &a, plugin);
    registry.RegisterInterface(u"PLB", &b, plugin);
    registry.RegisterInterface(u"PLC", &other, plugin); // never referenced

    // Nothing referenced: the owner may go at once.
    EXPECT_EQ(registry.RequestOwnerRelease(plugin, [](OwnerId) {}), 1);

    void* pa = nullptr;
    void* pb = nullptr;
    registry.GetInterface(u"PLA", &pa);
    registry.GetInterface(u"PLB", &pb);
    std::vector<OwnerId> released;
    // PLA and PLB each have one reference, so the request answers 0 and only marks them. The
    // callback runs later, inside a release, and captures the vector by reference, so the vector
    // must live until then.
    EXPECT_EQ(registry.RequestOwnerRelease(plugin, [&](OwnerId o) { released.push_back(o); }), 0);
    EXPECT_TRUE(registry.IsReleasePending(u"PLA"));
    EXPECT_TRUE(registry.IsReleasePending(u"PLB"));
    EXPECT_FALSE(registry.IsReleasePending(u"PLC"));

    void* again = nullptr;
    // A pending entry hands out no new references, so its count can only fall and the owner will
    // eventually be free to go.
    EXPECT_EQ(registry.GetInterface(u"PLA", &again), 0);
    EXPECT_EQ(again, nullptr);

    // PLA falls to 0 while PLB is still at 1, so the callback waits. Releasing PLB then runs it
    // exactly once, with the owner's id.
    ASSERT_EQ(registry.ReleaseInterface(u"PLA", &pa), 1);
    EXPECT_TRUE(released.empty()) << "PLB is still referenced";
    ASSERT_EQ(registry.ReleaseInterface(u"PLB", &pb), 1);
    EXPECT_EQ(released, std::vector<OwnerId>{plugin});
}

TEST_F(InterfaceManagerTest, ShutdownEmptiesTheListAndInitializeReturnsTheRegistry) {
    registry.RegisterInterface(u"FMG", &fileManager, 0);
    registry.RegisterInterface(u"RND", &other, 0);
    void* p = nullptr;
    registry.GetInterface(u"RND", &p);
    // Empties the list even though RND still has a reference. Afterwards the name FMG can be
    // registered again without counting as a duplicate.
    registry.Shutdown();
    EXPECT_EQ(registry.EntryCount(), 0);
    EXPECT_EQ(registry.Initialize(), &registry);
    EXPECT_EQ(registry.RegisterInterface(u"FMG", &fileManager, 0), 1);
}

} // namespace
