// JoinPath and AppendPathComponent put a name below a folder by one rule.

#include "files/PathUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace sv2::files {
namespace {

TEST(PathJoinTest, OneBackslashBetweenFolderAndName) {
    struct Case {
        std::u16string folder;
        std::u16string name;
        std::u16string joined;
    };
    // A backslash already present on either side is used once, and an empty folder adds none, so
    // the name stays relative.
    const Case cases[] = {
        {u"C:\\A", u"B.INI", u"C:\\A\\B.INI"},       {u"C:\\A\\", u"B.INI", u"C:\\A\\B.INI"},
        {u"C:\\A", u"\\B.INI", u"C:\\A\\B.INI"},     {u"", u"B.INI", u"B.INI"},
        {u"C:\\A", u"X\\B.INI", u"C:\\A\\X\\B.INI"},
    };
    for (const Case& c : cases) {
        std::u16string joined;
        EXPECT_EQ(JoinPath(c.name, c.folder, joined), 1);
        EXPECT_EQ(joined, c.joined);
        // AppendPathComponent extends its first argument in place, so it works on a copy of the
        // folder.
        std::u16string appended = c.folder;
        EXPECT_EQ(AppendPathComponent(appended, kMaxPath, c.name), 1);
        EXPECT_EQ(appended, c.joined);
    }
}

// The two functions cannot be swapped where the name may be empty: only AppendPathComponent closes
// the folder with a backslash.
TEST(PathJoinTest, AnEmptyNameDiffersOnlyInTheTrailingBackslash) {
    std::u16string joined;
    EXPECT_EQ(JoinPath(u"", u"C:\\A", joined), 1);
    EXPECT_EQ(joined, u"C:\\A");
    std::u16string appended = u"C:\\A";
    EXPECT_EQ(AppendPathComponent(appended, kMaxPath, u""), 1);
    EXPECT_EQ(appended, u"C:\\A\\");
}

} // namespace
} // namespace sv2::files
