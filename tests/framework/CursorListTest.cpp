/*
 * Exercises a list of borrowed pointers that carries its own cursor, checking after inserts,
 * removals, seeks and searches which node is current and at what index. Index -1 means that no
 * node is current, as in an empty list, after a seek outside the range or after a search without a
 * match. The lists hold addresses of local variables, so results are compared by address and the
 * locals must outlive the list's use.
 */
#include "framework/CursorList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using sv2::framework::CursorList;

std::vector<int> Values(const CursorList<int>& list) {
    std::vector<int> out;
    for (int* p : list)
        out.push_back(*p);
    return out;
}

TEST(CursorListTest, AppendAndInsertMoveTheCursor) {
    int a = 1, b = 2, c = 3, d = 4;
    CursorList<int> list;
    EXPECT_EQ(list.CurrentIndex(), -1);
    list.InsertBeforeCurrent(&b); // only node of an empty list
    EXPECT_EQ(list.CurrentIndex(), 0);
    list.Append(&d);
    EXPECT_EQ(list.CurrentIndex(), 1);
    list.InsertBeforeCurrent(&c); // before d, same index
    EXPECT_EQ(list.CurrentIndex(), 1);
    EXPECT_EQ(list.Current(), &c);
    list.Seek(-1); // no current node: insert goes first
    list.InsertBeforeCurrent(&a);
    EXPECT_EQ(list.CurrentIndex(), 0);
    EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(list.Count(), 4);
}

TEST(CursorListTest, RemoveCurrentPrefersTheFollowingNode) {
    int v[4] = {10, 11, 12, 13};
    CursorList<int> list;
    for (int& x : v)
        list.Append(&x);
    list.Seek(1);
    EXPECT_EQ(list.RemoveCurrent(), &v[1]);
    EXPECT_EQ(list.Current(), &v[2]);
    EXPECT_EQ(list.CurrentIndex(), 1);

    // The list is now 10, 12, 13, so index 2 is 13. Nothing follows it, so the cursor falls back
    // to 12 at index 1.
    list.Seek(2); // the last node
    EXPECT_EQ(list.RemoveCurrent(), &v[3]);
    EXPECT_EQ(list.Current(), &v[2]);
    EXPECT_EQ(list.CurrentIndex(), 1);
    EXPECT_EQ(list.Last(), &v[2]);

    // Only 10 and 12 are left, so two removals empty the list; a further one returns null.
    list.RemoveCurrent();
    list.RemoveCurrent();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.CurrentIndex(), -1);
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.RemoveCurrent(), nullptr);
    EXPECT_EQ(v[0], 10); // payloads untouched
}

TEST(CursorListTest, SeekStepsAndWalks) {
    int v[5] = {0, 1, 2, 3, 4};
    CursorList<int> list;
    for (int& x : v)
        list.Append(&x);
    // The targets mix single steps both ways (4 to 3, 0 to 1), longer jumps (1 to 4) and staying
    // put (2 to 2), so the result must not depend on where the cursor was.
    for (int target : {4, 3, 0, 1, 4, 2, 2}) {
        EXPECT_EQ(list.Seek(target), &v[target]);
        EXPECT_EQ(list.CurrentIndex(), target);
    }
    EXPECT_EQ(list.Seek(5), nullptr);
    EXPECT_EQ(list.CurrentIndex(), -1);
}

TEST(CursorListTest, SearchWrapsFromTheCurrentNodeAndAMissClearsIt) {
    int v[4] = {5, 6, 7, 6};
    CursorList<int> list;
    for (int& x : v)
        list.Append(&x);
    list.Seek(2);
    // From index 2: finds the 6 at index 3 before wrapping to index 1.
    EXPECT_EQ(list.Search([](int x) { return x == 6; }), &v[3]);
    EXPECT_EQ(list.CurrentIndex(), 3);
    // From index 3 wraps to find 5 at index 0.
    EXPECT_EQ(list.SearchKey(5, [](int x) { return static_cast<std::uint32_t>(x); }), &v[0]);
    EXPECT_EQ(list.CurrentIndex(), 0);
    EXPECT_EQ(list.Search([](int x) { return x == 99; }), nullptr);
    EXPECT_EQ(list.CurrentIndex(), -1);
    EXPECT_EQ(list.Current(), nullptr);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    // The predicate accepts every value, so null can only mean that there was no node to visit.
    EXPECT_EQ(list.Search([](int) { return true; }), nullptr);
}

} // namespace
