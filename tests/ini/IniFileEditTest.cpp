/*
 * Exercises reading, editing, walking and saving of INI documents held in memory. An entry keeps a
 * text, an integer and a float side by side, and its kind, set by the last typed access, decides
 * which of them Save writes. Look-ups ignore case and move a section cursor and a key cursor,
 * which the walking calls, the edits and later look-ups start from, so the order of calls affects
 * results. The fixture loads bytes from a temporary file into one shared document and returns the
 * saved text for comparison.
 */
#include "ini/IniFile.h"

#include "IniTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace sv2::ini {
namespace {

using test::TempFolder;

class IniFileEditTest : public ::testing::Test {
protected:
    // May be called several times in a test; the newly opened content replaces the old. The
    // assertion leaves just this helper, so the calling test would go on after a failed load.
    void Load(std::string_view bytes, int writeDefaults = 0) {
        folder.WriteBytes("doc.ini", bytes);
        ASSERT_EQ(doc.Open(folder.Internal("doc.ini"), writeDefaults), 1);
    }
    // The saved file's text after the byte order mark.
    std::u16string Saved() {
        EXPECT_EQ(doc.Save(), 1);
        return test::FromUtf16File(folder.ReadBytes("doc.ini"));
    }
    std::u16string Name(const char16_t* s) { return s; }
    TempFolder folder;
    IniFile doc;
};

TEST_F(IniFileEditTest, KindFollowsTheLastTypedAccess) {
    Load("[W]\r\nMass = 250.5\r\nSpan=3.25\r\nName=Mk 82\r\nFlag=1\r\nUntouched = 0250.50\r\n");
    EXPECT_EQ(doc.GetInt(u"W", u"Mass", 0), 250);
    EXPECT_EQ(doc.GetFloat(u"W", u"Span", 0), 3.25f);
    EXPECT_EQ(doc.GetBool(u"W", u"Flag", 0), 1);
    // Reading alone changes what is saved: Mass was read as an integer and loses its fraction,
    // Span was read as a float and gets six decimals, and Untouched keeps its leading and trailing
    // zeros.
    EXPECT_EQ(Saved(),
              u"[W]\r\nMass=250\r\nSpan=3.250000\r\nName=Mk 82\r\nFlag=1\r\nUntouched=0250.50\r\n\r\n");
    // A later typed access changes the kind again.
    EXPECT_EQ(doc.GetFloat(u"W", u"Mass", 0), 250.5f);
    EXPECT_EQ(doc.GetString(u"W", u"Span"), u"3.25");
    EXPECT_EQ(Saved(),
              u"[W]\r\nMass=250.500000\r\nSpan=3.25\r\nName=Mk 82\r\nFlag=1\r\nUntouched=0250.50\r\n\r\n");
}

TEST_F(IniFileEditTest, SettersChangeOnlyTheirOwnValue) {
    Load("[S]\nk=2.75\n");
    ASSERT_EQ(doc.SetInt(u"S", u"k", 9), 1);
    // This pointer is used again after later setters, so they have to change the entry in place
    // and not replace it.
    const IniEntry* e = doc.FindEntry(u"S", u"k");
    EXPECT_EQ(e->Kind(), kIniInteger);
    EXPECT_EQ(e->IntValue(), 9);
    EXPECT_EQ(e->FloatValue(), 2.75f) << "SetInt keeps the float";
    // The text is out of date here on purpose: the kind says integer, so Save would write 9.
    EXPECT_EQ(e->Text(), u"2.75");
    ASSERT_EQ(doc.SetFloat(u"S", u"k", 1.5f), 1);
    EXPECT_EQ(e->IntValue(), 9) << "SetFloat keeps the integer";
    ASSERT_EQ(doc.SetString(u"S", u"k", u"77"), 1);
    EXPECT_EQ(e->Kind(), kIniText);
    EXPECT_EQ(e->IntValue(), 9) << "an existing key keeps its numbers";
    EXPECT_EQ(e->FloatValue(), 1.5f);
    EXPECT_EQ(doc.GetString(u"S", u"k"), u"77");
}

TEST_F(IniFileEditTest, NewKeysGetBothNumbers) {
    // The third argument lets Open start an empty document for a file that does not exist.
    doc.Open(folder.Internal("new.ini"), 0, 1);
    doc.SetInt(u"S", u"i", 7);
    doc.SetFloat(u"S", u"f", -3.9f);
    doc.SetString(u"S", u"s", u"12.5");
    doc.SetBool(u"S", u"b", 1);
    doc.SetHex(u"S", u"h", 0x1F);
    struct Case {
        const char16_t* key;
        int kind;
        std::int32_t i;
        float f;
        const char16_t* text;
    };
    // A new key derives the numbers it was not given: -3.9 is cut towards zero to -3, and the text
    // 12.5 gives 12 and 12.5. The hex text gives 31 as a float but 0 as an integer, and TRUE gives
    // 0 for both.
    const Case cases[] = {
        {u"i", kIniInteger, 7, 7.0f, u""},         {u"f", kIniFloat, -3, -3.9f, u""},
        {u"s", kIniText, 12, 12.5f, u"12.5"},      {u"b", kIniText, 0, 0.0f, u"TRUE"},
        {u"h", kIniText, 0, 31.0f, u"0x0000001f"},
    };
    for (const Case& c : cases) {
        const IniEntry* e = doc.FindEntry(u"S", c.key);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Kind(), c.kind) << Name(c.key).size();
        EXPECT_EQ(e->IntValue(), c.i);
        EXPECT_EQ(e->FloatValue(), c.f);
        EXPECT_EQ(e->Text(), c.text);
    }
    EXPECT_EQ(doc.SectionCount(), 1);
    EXPECT_EQ(doc.KeyCount(u"S"), 5);
}

TEST_F(IniFileEditTest, GetBoolRules) {
    struct Case {
        const char* text;
        int value;
        int kindWithout;          // kind afterwards without write-defaults
        const char16_t* textWith; // text afterwards with write-defaults
        float floatWith;          // the float still read from the replaced text
    };
    // The words true and false count in either case and leave the entry a text. Other texts are
    // read as numbers, where non-zero is true, so "yes" is 0 and false. With write-defaults such a
    // text is replaced by TRUE or FALSE, but the float read from the old text stays, for example
    // -2.
    const Case cases[] = {
        {"true", 1, kIniText, u"true", 0.0f},   {"FALSE", 0, kIniText, u"FALSE", 0.0f},
        {"1", 1, kIniInteger, u"TRUE", 1.0f},   {"yes", 0, kIniInteger, u"FALSE", 0.0f},
        {"0", 0, kIniInteger, u"FALSE", 0.0f},  {"-2", 1, kIniInteger, u"TRUE", -2.0f},
        {"2.5", 1, kIniInteger, u"TRUE", 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Load(std::string("[S]\nk=") + c.text + "\n");
        EXPECT_EQ(doc.GetBool(u"S", u"k", 0), c.value);
        EXPECT_EQ(doc.FindEntry(u"S", u"k")->Kind(), c.kindWithout);
        // Loaded afresh, because the GetBool above has already changed the entry's kind.
        Load(std::string("[S]\nk=") + c.text + "\n", 1);
        EXPECT_EQ(doc.GetBool(u"S", u"k", 0), c.value);
        EXPECT_EQ(doc.FindEntry(u"S", u"k")->Text(), c.textWith);
        EXPECT_EQ(doc.FindEntry(u"S", u"k")->Kind(), kIniText);
        EXPECT_EQ(doc.FindEntry(u"S", u"k")->FloatValue(), c.floatWith);
    }
}

TEST_F(IniFileEditTest, WriteDefaultsAddsMissingKeys) {
    doc.Open(folder.Internal("d.ini"), 1, 1);
    EXPECT_EQ(doc.GetInt(u"S", u"i", 5), 5);
    EXPECT_EQ(doc.GetFloat(u"S", u"f", 0.25f), 0.25f);
    EXPECT_EQ(doc.GetString(u"S", u"s", u"dflt"), u"dflt");
    EXPECT_EQ(doc.GetBool(u"S", u"b", 1), 1);
    EXPECT_EQ(doc.GetHex(u"S", u"h", 0xABCDEFu), 0xABCDEFu);
    // Even an empty default creates its section and key, as the saved text shows.
    EXPECT_EQ(doc.GetString(u"T", u"e", u""), u"");
    // The comma makes Save run before the file is read.
    EXPECT_EQ(test::FromUtf16File((doc.Save(), folder.ReadBytes("d.ini"))),
              u"[S]\r\ni=5\r\nf=0.250000\r\ns=dflt\r\nb=TRUE\r\nh=0x00abcdef\r\n\r\n[T]\r\ne=\r\n\r\n");
    // Without write-defaults nothing is added.
    doc.Open(folder.Internal("n.ini"), 0, 1);
    EXPECT_EQ(doc.GetInt(u"S", u"i", 5), 5);
    EXPECT_EQ(doc.SectionCount(), 0);
}

TEST_F(IniFileEditTest, GetStringCutsAndConvertsCase) {
    Load("[S]\nk=Mixed Case \xE9\n");
    char16_t out[8];
    const IniEntry* e = doc.GetString(u"S", u"k", u"", out, 8);
    ASSERT_NE(e, nullptr);
    // The size counts the terminator, so eight places hold seven characters.
    EXPECT_EQ(std::u16string(out), u"Mixed C");
    char16_t big[64];
    doc.GetString(u"S", u"k", u"", big, 64, kUpperCase);
    EXPECT_EQ(std::u16string(big), u"MIXED CASE \u00C9");
    doc.GetString(u"S", u"k", u"", big, 64, kLowerCase);
    EXPECT_EQ(std::u16string(big), u"mixed case \u00E9");
    // A missing key returns null but still fills the buffer with the default, cut here to three
    // characters and the terminator.
    EXPECT_EQ(doc.GetString(u"S", u"missing", u"default", big, 4), nullptr);
    EXPECT_EQ(std::u16string(big), u"def");
    EXPECT_EQ(doc.GetString(u"S", u"k", u"", nullptr, 0), e) << "no output: look-up only";
}

TEST_F(IniFileEditTest, GetHexReadsBasePrefixes) {
    // The prefix picks the base: 0x is hexadecimal and a leading 0 octal, so 017 is 15. A text
    // that is no number gives 0; the default of 5 is just for a missing key.
    Load("[S]\nh=0x1A\no=017\nd=99\nn=-1\nbig=0x1FFFFFFFF\nbad=zz\n");
    EXPECT_EQ(doc.GetHex(u"S", u"h", 0), 0x1Au);
    EXPECT_EQ(doc.GetHex(u"S", u"o", 0), 15u);
    EXPECT_EQ(doc.GetHex(u"S", u"d", 0), 99u);
    EXPECT_EQ(doc.GetHex(u"S", u"n", 0), 0xFFFFFFFFu);
    EXPECT_EQ(doc.GetHex(u"S", u"big", 0), 0xFFFFFFFFu);
    EXPECT_EQ(doc.GetHex(u"S", u"bad", 5), 0u);
    EXPECT_EQ(doc.GetHex(u"S", u"missing", 5), 5u);
}

TEST_F(IniFileEditTest, NamesCompareIgnoringCaseAndEmptyNeverMatches) {
    Load("[Stra\xC9]\nK\xE9y=1\n=empty key\n");
    EXPECT_EQ(doc.GetInt(u"STRA\u00E9", u"k\u00C9Y", 0), 1);
    EXPECT_EQ(doc.HasSection(u""), 0);
    EXPECT_EQ(doc.HasKey(u"STRA\u00C9", u""), 0);
    // The line without a name is kept and counted, although a look-up with an empty name cannot
    // find it.
    EXPECT_EQ(doc.KeyCount(u"stra\u00E9"), 2);
}

TEST_F(IniFileEditTest, CountNumberedSectionsStopsAtTheFirstGap) {
    Load("[WeaponData001]\n[weapondata002]\n[WeaponData004]\n");
    // Counting starts at 1 and stops at the missing 003, so section 004 is not counted.
    EXPECT_EQ(doc.CountNumberedSections(u"WeaponData%03d"), 2);
    doc.Open(folder.Internal("none.ini"), 0, 1);
    EXPECT_EQ(doc.CountNumberedSections(u"WeaponData%03d"), 0);
    Load("[S]\nItem1=a\nitem2=b\nItem3=c\nItem5=e\n");
    EXPECT_EQ(doc.CountNumberedKeys(u"S", u"Item%d"), 3);
    EXPECT_EQ(doc.CountNumberedKeys(u"Missing", u"Item%d"), 0);
}

TEST_F(IniFileEditTest, WalkingSectionsAndKeys) {
    Load("[A]\na1=1\na2=2\n[B]\n[C]\nc1=3\n");
    EXPECT_EQ(doc.FirstSection(), 0);
    char16_t name[8];
    doc.GetSectionName(name, 8);
    EXPECT_EQ(std::u16string(name), u"A");
    EXPECT_EQ(doc.NextSection(), 1);
    EXPECT_EQ(doc.CurrentSectionName(), u"B");
    EXPECT_EQ(doc.NextSection(), 2);
    // Walking past the last section leaves no current section, not the last one. SeekSection
    // brings the cursor back.
    EXPECT_EQ(doc.NextSection(), -1);
    EXPECT_EQ(doc.GetSectionIndex(), -1);
    EXPECT_EQ(doc.SeekSection(1), 1);
    EXPECT_EQ(doc.CurrentSectionName(), u"B");
    EXPECT_EQ(doc.SeekSection(3), 0);
    // A look-up makes its section current; a miss leaves none.
    EXPECT_EQ(doc.HasKey(u"C", u"c1"), 1);
    EXPECT_EQ(doc.GetSectionIndex(), 2);
    EXPECT_EQ(doc.HasSection(u"Z"), 0);
    EXPECT_EQ(doc.GetSectionIndex(), -1);

    EXPECT_EQ(doc.FirstKey(u"A"), 1);
    EXPECT_EQ(doc.CurrentKeyName(u"A"), u"a1");
    // The key calls return 1 or 0 for found or not, unlike the section calls, which return an
    // index or -1.
    EXPECT_EQ(doc.NextKey(u"A"), 1);
    doc.GetKeyName(u"A", name, 8);
    EXPECT_EQ(std::u16string(name), u"a2");
    EXPECT_EQ(doc.NextKey(u"A"), 0);
    EXPECT_EQ(doc.CurrentKeyName(u"A"), u"");
    // A section without keys and a missing section both give 0.
    EXPECT_EQ(doc.FirstKey(u"B"), 0);
    EXPECT_EQ(doc.NextKey(u"missing"), 0);
    // A key look-up moves the key cursor; walking goes on from there.
    EXPECT_EQ(doc.GetInt(u"A", u"a1", 0), 1);
    EXPECT_EQ(doc.NextKey(u"A"), 1);
    EXPECT_EQ(doc.CurrentKeyName(u"A"), u"a2");
}

TEST_F(IniFileEditTest, SectionEdits) {
    Load("[A]\nk=1\n[B]\nk=2\n[C]\nk=3\n");
    // The new name comes first and the old one second.
    EXPECT_EQ(doc.RenameSection(u"Renamed", u"b"), 1);
    EXPECT_EQ(doc.HasSection(u"B"), 0);
    EXPECT_EQ(doc.GetInt(u"renamed", u"k", 0), 2);
    EXPECT_EQ(doc.RenameSection(u"X", u"missing"), 0);
    EXPECT_EQ(doc.MoveSectionToFront(u"C"), 1);
    EXPECT_EQ(doc.Sections().First()->Name(), u"C");
    EXPECT_EQ(doc.DeleteSection(u"A"), 1);
    EXPECT_EQ(doc.CurrentSectionName(), u"Renamed") << "the following section becomes current";
    EXPECT_EQ(doc.DeleteSection(u"A"), 0);
    EXPECT_EQ(doc.SectionCount(), 2);
    EXPECT_EQ(Saved(), u"[C]\r\nk=3\r\n\r\n[Renamed]\r\nk=2\r\n\r\n");
    doc.RemoveAllSections();
    EXPECT_EQ(doc.SectionCount(), 0);
    // The emptied document stays usable, and a setter creates its section again.
    EXPECT_EQ(doc.SetInt(u"N", u"k", 1), 1);
    EXPECT_EQ(doc.GetInt(u"N", u"k", 0), 1);
}

TEST_F(IniFileEditTest, RenamingOntoAnExistingNameFollowsTheCursor) {
    Load("[A]\nk=1\n[B]\nk=2\n");
    EXPECT_EQ(doc.RenameSection(u"A", u"B"), 1);
    EXPECT_EQ(doc.GetInt(u"A", u"k", 0), 2) << "the renamed section is current, so it is found first";
    // Going back to the first section moves the cursor, so the same look-up now finds the other
    // section named A.
    EXPECT_EQ(doc.FirstSection(), 0);
    EXPECT_EQ(doc.GetInt(u"A", u"k", 0), 1);
}

TEST_F(IniFileEditTest, KeyEdits) {
    Load("[A]\nk1=1\nk2=2\nk3=3\n");
    EXPECT_EQ(doc.DeleteKey(u"A", u"K2"), 1);
    EXPECT_EQ(doc.CurrentKeyName(u"A"), u"k3") << "the following key becomes current";
    EXPECT_EQ(doc.DeleteKey(u"A", u"k2"), 0);
    EXPECT_EQ(doc.KeyCount(u"A"), 2);

    IniFile other;
    other.Open(folder.Internal("other.ini"), 0, 1);
    other.SetFloat(u"X", u"f", 2.5f);
    // The entry brings its float kind along, which is why the save below writes 2.500000.
    EXPECT_EQ(doc.AddEntry(u"A", *other.FindEntry(u"X", u"f")), 1);
    EXPECT_EQ(doc.AddEntry(u"A", *other.FindEntry(u"X", u"f")), 0) << "an existing key is not added";
    // A section that does not exist yet is created for the entry.
    EXPECT_EQ(doc.AddEntry(u"New", *other.FindEntry(u"X", u"f")), 1);
    EXPECT_EQ(doc.GetFloat(u"New", u"f", 0), 2.5f);
    EXPECT_EQ(Saved(), u"[A]\r\nk1=1\r\nk3=3\r\nf=2.500000\r\n\r\n[New]\r\nf=2.500000\r\n\r\n");
}

// Look-ups out of file order must not depend on where the key cursor was left, nor be confused by
// keys deleted or added in between.
TEST_F(IniFileEditTest, KeysAreFoundInAnyOrder) {
    std::string text = "[A]\nshared=a\n[B]\nshared=b\n";
    for (int i = 0; i < 200; ++i)
        text += "Key" + std::to_string(i) + "=" + std::to_string(i * 3) + "\n";
    Load(text);
    EXPECT_EQ(doc.GetString(u"A", u"shared"), u"a") << "the same key in another section is no duplicate";
    EXPECT_EQ(doc.GetString(u"B", u"shared"), u"b");
    // In file order, backwards, then strided; deleting and adding keys in between.
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(doc.GetInt(u"B", u"key" + test::U(std::to_string(i)), -1), i * 3);
    for (int i = 199; i >= 0; --i)
        ASSERT_EQ(doc.GetInt(u"B", u"KEY" + test::U(std::to_string(i)), -1), i * 3);
    for (int i = 0; i < 200; i += 7)
        ASSERT_EQ(doc.DeleteKey(u"B", u"Key" + test::U(std::to_string(i))), 1);
    doc.SetInt(u"B", u"Added", 5);
    for (int i = 0; i < 200; ++i) {
        // 37 and 200 have no common factor, so the 200 steps reach each key number exactly once,
        // in a scattered order.
        const int k = (i * 37) % 200;
        ASSERT_EQ(doc.GetInt(u"B", u"Key" + test::U(std::to_string(k)), -1), k % 7 == 0 ? -1 : k * 3);
    }
    EXPECT_EQ(doc.GetInt(u"B", u"added", 0), 5);
    // One shared key and 200 numbered ones, less the 29 deleted (0, 7, ... 196), plus the added
    // one: 173.
    EXPECT_EQ(doc.KeyCount(u"B"), 1 + 200 - 29 + 1);
}

TEST_F(IniFileEditTest, CopySectionCopiesTextsInOrder) {
    Load("[S]\nb=2\na=x y\ne=\n[T]\n");
    IniFile target;
    target.Open(folder.Internal("t.ini"), 0, 1);
    // This key exists before the copy, so it gets the new text but keeps its place at the front,
    // ahead of b, which comes first in the source.
    target.SetString(u"S", u"a", u"old");
    EXPECT_EQ(IniFile::CopySection(target, doc, u"s"), 1);
    EXPECT_EQ(target.GetString(u"S", u"a"), u"x y");
    EXPECT_EQ(target.GetString(u"S", u"b"), u"2");
    EXPECT_EQ(target.HasKey(u"S", u"e"), 1);
    EXPECT_EQ(target.FirstKey(u"S"), 1);
    EXPECT_EQ(target.CurrentKeyName(u"S"), u"a");
    // A source section without keys is reported like a missing one.
    EXPECT_EQ(IniFile::CopySection(target, doc, u"T"), 0) << "no keys";
    EXPECT_EQ(IniFile::CopySection(target, doc, u"missing"), 0);
}

} // namespace
} // namespace sv2::ini
