/*
 * Checks the two containers that own weapon records: an array whose storage doubles or is reserved
 * up front, and a list with a current position. The array's Append empties the caller's pointer on
 * success and leaves it alone on refusal, so ownership is clear either way. Both containers keep a
 * cursor that is -1 when nothing is current and that an append moves to the new record. Records
 * that are removed or replaced come back to the caller, who then owns them.
 */
#include "weapons/WeaponArray.h"

#include "weapons/WeaponList.h"
#include "weapons/WeaponTables.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace sv2::weapons;

// TypeName serves as the record's identity in these tests, which compare names to see which record
// stands where.
std::unique_ptr<WeaponRecord> Named(std::u16string_view name, std::int32_t type = kTypeBomb) {
    auto record = NewRecord(type);
    SetFieldText(record->common.TypeName, name);
    return record;
}

TEST(WeaponArrayTest, GrowsByDoublingFromEight) {
    WeaponArray array;
    EXPECT_EQ(array.Capacity(), 0);
    EXPECT_EQ(array.Cursor(), -1);
    std::vector<int> capacities;
    for (int i = 0; i < 33; ++i) {
        auto record = NewRecord(kTypeBomb);
        ASSERT_TRUE(array.Append(record));
        EXPECT_FALSE(record) << "the array took the record";
        EXPECT_EQ(array.Cursor(), i);
        // Notes a capacity when it differs from the last one. The 9th, 17th and 33rd appends find
        // the storage full, which gives 8, 16, 32, 64.
        if (capacities.empty() || capacities.back() != array.Capacity())
            capacities.push_back(array.Capacity());
    }
    EXPECT_EQ(capacities, (std::vector<int>{8, 16, 32, 64}));
    EXPECT_EQ(array.Count(), 33);
    EXPECT_FALSE(array.FixedCapacity());
    EXPECT_EQ(array.CursorValid(), 1);
}

TEST(WeaponArrayTest, GrowthStopsBelow65535Slots) {
    WeaponArray array;
    // 32768 is 8 doubled twelve times. The next doubling would give 65536 slots, more than the
    // 65534 that Reserve accepts, so the append is refused and the array stays as it was.
    for (int i = 0; i < 32768; ++i) {
        auto record = NewRecord(kTypeFuelTank);
        ASSERT_TRUE(array.Append(record)) << i;
    }
    EXPECT_EQ(array.Capacity(), 32768);
    auto extra = Named(u"one too many");
    EXPECT_FALSE(array.Append(extra));
    ASSERT_TRUE(extra) << "a dropped record stays with the caller";
    EXPECT_EQ(array.Count(), 32768);
    EXPECT_EQ(array.Cursor(), 32767);
}

TEST(WeaponArrayTest, ReservedArrayAcceptsExactlyItsCapacity) {
    WeaponArray array;
    ASSERT_EQ(array.Reserve(5), 1);
    // Reserving turns growth off: the sixth append fails where an unreserved array would have gone
    // to the next size.
    EXPECT_TRUE(array.FixedCapacity());
    EXPECT_EQ(array.Capacity(), 5);
    for (int i = 0; i < 5; ++i) {
        auto record = NewRecord(kTypeGunPod);
        EXPECT_TRUE(array.Append(record)) << i;
    }
    auto sixth = Named(u"sixth");
    EXPECT_FALSE(array.Append(sixth));
    EXPECT_TRUE(sixth);
    EXPECT_EQ(array.Count(), 5);
    EXPECT_EQ(array.Capacity(), 5);
    EXPECT_EQ(array.Cursor(), 4);

    // A reservation of nothing leaves no storage: the next append starts a growable array.
    WeaponArray none;
    ASSERT_EQ(none.Reserve(0), 1);
    EXPECT_EQ(none.Capacity(), 0);
    auto record = NewRecord(kTypeBomb);
    EXPECT_TRUE(none.Append(record));
    EXPECT_EQ(none.Capacity(), 8);
    EXPECT_FALSE(none.FixedCapacity());
}

TEST(WeaponArrayTest, ReserveLimitAndFree) {
    WeaponArray array;
    // A refused reservation still marks the capacity as fixed, and a later one within the limit
    // succeeds.
    EXPECT_EQ(array.Reserve(65535), 0);
    EXPECT_TRUE(array.FixedCapacity());
    EXPECT_EQ(array.Reserve(65534), 1);
    EXPECT_EQ(array.Capacity(), 65534);

    auto record = Named(u"A");
    array.Append(record);
    // Free returns the array to its newly built state, including the fixed mark.
    array.Free();
    EXPECT_EQ(array.Count(), 0);
    EXPECT_EQ(array.Capacity(), 0);
    EXPECT_EQ(array.Cursor(), -1);
    EXPECT_FALSE(array.FixedCapacity());
    EXPECT_EQ(array.At(0), nullptr);
}

TEST(WeaponArrayTest, ReserveKeepsHeldRecords) {
    WeaponArray array;
    auto a = Named(u"A");
    auto b = Named(u"B");
    array.Append(a);
    array.Append(b);
    // A request below the number of records held is raised to that number: 1 becomes 2, and
    // neither record is lost.
    ASSERT_EQ(array.Reserve(1), 1);
    EXPECT_EQ(array.Capacity(), 2);
    ASSERT_EQ(array.Count(), 2);
    EXPECT_EQ(FieldText(array.At(1)->common.TypeName), u"B");
}

TEST(WeaponArrayTest, ReplaceAndCursor) {
    WeaponArray array;
    auto a = Named(u"A");
    array.Append(a);
    // The cursor stays on slot 0, so the current record becomes the new one while the old one
    // passes to the caller.
    auto old = array.Replace(0, Named(u"B"));
    ASSERT_TRUE(old);
    EXPECT_EQ(FieldText(old->common.TypeName), u"A");
    EXPECT_EQ(FieldText(array.Current()->common.TypeName), u"B");
    // SetCursor accepts an index past the end. CursorValid and Current are what reveal it, so
    // callers have to test one of them before using the record.
    array.SetCursor(3);
    EXPECT_EQ(array.CursorValid(), 0);
    EXPECT_EQ(array.Current(), nullptr);
}

std::vector<std::u16string> Names(const WeaponList& list) {
    std::vector<std::u16string> names;
    for (const WeaponRecord* r : list)
        names.emplace_back(FieldText(r->common.TypeName));
    return names;
}

TEST(WeaponListTest, OwnsItsRecordsAndHandsBackRemovedOnes) {
    WeaponList list;
    list.Append(Named(u"B"));
    list.Append(Named(u"D"));
    EXPECT_EQ(list.CurrentIndex(), 1);
    // The new record takes index 1 and pushes D to 2. The index stays at 1, so C is now the
    // current record.
    list.InsertBeforeCurrent(Named(u"C"));
    EXPECT_EQ(list.CurrentIndex(), 1);
    list.Seek(0);
    list.InsertBeforeCurrent(Named(u"A"));
    EXPECT_EQ(Names(list), (std::vector<std::u16string>{u"A", u"B", u"C", u"D"}));

    list.Seek(3);
    std::unique_ptr<WeaponRecord> removed = list.RemoveCurrent();
    ASSERT_TRUE(removed);
    EXPECT_EQ(FieldText(removed->common.TypeName), u"D");
    EXPECT_EQ(list.CurrentIndex(), 2) << "removing the last entry makes the previous one current";

    // The match becomes current, which is why the index goes from 2 to 0.
    WeaponRecord* found =
        list.Search([](const WeaponRecord& r) { return FieldText(r.common.TypeName) == u"A"; });
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(list.CurrentIndex(), 0);

    list.Append(nullptr); // ignored
    EXPECT_EQ(list.Count(), 3);
    FreeWeaponList(list);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.CurrentIndex(), -1);
    EXPECT_EQ(list.First(), nullptr);
    // The sanitizer build checks that no record leaked and none was freed twice.
}

TEST(WeaponListTest, IndexOperationsKeepOrderAndHandRecordsBack) {
    using Names_t = std::vector<std::u16string>;
    struct MoveCase {
        int from, to;
        Names_t expected;
    };
    // The target is the record's index in the finished order, not a gap in the old one: moving 1
    // to 2 swaps B and C. Moving a record to its own place changes no order, yet the cursor is
    // still cleared.
    const MoveCase moves[] = {
        {0, 4, {u"B", u"C", u"D", u"E", u"A"}}, {4, 0, {u"E", u"A", u"B", u"C", u"D"}},
        {1, 2, {u"A", u"C", u"B", u"D", u"E"}}, {3, 1, {u"A", u"D", u"B", u"C", u"E"}},
        {2, 2, {u"A", u"B", u"C", u"D", u"E"}},
    };
    for (const MoveCase& c : moves) {
        WeaponList list;
        for (const char16_t* name : {u"A", u"B", u"C", u"D", u"E"})
            list.Append(Named(name));
        const WeaponRecord* moved = &list.At(c.from);
        list.Move(c.from, c.to);
        EXPECT_EQ(Names(list), c.expected) << c.from << " -> " << c.to;
        EXPECT_EQ(&list.At(c.to), moved) << "the record itself moves, it is not copied";
        EXPECT_EQ(list.CurrentIndex(), -1);
    }

    WeaponList list;
    list.Insert(0, Named(u"B"));
    list.Insert(0, Named(u"A"));
    // An index equal to the count appends: D goes in at 2 behind two records, then C at 2 pushes
    // it to 3.
    list.Insert(2, Named(u"D"));
    list.Insert(2, Named(u"C"));
    EXPECT_EQ(Names(list), (Names_t{u"A", u"B", u"C", u"D"}));
    std::unique_ptr<WeaponRecord> taken = list.Take(1);
    EXPECT_EQ(FieldText(taken->common.TypeName), u"B");
    EXPECT_EQ(Names(list), (Names_t{u"A", u"C", u"D"}));
    // The list takes over the record handed out by Take, so taken is empty from here on and D
    // belongs to old.
    std::unique_ptr<WeaponRecord> old = list.Replace(2, std::move(taken));
    EXPECT_EQ(FieldText(old->common.TypeName), u"D");
    EXPECT_EQ(Names(list), (Names_t{u"A", u"C", u"B"}));

    list.Seek(2);
    EXPECT_EQ(list.Search([](const WeaponRecord& r) { return FieldText(r.common.TypeName) == u"A"; }),
              &list.At(0))
        << "a search wraps round to the first entry";
    EXPECT_EQ(list.Search([](const WeaponRecord& r) { return FieldText(r.common.TypeName) == u"Z"; }),
              nullptr);
    // A failed search leaves no current record, so the earlier position is lost.
    EXPECT_EQ(list.CurrentIndex(), -1);
}

} // namespace
