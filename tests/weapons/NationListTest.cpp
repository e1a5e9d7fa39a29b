/*
 * Checks the conversions between weapon INI text and the numbers kept in records: nation lists and
 * rack types as bit masks, section and key names built from a number, and store codes. The tests
 * run tables of cases through the functions, with a trace or streamed value that identifies the
 * failing row. Nation words and store codes are converted in both directions and compared with the
 * starting value, so their reading and writing sides have to change together.
 */
#include "weapons/NationList.h"

#include "ini/IniFile.h"
#include "ini/IniText.h"
#include "weapons/WeaponIniKeys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace sv2::weapons;

TEST(NationListTest, ParsesWordsAliasesAndIgnoresJunk) {
    struct Case {
        const char16_t* text;
        std::uint32_t bits;
    };
    // Pieces are split at commas, stripped of surrounding blanks and tabs, and matched whole
    // without regard to case; an unknown piece adds no bit. "usaf, RAF ,notanation" therefore
    // gives 0x4 | 0x20 = 0x24.
    const Case cases[] = {
        {u"", 0},
        {u"usaf, RAF ,notanation", 0x4 | 0x20},
        {u"NATO,WP", 0x1 | 0x2},
        {u",, NATO ,,", 0x1},
        {u"\tyugoslavia\t", 1u << 18},
        {u"germany,W_GERMANY", 0x8000},
        {u"USAS", 0x4},
        {u"raf", 0x20},
        {u"NATO WP", 0}, // one piece: no comma, no nation
        {u"NATO;WP", 0}, // only commas separate
        {u"S_AFRICA,TAIWAN,ARGENTINA,NORWAY,JAPAN",
         (1u << 12) | (1u << 13) | (1u << 14) | (1u << 16) | (1u << 17)},
        {u"NATOX,XNATO,NAT", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        EXPECT_EQ(ParseNationList(c.text), c.bits);
    }
}

TEST(NationListTest, FormatsWordsInBitOrderWithoutAliases) {
    struct Case {
        std::uint32_t bits;
        const char16_t* text;
    };
    // Formatting does not undo parsing for a full mask: 0 and 0xFFFFFFFF both become empty text,
    // and empty text parses to 0.
    const Case cases[] = {
        {0, u""},
        {0xFFFFFFFFu, u""}, // "any nation" is written as an empty list
        {0x1 | 0x4, u"NATO,USAF"},
        {0x20, u"UK"},                                         // never "RAF"
        {0x8000, u"W_GERMANY"},                                // never "GERMANY"
        {(1u << 18) | (1u << 19) | (1u << 31), u"YUGOSLAVIA"}, // bits above 18 have no word
        {0x7FFFFu,
         u"NATO,WP,USAF,USN,SOVIET,UK,SWEDEN,ITALY,ISRAEL,FRANCE,CHINA,BRAZIL,S_AFRICA,TAIWAN,ARGENTINA,"
         u"W_GERMANY,NORWAY,JAPAN,YUGOSLAVIA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        EXPECT_EQ(FormatNationList(c.bits), c.text);
    }
}

TEST(NationListTest, EveryWordReadsBackAsItsBit) {
    // Bits 0 to 18 have words. A word for a further bit needs this bound raised as well as the
    // 0x7FFFF row above.
    for (int bit = 0; bit < 19; ++bit) {
        const std::uint32_t bits = 1u << bit;
        EXPECT_EQ(ParseNationList(FormatNationList(bits)), bits) << "bit " << bit;
    }
}

TEST(RackTypeTextTest, ParsesWrittenTextsAndAliasesIgnoringCase) {
    struct Case {
        const char16_t* text;
        std::uint32_t bit;
    };
    // A rack text names a single type, unlike a nation list, so "2BR,TER" gives 0 and not 1 | 8.
    const Case cases[] = {
        {u"2BR", 1},      {u"twin_bomb", 1},    {u"2ir", 2},  {u"TWIN_IRM", 2},
        {u"2AR", 4},      {u"Twin_Ahm", 4},     {u"TER", 8},  {u"TRIPLE_BOMB", 8},
        {u"TLR", 16},     {u"TRIPLE_EOGR", 16}, {u"MER", 32}, {u"multiple_bomb", 32},
        {u"BFT", 64},     {u"ATR", 128},        {u"", 0},     {u"QUAD", 0},
        {u"TWIN_ATR", 0}, {u"2BR,TER", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        EXPECT_EQ(ParseRackType(c.text), c.bit);
    }
}

TEST(RackTypeTextTest, WritesTheTextOfOneRackBitAndNothingElse) {
    sv2::ini::IniFile doc;
    doc.Open(u"unused.ini", 0, 1);
    EXPECT_EQ(WriteRackType(doc, u"A", 8), 1);
    EXPECT_EQ(doc.GetString(u"A", u"WeaponsRackType"), u"TER");
    // No bit, two bits and the bit past 128 have no text. The call still returns 1, so the missing
    // key is the sole sign that nothing was written.
    for (std::uint32_t bad : {0u, 3u, 256u}) {
        EXPECT_EQ(WriteRackType(doc, u"B", bad), 1);
        EXPECT_EQ(doc.HasKey(u"B", u"WeaponsRackType"), 0) << bad;
    }
    doc.Close();
}

TEST(WeaponIniKeysTest, NumberedNamesAsPrintfWritesThem) {
    // The values sit on both sides of each change in width: %03d turns 1 into 001, -1 into -01 and
    // leaves 1000 whole. The lowest int is spelled as a subtraction because 2147483648 does not
    // fit an int.
    for (int n : {-1000, -12, -1, 0, 1, 9, 10, 99, 100, 999, 1000, 123456, 2147483647, -2147483647 - 1}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(NumberedSectionName(n), sv2::ini::FormatNumbered(u"WeaponData%03d", n));
        EXPECT_EQ(RocketPositionKey(n), sv2::ini::FormatNumbered(u"Rocket%02dPosition", n));
        EXPECT_EQ(AttachmentPositionKey(n), sv2::ini::FormatNumbered(u"Attachment%02dPosition", n));
        EXPECT_EQ(AttachmentAngleKey(n), sv2::ini::FormatNumbered(u"Attachment%02dAngle", n));
    }
}

TEST(WeaponIniKeysTest, StoreCodesInIniSpelling) {
    struct Case {
        std::int32_t record;
        std::int32_t iniType;
        bool dualMode;
    };
    // Record code 2 is INI type 1 with dual mode on, so the codes after it are one above their INI
    // type: 3 is type 2 and 7 is type 6. Negative codes pass unchanged.
    const Case cases[] = {{0, 0, false}, {1, 1, false}, {2, 1, true},
                          {3, 2, false}, {7, 6, false}, {-5, -5, false}};
    for (const Case& c : cases) {
        const StoreIniCode ini = StoreCodeToIni(c.record);
        EXPECT_EQ(ini.storeType, c.iniType) << c.record;
        EXPECT_EQ(ini.dualMode, c.dualMode) << c.record;
        EXPECT_EQ(StoreCodeFromIni(ini.storeType, ini.dualMode ? 1 : 0), c.record) << c.record;
    }
    EXPECT_EQ(StoreCodeFromIni(2147483647, 0), 2147483647); // no overflow past the largest code
}

} // namespace
