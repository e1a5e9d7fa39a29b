/*
 * Pins down how INI bytes become sections and keys, and how a path is resolved before reading.
 * Tests place files in a temporary folder, open one with IniFile, then either compare a flat text
 * dump of the document or look up single keys. The dump catches extra, lost and reordered sections
 * in one comparison, while lookups show case folding, defaults and number conversion. One IniFile
 * may be opened several times within a test, and each Open replaces the earlier contents.
 */
#include "ini/IniFile.h"

#include "IniTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sv2::ini {
namespace {

using test::TempFolder;

class IniFileParseTest : public ::testing::Test {
protected:
    // Writes bytes as doc.ini and loads it.
    void Load(std::string_view bytes, int writeDefaults = 0) {
        folder.WriteBytes("doc.ini", bytes);
        // The third argument 0 asks for a real read. A failed ASSERT leaves only Load, not the
        // calling test, so the checks after the call still run.
        ASSERT_EQ(doc.Open(folder.Internal("doc.ini"), writeDefaults, 0, IniFile::kReadExtraRoom), 1);
        ASSERT_EQ(doc.NotLoaded(), 0);
    }
    // Every section as "[name]" followed by "key=text" lines, in document order.
    std::u16string Dump() {
        std::u16string out;
        for (const IniSection* s : doc.Sections()) {
            out += u"[" + std::u16string(s->Name()) + u"]";
            for (const IniEntry* e : s->Entries())
                out += u" " + std::u16string(e->Key()) + u"=" + std::u16string(e->Text());
            out += u"\n";
        }
        return out;
    }
    // Declared before doc so that it is destroyed after it; the document's folder outlives the
    // document.
    TempFolder folder;
    IniFile doc;
};

TEST_F(IniFileParseTest, MassWithBlanksReadsAsFloatAndInt) {
    Load("[W]\r\nMass = 250.5\r\n");
    ASSERT_EQ(doc.HasKey(u"W", u"Mass"), 1);
    EXPECT_EQ(doc.FindEntry(u"W", u"Mass")->Key(), u"Mass");
    // 250.5 has an exact float form, so plain equality is enough. The integer read stops at the
    // dot and gives 250.
    EXPECT_EQ(doc.GetFloat(u"W", u"mass", 0), 250.5f);
    EXPECT_EQ(doc.GetInt(u"w", u"MASS", 0), 250);
}

TEST_F(IniFileParseTest, EmptyValueIsEmptyTextAndZero) {
    Load("[W]\nName=\nCount =   \n");
    const IniEntry* e = doc.FindEntry(u"W", u"Name");
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->HasText());
    // A key that exists with nothing after the equals sign does not fall back to the caller's
    // default: the text is empty and the 7 passed below becomes 0.
    EXPECT_EQ(doc.GetString(u"W", u"Name", u"default"), u"");
    EXPECT_EQ(doc.GetInt(u"W", u"Name", 7), 0);
    EXPECT_EQ(doc.GetFloat(u"W", u"Count", 7.0f), 0.0f);
}

// One table for the line rules: input text and the sections/keys it yields.
TEST_F(IniFileParseTest, LineRules) {
    struct Case {
        const char* name;
        // Owns its length, so a case can hold a zero byte. In that case the length 18 is the 17
        // characters plus the literal's closing zero, which forms a last line without text.
        std::string text;
        std::u16string dump;
    };
    // In the byte literals a hex escape takes in any hex digits that follow it, so the character
    // after one must not be 0-9 or a-f; "\xA0v" works because v is not a hex digit.
    const std::vector<Case> cases = {
        {"brackets with blanks keep them", "[ A B ]\nk=v\n", u"[ A B ] k=v\n"},
        {"section without closing bracket", "[Open\nk=v\n", u"[Open] k=v\n"},
        {"only the final bracket goes", "[A]]\n", u"[A]]\n"},
        {"lines are trimmed", "  \t[S]  \n\t  key   =   some value  \r\n", u"[S] key=some value\n"},
        {"comment lines are skipped", "[S]\n;k=1\n  ; x=2\nk=3\n", u"[S] k=3\n"},
        {"a later semicolon is part of the value", "[S]\nk=1 ; note\n", u"[S] k=1 ; note\n"},
        {"the first equals sign splits", "[S]\nk=a=b\n", u"[S] k=a=b\n"},
        {"lines without equals are ignored", "[S]\njunk\nk=1\n", u"[S] k=1\n"},
        {"keys before any section are ignored", "k=1\n[S]\nj=2\n", u"[S] j=2\n"},
        {"a directive ends the key lines", "[S]\na=1\n#pragma once\nb=2\n[T]\nc=3\n", u"[S] a=1\n[T] c=3\n"},
        {"a bare # ends them too", "[S]\na=1\n#\nb=2\n", u"[S] a=1\n"},
        {"CR alone ends a line", "[S]\ra=1\rb=2", u"[S] a=1 b=2\n"},
        {"LF CR and blank lines", "[S]\n\r\n\n\ra=1\n\n", u"[S] a=1\n"},
        {"no line end at the end of the file", "[S]\na=1", u"[S] a=1\n"},
        {"a zero ends the line's text", std::string("[S]\na=1\0junk\nb=2\n", 18), u"[S] a=1 b=2\n"},
        {"empty section name", "[]\na=1\n", u"[] a=1\n"},
        {"Windows-1252 text", "[S]\nName=Caf\xE9 \x80\x9F\n", u"[S] Name=Caf\u00E9 \u20AC\u0178\n"},
        {"UTF-8 is read as ANSI", "[S]\nName=Caf\xC3\xA9\n", u"[S] Name=Caf\u00C3\u00A9\n"},
        {"a no-break space is white space", "[S]\nk=\xA0v\xA0\n", u"[S] k=v\n"},
    };
    // The cases share one document and one file name, so a section left over from the previous
    // case would show up in the next dump.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.text);
        EXPECT_EQ(Dump(), c.dump);
    }
}

TEST_F(IniFileParseTest, Utf16WithMarkIsReadInPlace) {
    folder.WriteUtf16("doc.ini", u"[Stra\u00DFe]\r\n  Key = \u03A9 value \r\n[B]\r\nx=1");
    ASSERT_EQ(doc.Open(folder.Internal("doc.ini")), 1);
    EXPECT_EQ(Dump(), u"[Stra\u00DFe] Key=\u03A9 value\n[B] x=1\n");
    EXPECT_EQ(doc.GetString(u"STRASSE", u"key"), u"") << "\u00DF is not SS";
    EXPECT_EQ(doc.GetString(u"stra\u00DFe", u"KEY"), u"\u03A9 value");
}

TEST_F(IniFileParseTest, Utf16WithoutMarkIsReadAsAnsi) {
    // Every other byte is a zero, which ends each line's text after its first character.
    Load(test::Utf16Bytes(u"[S]\r\nkey=1\r\n", false));
    // The first line is cut down to "[", and the bytes of the key line begin with the zero left
    // over from the line feed before it, so no key text remains. The -1 below is the caller's
    // default.
    EXPECT_EQ(doc.HasKey(u"S", u"key"), 0);
    EXPECT_EQ(doc.GetInt(u"S", u"key", -1), -1);
}

TEST_F(IniFileParseTest, DuplicateSectionsAndKeysKeepTheFirst) {
    Load("[A]\nx=1\nX=9\n[B]\ny=2\n[a]\nx=5\nz=6\n[B]\nw=7\n");
    EXPECT_EQ(doc.SectionCount(), 2);
    // The second [a] is dropped as a whole, not merged, so z is lost although [A] has no such key.
    // Names compare without case, which also makes X=9 a duplicate of x=1.
    EXPECT_EQ(Dump(), u"[A] x=1\n[B] y=2\n");
    EXPECT_EQ(doc.GetInt(u"A", u"x", 0), 1);
    EXPECT_EQ(doc.HasKey(u"A", u"z"), 0);
}

TEST_F(IniFileParseTest, IncludesLoadAfterTheFileAndLoseToIt) {
    folder.WriteBytes("other.ini",
                      "[Shared]\nfrom=other\nextra=1\n[OtherOnly]\nk=2\n#include \"third.ini\"\n");
    // Its [Third] would appear in the dump if the file were found; its absence shows that an
    // include that cannot be opened is passed over without failing the load.
    folder.WriteBytes("third.ini", "[Third]\nk=3\n[Main]\nk=overridden\n");
    const std::string other = "Z:" + folder.Host() + "/other.ini";
    std::string otherInternal;
    // The include line needs the drive and backslash form of the path, while Host() gives forward
    // slashes.
    for (char c : other)
        otherInternal += c == '/' ? '\\' : c;
    // An unquoted name ends at the first blank, so "trailing words" is ignored. The include stands
    // first, yet [Main] leads the dump because included files are read after the whole including
    // file. [Shared] from other.ini then counts as a duplicate, and its extra=1 goes with it.
    Load("#include " + otherInternal + " trailing words\n[Main]\nk=1\n[Shared]\nfrom=main\n");
    EXPECT_EQ(Dump(), u"[Main] k=1\n[Shared] from=main\n[OtherOnly] k=2\n");
    // third.ini is named relative to the current folder, which is not the test folder.
}

TEST_F(IniFileParseTest, IncludeArgumentsQuotedAndUnquoted) {
    folder.WriteBytes("a b.ini", "[Quoted]\nk=1\n");
    folder.WriteBytes("plain.ini", "[Plain]\nk=2\n");
    std::string base;
    for (char c : "Z:" + folder.Host())
        base += c == '/' ? '\\' : c;
    // Quotes let a name contain a blank, and the directive word matches in either case.
    // "#includes" and an "#include" without a name add no sections and do not fail the load.
    Load("#INCLUDE \"" + base + "\\a b.ini\" ignored\n#Include " + base + "\\plain.ini\n#includes " + base +
         "\\plain.ini\n#include\n");
    EXPECT_EQ(Dump(), u"[Quoted] k=1\n[Plain] k=2\n");
}

TEST_F(IniFileParseTest, IncludeCycleIsSkipped) {
    std::string base;
    for (char c : "Z:" + folder.Host())
        base += c == '/' ? '\\' : c;
    // b.ini leads back both to its parent and, in different case, to itself. The load has to end,
    // with one copy of each section.
    folder.WriteBytes("b.ini", "#include " + base + "\\doc.ini\n#include " + base + "\\B.INI\n[B]\nk=2\n");
    Load("#include " + base + "\\b.ini\n[A]\nk=1\n");
    EXPECT_EQ(Dump(), u"[A] k=1\n[B] k=2\n");
}

TEST_F(IniFileParseTest, IncludeNestingStopsAtItsLimit) {
    std::string base;
    for (char c : "Z:" + folder.Host())
        base += c == '/' ? '\\' : c;
    // Each file includes the next one: far more than the nesting limit.
    for (int i = 0; i < 40; ++i)
        folder.WriteBytes("n" + std::to_string(i) + ".ini", "#include " + base + "\\n" +
                                                                std::to_string(i + 1) + ".ini\n[N" +
                                                                std::to_string(i) + "]\nk=1\n");
    Load("#include " + base + "\\n0.ini\n");
    // doc.ini takes the first level and has no section of its own, so a limit of n reads n files
    // and yields n - 1 sections, starting at N0. The limit must stay below 41 for this to test
    // anything, since otherwise the chain ends by itself at the absent n40.ini.
    EXPECT_EQ(doc.SectionCount(), IniFile::kMaxIncludeDepth - 1);
    EXPECT_EQ(doc.HasSection(u"N0"), 1);
}

TEST_F(IniFileParseTest, MissingOrEmptyFileIsNotLoaded) {
    EXPECT_EQ(doc.Open(folder.Internal("missing.ini")), 0);
    EXPECT_EQ(doc.NotLoaded(), 1);
    // A document that failed to load can still be queried and answers with the default.
    EXPECT_EQ(doc.GetInt(u"S", u"k", 42), 42);
    folder.WriteBytes("empty.ini", "");
    EXPECT_EQ(doc.Open(folder.Internal("empty.ini")), 0);
    EXPECT_EQ(doc.NotLoaded(), 1);
    folder.WriteBytes("x.ini", "[S]\nk=1\n");
    EXPECT_EQ(doc.Open(folder.Internal("x.ini"), 0, 1), 0) << "noLoad starts empty";
    EXPECT_EQ(doc.NotLoaded(), 1);
    EXPECT_EQ(doc.SectionCount(), 0);
}

TEST_F(IniFileParseTest, PathResolution) {
    folder.WriteBytes("name.ini", "[S]\nk=1\n");
    // Opened with noLoad, so only the path is worked out and 0 is the expected result. A name
    // without an extension gets ".INI" in capitals.
    ASSERT_EQ(doc.Open(folder.Internal("name"), 0, 1), 0);
    EXPECT_EQ(doc.Path(), folder.Internal("name") + u".INI");
    doc.Open(u"bare.ini", 0, 1);
    EXPECT_EQ(doc.Path(), u".\\bare.ini");
    doc.Open(u"V1.5", 0, 1);
    EXPECT_EQ(doc.Path(), u".\\V1.5") << "a dot within the last five units is an extension";
    // A path that would not fit 259 units is refused instead of being cut.
    EXPECT_EQ(doc.Open(u"C:\\" + std::u16string(300, u'a') + u".ini"), 0);
    EXPECT_EQ(doc.Path(), u"");
}

TEST_F(IniFileParseTest, NumbersAreParsedLikeTheCRuntime) {
    Load("[N]\n"
         "a= 42abc\nb=-7\nc=+3.5e2x\nd=abc\ne=2147483648\nf=-9999999999\ng=.5\nh=1e400\ni=0x10\n"
         "j=  12  \n");
    struct Case {
        const char16_t* key;
        std::int32_t i;
        float f;
    };
    // Integers stop at the first character that does not fit, so 3.5e2x gives 3 but 350 as a
    // float, and 0x10 gives 0 but 16. Integers out of range are clamped to the nearest limit,
    // whereas 1e400 overflows to infinity as a float. The lowest integer is written as a
    // subtraction because 2147483648 does not fit an int.
    const Case cases[] = {
        {u"a", 42, 42.0f},
        {u"b", -7, -7.0f},
        {u"c", 3, 350.0f},
        {u"d", 0, 0.0f},
        {u"e", 2147483647, 2147483648.0f},
        {u"f", -2147483647 - 1, -9999999999.0f},
        {u"g", 0, 0.5f},
        {u"h", 1, std::numeric_limits<float>::infinity()},
        {u"i", 0, 16.0f},
        {u"j", 12, 12.0f},
    };
    for (const Case& c : cases) {
        // Narrows the key to a label for failure messages, which works because each key is a
        // single ASCII letter.
        SCOPED_TRACE(std::string(c.key, c.key + 1));
        const IniEntry* e = doc.FindEntry(u"N", c.key);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->IntValue(), c.i);
        EXPECT_EQ(e->FloatValue(), c.f);
    }
}

} // namespace
} // namespace sv2::ini
