#include "platform/WineRegistry.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

using sv2::platform::RegistryView;
using sv2::platform::WineRegistry;

// An invented hive in the form Wine writes it: key lines with escaped backslashes and a time
// stamp, value lines with escaped strings, binary values spread over continuation lines.
constexpr const char* kHive = R"(WINE REGISTRY Version 2
;; All keys relative to \\Machine

#arch=win64

[Software\\Keldrake\\Sky Vane 2] 1700000000
#time=1d9a1b2c3d4e5f6
"Path"="C:\\Games\\Native Sky\\SkyVane2.exe"
"Blob"=hex:01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,\
  15,16,17,18
"AfterBlob"="still read"
"Count"=dword:00000005
@="default text"

[Software\\Wow6432Node\\Keldrake\\Sky Vane 2] 1700000001
"Path"="C:\\Program Files (x86)\\Sky Vane 2\\SkyVane2.exe"
"Quote"="say \"hi\"\ttab\x00e9t\xe9\101"
"Expand"=str(2):"%ProgramFiles%\\Sky"
"Units"="\x41\x0042\x4 \303\251"

[Software\\Other] 1700000002
"Path"="elsewhere"
)";

TEST(WineRegistryTest, ReadsBothViewsWithEscapedStrings) {
    const WineRegistry reg = WineRegistry::Parse(kHive);
    const std::u16string key = u"SOFTWARE\\Keldrake\\Sky Vane 2";

    EXPECT_EQ(reg.ReadString(key, u"Path", RegistryView::Native), u"C:\\Games\\Native Sky\\SkyVane2.exe");
    EXPECT_EQ(reg.ReadString(key, u"path", RegistryView::Wow32),
              u"C:\\Program Files (x86)\\Sky Vane 2\\SkyVane2.exe");
    // The 32-bit view is what the game's programs see first.
    EXPECT_EQ(reg.ReadStringAnyView(key, u"Path"), u"C:\\Program Files (x86)\\Sky Vane 2\\SkyVane2.exe");
    // A value only in the native view is still found through it.
    EXPECT_EQ(reg.ReadStringAnyView(key, u"AfterBlob"), u"still read");
    EXPECT_EQ(reg.ReadString(key, u"", RegistryView::Native), u"default text");

    struct Case {
        const char16_t* value;
        std::u16string expected;
    };
    const Case cases[] = {
        {u"Quote", u"say \"hi\"\ttab\u00e9t\u00e9A"}, // \x with up to four digits, octal \101
        {u"Expand", u"%ProgramFiles%\\Sky"},
        {u"Units", u"AB\u0004 \u00c3\u00a9"}, // each escape is one unit, never a UTF-8 byte
    };
    for (const Case& c : cases)
        EXPECT_EQ(reg.ReadString(key, c.value, RegistryView::Wow32), c.expected)
            << std::u16string(c.value).size();
}

TEST(WineRegistryTest, MissingKeysValuesAndNonStrings) {
    const WineRegistry reg = WineRegistry::Parse(kHive);
    const std::u16string key = u"software\\keldrake\\SKY VANE 2";
    EXPECT_TRUE(reg.HasKey(key));
    EXPECT_TRUE(reg.HasKey(key, RegistryView::Wow32));
    EXPECT_FALSE(reg.ReadString(key, u"Count").has_value()); // a dword is no string
    EXPECT_FALSE(reg.ReadString(key, u"Blob").has_value());
    EXPECT_FALSE(reg.ReadString(key, u"Missing").has_value());
    EXPECT_FALSE(reg.ReadString(u"SOFTWARE\\Keldrake", u"Path").has_value());
    // Keys outside Software are not redirected, and "Other" has no 32-bit twin.
    EXPECT_FALSE(reg.ReadString(u"Software\\Other", u"Path", RegistryView::Wow32).has_value());
    EXPECT_EQ(reg.ReadString(u"\\Software\\\\Other\\", u"Path"), u"elsewhere");
}

TEST(WineRegistryTest, BrokenLinesAreSkipped) {
    const WineRegistry reg = WineRegistry::Parse("[Software\\\\A\n\"Path\"=\"x\"\n[Software\\\\B]\n"
                                                 "\"Open\"=\"no end\n\"Good\"=\"yes\"\n");
    EXPECT_EQ(reg.KeyCount(), 1u);
    EXPECT_FALSE(reg.ReadString(u"Software\\B", u"Open").has_value());
    EXPECT_EQ(reg.ReadString(u"Software\\B", u"Good"), u"yes");
}

TEST(WineRegistryTest, PlainUtf8TextIsDecoded) {
    const WineRegistry reg =
        WineRegistry::Parse("[Software\\\\Caf\xc3\xa9]\n\"Name\"=\"Z\xc3\xbcrich \xf0\x9f\x9a\x80\"\n");
    EXPECT_EQ(reg.ReadString(u"software\\CAF\u00c9", u"name"), u"Z\u00fcrich \U0001F680");
}

TEST(WineRegistryTest, LoadFileReadsFromDisk) {
    sv2::testing::TempFolder tmp;
    tmp.WriteFile("system.reg", kHive);
    const auto path = tmp.Path() / "system.reg";
    const auto reg = WineRegistry::LoadFile(path.string());
    std::filesystem::remove(path);
    ASSERT_TRUE(reg.has_value());
    EXPECT_TRUE(reg->ReadStringAnyView(u"SOFTWARE\\Keldrake\\Sky Vane 2", u"Path").has_value());
    EXPECT_FALSE(WineRegistry::LoadFile(path.string()).has_value());
}

} // namespace
