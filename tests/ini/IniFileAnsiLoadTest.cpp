// Windows-1252 files are read a piece at a time and repeated key names are shared between
// sections; neither may change what a document holds.

#include "ini/IniFile.h"

#include "IniTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace sv2::ini {
namespace {

using test::TempFolder;

class IniFileAnsiLoadTest : public ::testing::Test {
protected:
    void Load(const std::string& bytes) {
        folder.WriteBytes("doc.ini", bytes);
        ASSERT_EQ(doc.Open(folder.Internal("doc.ini"), 0, 0, IniFile::kReadExtraRoom), 1);
    }
    TempFolder folder;
    IniFile doc;
};

TEST_F(IniFileAnsiLoadTest, LinesAcrossEveryReadBoundaryAreWhole) {
    // Far more than one piece of the file, with lines of every length so that line breaks (and a
    // CR LF split between two pieces) land on every offset of a piece's end.
    std::string text;
    int keys = 0;
    for (int s = 0; text.size() < 600000; ++s) {
        text += "[S" + std::to_string(s) + "]\r\n";
        for (int k = 0; k < 40; ++k, ++keys)
            text += "K" + std::to_string(k) + "=" + std::string(static_cast<std::size_t>(keys % 97), 'v') +
                    "\xE9\r\n";
    }
    Load(text);
    int seen = 0;
    for (const IniSection* s : doc.Sections())
        for (const IniEntry* e : s->Entries()) {
            ASSERT_EQ(e->Text(), std::u16string(static_cast<std::size_t>(seen % 97), u'v') + u"\u00E9")
                << seen;
            ++seen;
        }
    EXPECT_EQ(seen, keys);
}

TEST_F(IniFileAnsiLoadTest, LineLongerThanAReadIsKept) {
    const std::string value(300000, 'x');
    Load("[A]\nfirst=1\nlong=" + value + "\nlast=2\n[B]\nk=" + value + "y");
    EXPECT_EQ(doc.GetString(u"A", u"long").size(), value.size());
    EXPECT_EQ(doc.GetInt(u"A", u"last", 0), 2);
    EXPECT_EQ(doc.GetString(u"B", u"k"), std::u16string(value.size(), u'x') + u"y");
}

TEST_F(IniFileAnsiLoadTest, FileWithoutLineBreakIsOneLine) {
    Load("[A]");
    EXPECT_EQ(doc.SectionCount(), 1);
    Load("x");
    EXPECT_EQ(doc.SectionCount(), 0);
}

TEST_F(IniFileAnsiLoadTest, KeysSharedWithTheSectionBeforeKeepTheirOwnSpelling) {
    Load("[A]\nMass=1\nSpan=2\nCost=3\n[B]\nMass=4\nSPAN=5\nCost=6\nExtra=7\n[C]\nMass=8\nCost=9\n[D]\nMass="
         "10\n");
    auto keys = [&](std::u16string_view section) {
        std::u16string out;
        for (const IniSection* s : doc.Sections())
            if (s->Name() == section)
                for (const IniEntry* e : s->Entries())
                    out += std::u16string(e->Key()) + u" ";
        return out;
    };
    EXPECT_EQ(keys(u"A"), u"Mass Span Cost ");
    EXPECT_EQ(keys(u"B"), u"Mass SPAN Cost Extra ");
    EXPECT_EQ(keys(u"C"), u"Mass Cost ");
    EXPECT_EQ(keys(u"D"), u"Mass ");
    EXPECT_EQ(doc.GetInt(u"B", u"span", 0), 5);
    EXPECT_EQ(doc.GetInt(u"C", u"Cost", 0), 9);
}

TEST_F(IniFileAnsiLoadTest, RenamedSectionKeepsTheKeysItSharedWith) {
    Load("[A]\nMass=1\n[B]\nMass=2\n");
    ASSERT_EQ(doc.RenameSection(u"C", u"A"), 1);
    ASSERT_EQ(doc.DeleteSection(u"B"), 1);
    EXPECT_EQ(doc.GetInt(u"C", u"Mass", 0), 1);
}

} // namespace
} // namespace sv2::ini
