/*
 * Checks the typed readers and writers layered on top of an INI document: pairs, vectors, colors,
 * angles, arrays, tables, times and dates. Most tests store raw text under one key, read it
 * through a typed getter, then write a value with the matching setter and compare the stored text.
 * Much of the attention goes to short input, since the number of separators decides whether a
 * value is read, partly filled with zeros or rejected as a whole. Nothing is saved to disk.
 */
#include "ini/IniValues.h"

#include "IniTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace sv2::ini {
namespace {

using test::TempFolder;

class IniValuesTest : public ::testing::Test {
protected:
    // noLoad gives an empty document, so values.ini does not have to exist.
    void SetUp() override { doc.Open(folder.Internal("values.ini"), 0, 1); }
    // Stores text under S/k.
    void Text(std::u16string_view text) { ASSERT_EQ(doc.SetString(u"S", u"k", text), 1); }
    std::u16string Stored() { return doc.GetString(u"S", u"k"); }
    TempFolder folder;
    IniFile doc;
};

TEST_F(IniValuesTest, IntPairPacksLowAndHigh) {
    Text(u"3,-2");
    const std::uint64_t v = GetIntPair(doc, u"S", u"k");
    // The low half holds the first number and the high half the second. Casting each half back to
    // 32 bits recovers the sign, as with FFFFFFFE for -2.
    EXPECT_EQ(static_cast<std::int32_t>(v & 0xFFFFFFFF), 3);
    EXPECT_EQ(static_cast<std::int32_t>(v >> 32), -2);
    Text(u"17");
    // Without a comma the whole result is 0; the 17 is not kept as the low half.
    EXPECT_EQ(GetIntPair(doc, u"S", u"k"), 0u);
    SetIntPair(doc, u"S", u"k", -1, 40);
    EXPECT_EQ(Stored(), u"-1,40");
}

TEST_F(IniValuesTest, IntQuadNeedsThreeCommas) {
    Text(u" 1, 2,3 ,4");
    EXPECT_EQ(GetIntQuad(doc, u"S", u"k"), (IntQuad{{1, 2, 3, 4}}));
    Text(u"1,2,3");
    // Two commas are not enough: the numbers that are present are dropped too, not padded with a
    // zero.
    EXPECT_EQ(GetIntQuad(doc, u"S", u"k"), IntQuad{});
    SetIntQuad(doc, u"S", u"k", IntQuad{{5, -6, 7, 8}});
    EXPECT_EQ(Stored(), u"5,-6,7,8");
}

TEST_F(IniValuesTest, ColorClampsEachComponent) {
    struct Case {
        const char16_t* text;
        std::uint32_t color;
    };
    // Red is the highest of the three bytes. 300 is clamped to FF, -5 to 00, and 128 becomes 80,
    // giving 00FF0080. Two components are too few and give 0.
    const Case cases[] = {
        {u"300,-5,128", 0x00FF0080u},
        {u"1,2,3", 0x00010203u},
        {u"1,2", 0u},
        {u"", 0u},
    };
    for (const Case& c : cases) {
        Text(c.text);
        // The text length serves as the label for a failing case; the four lengths 10, 5, 3 and 0
        // differ.
        EXPECT_EQ(GetColor(doc, u"S", u"k"), c.color) << std::u16string(c.text).size();
    }
    SetColor(doc, u"S", u"k", 0xAB10FF20u);
    EXPECT_EQ(Stored(), u"16,255,32") << "the top byte is not written";
}

TEST_F(IniValuesTest, FloatPairsAndVectors) {
    Text(u"1.5, -2.25");
    EXPECT_EQ(GetFloatPair(doc, u"S", u"k"), (FloatPair{1.5f, -2.25f}));
    EXPECT_EQ(GetDoublePair(doc, u"S", u"k"), (DoublePair{1.5, -2.25}));
    EXPECT_EQ(GetVector3(doc, u"S", u"k"), (Vector3{1.5f, -2.25f, 0.0f})) << "one comma: z is 0";
    Text(u"7.5");
    // With no comma even x stays 0, although 7.5 is a valid number.
    EXPECT_EQ(GetVector3(doc, u"S", u"k"), (Vector3{0, 0, 0}));
    EXPECT_EQ(GetFloatPair(doc, u"S", u"k"), FloatPair{});
    Text(u"1,2,3,4");
    // Components after the third are ignored.
    EXPECT_EQ(GetVector3d(doc, u"S", u"k"), (Vector3d{1, 2, 3}));
    SetVector3(doc, u"S", u"k", Vector3{0.5f, -1.0f, 1e6f});
    // Numbers are written with six decimals and no exponent, so 1e6 appears in full.
    EXPECT_EQ(Stored(), u"0.500000,-1.000000,1000000.000000");
    SetVector3d(doc, u"S", u"k", Vector3d{0.1, 0.2, 0.3});
    EXPECT_EQ(Stored(), u"0.100000,0.200000,0.300000");
    SetFloatPair(doc, u"S", u"k", FloatPair{2.0f, 0.001f});
    EXPECT_EQ(Stored(), u"2.000000,0.001000");
    SetDoublePair(doc, u"S", u"k", DoublePair{-0.0000004, 3});
    // The value rounds to zero at six decimals but keeps its minus sign.
    EXPECT_EQ(Stored(), u"-0.000000,3.000000");
}

TEST_F(IniValuesTest, AnglesAreDegreesInTextAndRadiansYXZInMemory) {
    Text(u"90,0,0");
    const Vector3 a = GetAngles(doc, u"S", u"k");
    EXPECT_EQ(a.x, 0.0f);
    // The first number in the text lands in y and the second in x; z keeps its place. 90 degrees
    // is 1.5707964 as a float, and SetAngles swaps the order back when writing.
    EXPECT_EQ(a.y, 1.5707964f);
    EXPECT_EQ(a.z, 0.0f);
    SetAngles(doc, u"S", u"k", a);
    EXPECT_EQ(Stored(), u"90.000000,0.000000,0.000000");
    Text(u"10,20,-30");
    const Vector3 b = GetAngles(doc, u"S", u"k");
    // The stored float is compared with a double product, so a small tolerance is needed; the
    // factor is pi / 180.
    EXPECT_NEAR(b.y, 10 * 0.017453292519943295, 1e-7);
    EXPECT_NEAR(b.x, 20 * 0.017453292519943295, 1e-7);
    EXPECT_NEAR(b.z, -30 * 0.017453292519943295, 1e-7);
    SetAngles(doc, u"S", u"k", b);
    EXPECT_EQ(Stored(), u"10.000000,20.000000,-30.000000");
    Text(u"45,45");
    EXPECT_EQ(GetAngles(doc, u"S", u"k").z, 0.0f);
    Text(u"45");
    EXPECT_EQ(GetAngles(doc, u"S", u"k"), (Vector3{0, 0, 0}));
}

TEST_F(IniValuesTest, FloatArrays) {
    // Filled with 9 so that a zero in the output must have been written by the reader.
    float out[4] = {9, 9, 9, 9};
    Text(u"1,2,3");
    // Returns 0 when fewer numbers than asked for are present, but still stores those it found and
    // sets the rest to 0. Surplus numbers, as in the next case, are ignored and count as success.
    EXPECT_EQ(GetFloatArray(doc, u"S", u"k", 4, out), 0);
    EXPECT_EQ(std::vector<float>(out, out + 4), (std::vector<float>{1, 2, 3, 0}));
    Text(u"1.5, 2.5 ,3.5,4.5,5.5");
    EXPECT_EQ(GetFloatArray(doc, u"S", u"k", 4, out), 1);
    EXPECT_EQ(std::vector<float>(out, out + 4), (std::vector<float>{1.5f, 2.5f, 3.5f, 4.5f}));
    EXPECT_EQ(GetFloatArray(doc, u"S", u"k", 0, out), 0);
    EXPECT_EQ(GetFloatArray(doc, u"S", u"missing", 2, out), 0);
    EXPECT_EQ(out[0], 0.0f);
    // Longer than the 259 units of the other readers.
    std::u16string many;
    // The digits take 10 + 180 + 600 = 790 units and the commas 300, so the text is 1,090 units
    // long. It also ends in a comma after the last number.
    for (int i = 0; i < 300; ++i)
        many += test::U(std::to_string(i)) + u",";
    Text(many);
    std::vector<float> big(300);
    EXPECT_EQ(GetFloatArray(doc, u"S", u"k", 300, big.data()), 1);
    EXPECT_EQ(big[299], 299.0f);
}

TEST_F(IniValuesTest, LookupTable) {
    doc.SetInt(u"S", u"LiftNumData", 3);
    doc.SetFloat(u"S", u"LiftDeltaX", 0.5f);
    doc.SetFloat(u"S", u"LiftStartX", -1.0f);
    doc.SetString(u"S", u"LiftData", u"1,2");
    LookupTable1D table;
    // The name is a prefix: Lift selects LiftNumData, LiftDeltaX, LiftStartX and LiftData. Two
    // data values for a count of 3 still succeed, with the last one set to 0, and InvDeltaX is 1 /
    // 0.5 = 2.
    ASSERT_EQ(LoadLookupTable(doc, u"S", u"Lift", table), 1);
    EXPECT_EQ(table.NumData, 3);
    EXPECT_EQ(table.DeltaX, 0.5f);
    EXPECT_EQ(table.InvDeltaX, 2.0f);
    EXPECT_EQ(table.StartX, -1.0f);
    EXPECT_EQ(std::vector<float>(table.Data.get(), table.Data.get() + 3), (std::vector<float>{1, 2, 0}));
    // NumData 0 leaves the table as it was.
    doc.SetInt(u"S", u"LiftNumData", 0);
    EXPECT_EQ(LoadLookupTable(doc, u"S", u"Lift", table), 0);
    EXPECT_EQ(table.NumData, 3);
    EXPECT_EQ(table.Data[1], 2.0f);
    EXPECT_EQ(LoadLookupTable(doc, u"S", u"Drag", table), 0);
}

TEST_F(IniValuesTest, StringCopy) {
    Text(u"Mk 82 Snake\u00E9");
    EXPECT_EQ(GetStringCopy(doc, u"S", u"k", kUpperCase), u"MK 82 SNAKE\u00C9");
    EXPECT_EQ(GetStringCopy(doc, u"S", u"k", kLowerCase), u"mk 82 snake\u00E9");
    Text(std::u16string(400, u'a'));
    // Longer text is cut to 259 units, not refused.
    EXPECT_EQ(GetStringCopy(doc, u"S", u"k").size(), 259u);
    EXPECT_EQ(GetStringCopy(doc, u"S", u"missing"), u"");
}

TEST_F(IniValuesTest, TimesAndDates) {
    struct TimeCase {
        const char16_t* text;
        TimeOfDay expected;
    };
    // Excess units carry upward: 75 seconds are 1:15, which turns 59 minutes into 60 and 23 hours
    // into 24, leaving 00:00:15 one day later. An hour of -1 borrows a day instead. Text without a
    // colon gives zeros.
    const TimeCase times[] = {
        {u"23:59:75", {0, 0, 15, 1}},
        {u"7:05", {7, 5, 0, 0}},
        {u"1230", {0, 0, 0, 0}},
        {u"-1:00:00", {23, 0, 0, -1}},
    };
    for (const TimeCase& c : times) {
        Text(c.text);
        const TimeOfDay t = GetTime(doc, u"S", u"k");
        EXPECT_EQ(t, c.expected) << std::u16string(c.text).size();
        // Checked separately, so the test does not rely on equality looking at DayCarry.
        EXPECT_EQ(t.DayCarry, c.expected.DayCarry);
    }
    EXPECT_EQ(GetTime(doc, u"S", u"missing"), TimeOfDay{});
    SetTime(doc, u"S", u"k", TimeOfDay{7, 5, 9, 0});
    EXPECT_EQ(Stored(), u"07:05:09");

    struct DateCase {
        const char16_t* text;
        CalendarDate expected;
    };
    // The text runs month, day, year, and dates that do not exist roll over. 1900 was not a leap
    // year, so February 29 becomes March 1; month 13 is January of the next year, and day 0 is the
    // last day of the month before. Two numbers are month and year, one alone is the year.
    const DateCase dates[] = {
        {u"02/29/2000", {2000, 2, 29}}, {u"02/29/1900", {1900, 3, 1}}, {u"13/01/1999", {2000, 1, 1}},
        {u"07/1944", {1944, 7, 1}},     {u"1066", {1066, 1, 1}},       {u"01/00/2001", {2000, 12, 31}},
    };
    for (const DateCase& c : dates) {
        Text(c.text);
        EXPECT_EQ(GetDate(doc, u"S", u"k"), c.expected) << std::u16string(c.text).size();
    }
    Text(u"");
    EXPECT_EQ(GetDate(doc, u"S", u"k"), (CalendarDate{0, 1, 1}));
    // Differs from GetDate only for absent input here: empty text or a missing key gives the last
    // day of 9999, which suits an open end date.
    EXPECT_EQ(GetDateOrLatest(doc, u"S", u"k"), (CalendarDate{9999, 12, 31}));
    EXPECT_EQ(GetDateOrLatest(doc, u"S", u"missing"), (CalendarDate{9999, 12, 31}));
    SetDate(doc, u"S", u"k", CalendarDate{987, 3, 4});
    EXPECT_EQ(Stored(), u"03/04/0987");

    Text(u"12/25");
    EXPECT_EQ(GetMonthDay(doc, u"S", u"k"), (CalendarDate{0, 12, 25}));
    Text(u"4");
    // A single number is the month here, unlike in GetDate, and the day becomes 1. The year stays
    // 0.
    EXPECT_EQ(GetMonthDay(doc, u"S", u"k"), (CalendarDate{0, 4, 1}));
    SetMonthDay(doc, u"S", u"k", CalendarDate{0, 2, 9});
    EXPECT_EQ(Stored(), u"02/09");
}

} // namespace
} // namespace sv2::ini
