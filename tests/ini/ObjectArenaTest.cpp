#include "ini/ObjectArena.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace sv2::ini {
namespace {

// An object that counts the live objects of its kind and owns memory of its own, as a section does.
struct Counted {
    Counted() { ++live; }
    ~Counted() { --live; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    std::string text = "fresh";
    static inline int live = 0;
};

// Objects are constructed when handed out, not with their chunk; every one made is destroyed once,
// by Clear or with the arena; a released object is the next one handed out, as it was left.
TEST(ObjectArenaTest, ConstructsOnMakeAndDestroysEveryObjectOnce) {
    {
        ObjectArena<Counted> arena;
        Counted* first = arena.Make();
        EXPECT_EQ(Counted::live, 1);
        EXPECT_EQ(first->text, "fresh");

        // Across several chunks.
        std::set<Counted*> made{first};
        for (int i = 1; i < 1500; ++i) {
            Counted* c = arena.Make();
            c->text.assign(100, 'x');
            made.insert(c);
        }
        EXPECT_EQ(made.size(), 1500u);
        EXPECT_EQ(Counted::live, 1500);

        first->text = "reused";
        arena.Release(first);
        EXPECT_EQ(arena.Make(), first);
        EXPECT_EQ(first->text, "reused");
        EXPECT_EQ(Counted::live, 1500);

        arena.Clear();
        EXPECT_EQ(Counted::live, 0);

        // Usable again after Clear; what it then holds goes with the arena.
        for (int i = 0; i < 20; ++i)
            arena.Make();
        EXPECT_EQ(Counted::live, 20);
    }
    EXPECT_EQ(Counted::live, 0);
}

} // namespace
} // namespace sv2::ini
