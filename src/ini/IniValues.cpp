/*
 * Reads and writes compound values, such as pairs, colours, vectors, angles, times, dates and
 * float lists, that an IniFile stores as separated text under one key. A read copies the text to
 * the stack with ValueText, finds the separators with FindFrom and After, and hands each remainder
 * to an IniText parser, which stops at the next separator by itself. A write builds the text with
 * Join or AppendPadded and returns what SetString returns. Nothing is kept between calls, and each
 * reader has to agree with its writer on the order of the parts. Text lacking the separators a
 * reader needs gives a default value, not an error.
 */
#include "ini/IniValues.h"

#include "ini/IniText.h"

#include <algorithm>
#include <array>
#include <new>
#include <optional>

namespace sv2::ini {

namespace {

constexpr int kValueUnits = 260;
// Lists get a longer buffer. Written as "0.000000,", a value takes nine units, so about 455 of
// them fit before the text is cut.
constexpr int kArrayUnits = 4096;
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
constexpr std::size_t npos = std::u16string::npos;

// A value copied as GetString copies it (cut to Units - 1 units) and read up to its first zero
// unit. The copy lives on the stack: values are read for every vector of a large list, where a
// heap copy per read costs more than the read.
template <int Units = kValueUnits> class ValueText final {
public:
    ValueText(IniFile& doc, std::u16string_view section, std::u16string_view key) {
        doc.GetString(section, key, u"", m_units, Units);
        // Relies on GetString ending the text with a zero unit, as the view's length is found by
        // searching for it.
        m_view = std::u16string_view(m_units);
    }
    // m_view points into this object's own buffer, so a copy would still refer to the original.
    // For the same reason a view from View() is valid only while the ValueText lives.
    ValueText(const ValueText&) = delete;
    ValueText& operator=(const ValueText&) = delete;
    [[nodiscard]] std::u16string_view View() const { return m_view; }

private:
    char16_t m_units[Units];
    std::u16string_view m_view;
};

// The text after position pos (after a separator), empty when pos is npos.
std::u16string_view After(std::u16string_view text, std::size_t pos) {
    // A separator at the very end is fine: pos + 1 then equals the size, and substr gives an empty
    // view, which the parsers read as 0.
    return pos == npos ? std::u16string_view{} : text.substr(pos + 1);
}

// Passing npos through lets callers chain searches and test only the last result. Without the
// check npos + 1 would wrap to 0 and the search would start over at the beginning.
std::size_t FindFrom(std::u16string_view text, char16_t c, std::size_t from) {
    return from == npos ? npos : text.find(c, from + 1);
}

std::int32_t ClampByte(std::int32_t v) {
    return std::clamp(v, 0, 255);
}

// The type of each part picks its format: floating-point parts get six decimals, others are
// written as int32, so Join(u',', 1, 2.5f) gives "1,2.500000". The comma fold adds the parts from
// left to right.
template <typename... T> std::u16string Join(char16_t separator, const T&... parts) {
    std::u16string out;
    bool first = true;
    auto add = [&](auto value) {
        if (!first)
            out += separator;
        first = false;
        if constexpr (std::is_floating_point_v<decltype(value)>)
            AppendFloat(out, static_cast<double>(value));
        else
            AppendInt(out, static_cast<std::int32_t>(value));
    };
    (add(parts), ...);
    return out;
}

// The number of slashes decides the meaning: "1944" is a year, "6/1944" month and year, "6/5/1944"
// month, day and year. Fields not given keep the defaults of CalendarDate until Normalise runs.
// The fallback is for a missing key or an empty value and is returned without Normalise; other
// text is parsed, even if it holds no digits.
CalendarDate ReadDate(IniFile& doc, std::u16string_view section, std::u16string_view key,
                      const CalendarDate& fallback) {
    if (!doc.HasKey(section, key))
        return fallback;
    const ValueText<> value(doc, section, key);
    const std::u16string_view text = value.View();
    if (text.empty())
        return fallback;
    CalendarDate d;
    const std::size_t first = text.find(u'/');
    if (first == npos) {
        d.Year = ParseInt(text);
    } else {
        d.Month = ParseInt(text);
        const std::size_t second = FindFrom(text, u'/', first);
        if (second == npos) {
            d.Year = ParseInt(After(text, first));
        } else {
            d.Day = ParseInt(After(text, first));
            d.Year = ParseInt(After(text, second));
        }
    }
    d.Normalise();
    return d;
}

} // namespace

// Returns an owned string because the stack copy ends with the call. A caseMode other than the two
// constants leaves the letters as they are, and text beyond 259 units is cut.
std::u16string GetStringCopy(IniFile& doc, std::u16string_view section, std::u16string_view key,
                             int caseMode) {
    const ValueText<> value(doc, section, key);
    const std::u16string_view text = value.View();
    if (caseMode == kUpperCase)
        return ToUpperText(text);
    if (caseMode == kLowerCase)
        return ToLowerText(text);
    return std::u16string(text);
}

std::uint64_t GetIntPair(IniFile& doc, std::u16string_view section, std::u16string_view key) {
    const ValueText<> value(doc, section, key);
    const std::u16string_view text = value.View();
    const std::size_t comma = text.find(u',');
    if (comma == npos)
        return 0;
    // The casts to unsigned come before widening; otherwise a negative first number would be
    // sign-extended over the second. "3,-1" gives 0xFFFFFFFF00000003, with the first number in the
    // low half. A result of 0 can mean "0,0" or a missing comma.
    const auto first = static_cast<std::uint32_t>(ParseInt(text));
    const auto second = static_cast<std::uint32_t>(ParseInt(After(text, comma)));
    return std::uint64_t{first} | (std::uint64_t{second} << 32);
}

int SetIntPair(IniFile& doc, std::u16string_view section, std::u16string_view key, std::int32_t first,
               std::int32_t second) {
    return doc.SetString(section, key, Join(u',', first, second));
}

IntQuad GetIntQuad(IniFile& doc, std::u16string_view section, std::u16string_view key) {
    const ValueText<> value(doc, section, key);
    const std::u16string_view text = value.View();
    const std::size_t c1 = text.find(u',');
    const std::size_t c2 = FindFrom(text, u',', c1);
    const std::size_t c3 = FindFrom(text, u',', c2);
    IntQuad q;
    // All or nothing: with fewer than three commas none of the numbers is used. A fifth number is
    // ignored, since the fourth parse stops at its comma.
    if (c3 == npos)
        return q;
    q.v[0] = ParseInt(text);
    q.v[1] = ParseInt(After(text, c1));
    q.v[2] = ParseInt(After(text, c2));
    q.v[3] = ParseInt(After(text, c3));
    return q;
}

int SetIntQuad(IniFile& doc, std::u16string_view section, std::u16string_view key, const IntQuad& value) {
    return doc.SetString(section, key, Join(u',', value.v[0], value.v[1], value.v[2], value.v[3]));
}

std::uint32_t GetColor(IniFile& doc, std::u16string_view section, std::u16string_view key) {
    const ValueText<> value(doc, section, key);
    const std::u16string_view text = value.View();
    const std::size_t c1 = text.find(u',');
    const std::size_t c2 = FindFrom(text, u',', c1);
    if (c2 == npos)
        return 0;
    // Clamping comes before the shift so that a part cannot spill into its neighbour: 300 counts
    // as 255 and -5 as 0. "255,128,0" gives 0xFF8000. Text with too few parts gives 0, the same as
    // black.
    const auto r = static_cast<std::uint32_t>(ClampByte(ParseInt(text)));
    const auto g = static_cast<std::uint32_t>(ClampByte(ParseInt(After(text, c1))));
    const auto b = static_cast<std::uint32_t>(ClampByte(ParseInt(After(text, c2))));
    return (r << 16) | (g << 8) | b;
}

int SetColor(IniFile& doc, std::u16string_view section, std::u16string_view key, std::uint32_t color) {
    // Only the low 24 bits are written; whatever the top byte holds is dropped, and GetColor
    // returns it as 0.
    return doc.SetString(section, key,
                         Join(u',', static_cast<std::int32_t>((color >> 16) & 0xFF),
                              static_cast<std::int32_t>((color >> 8) & 0xFF),
                              static_cast<std::int32_t>(color & 0xFF)));
}

FloatPair GetFloatPair(IniFile& doc, std::u16string_view section, std::u16string_view key) {
    const ValueText<> value(doc, section, key);
    const std::u16string_view text = value.View();
    const std::size_t comma = text.find(u',');
    if (comma == npos)
        return {};
    return {ParseFloat(text), ParseFloat(After(text, comma))};
}

int SetFloatPair(IniFile& doc, std::u16string_view section, std::u16string_view key, const FloatPair& value) {
    return doc.SetString(section, key, Join(u',', value.first, value.second));
}

DoublePair GetDoublePair(IniFile& doc, std::u16string_view section, std::u16string_view key) {
    const ValueText<> value(doc, section, key);
    const std::u16string_view text = value.View();
    const std::size_t comma = text.find(u',');
    if (comma == npos)
        return {};
    return {ParseDouble(text), ParseDouble(After(text, comma))};
}

int SetDoublePair(IniFile& doc, std::u16string_view section, std::u16string_view key,
                  const DoublePair& value) {
    return doc.SetString(section, key, Join(u',', value.first, value.second));
}

// "a,b,c" parsed part by part; a missing third part reads as 0. None without a first comma.
template <typename T, typename Parse>
std::optional<std::array<T, 3>> ParseTriple(std::u16string_view text, Parse parse) {
    const std::size_t c1 = text.find(u',');
    if (c1 == npos)
        return std::nullopt;
    const std::size_t c2 = FindFrom(text, u',', c1);
    // Each parse receives all the text from its part onward and stops at the next comma. "1,2"
    // gives 1, 2, 0.
    return std::array<T, 3>{parse(text), parse(After(text, c1)), c2 == npos ? T{} : parse(After(text, c2))};
}

Vector3 GetVector3(IniFile& doc, std::u16string_view section, std::u16string_view key) {
    const ValueText<> value(doc, section, key);
    const auto v = ParseTriple<float>(value.View(), ParseFloat);
    return v ? Vector3{(*v)[0], (*v)[1], (*v)[2]} : Vector3{};
}

int SetVector3(IniFile& doc, std::u16string_view section, std::u16string_view key, const Vector3& value) {
    return doc.SetString(section, key, Join(u',', value.x, value.y, value.z));
}

Vector3d GetVector3d(IniFile& doc, std::u16string_view section, std::u16string_view key) {
    const ValueText<> value(doc, section, key);
    const auto v = ParseTriple<double>(value.View(), ParseDouble);
    return v ? Vector3d{(*v)[0], (*v)[1], (*v)[2]} : Vector3d{};
}

int SetVector3d(IniFile& doc, std::u16string_view section, std::u16string_view key, const Vector3d& value) {
    return doc.SetString(section, key, Join(u',', value.x, value.y, value.z));
}

Vector3 GetAngles(IniFile& doc, std::u16string_view section, std::u16string_view key) {
    const ValueText<> value(doc, section, key);
    const auto deg = ParseTriple<double>(value.View(), ParseDouble);
    if (!deg)
        return {};
    // The text holds y, x, z in degrees.
    Vector3 v;
    // The product is formed in double and narrowed once, so "90,0,45" gives y = 1.570796, x = 0
    // and z = 0.785398.
    v.y = static_cast<float>((*deg)[0] * kDegToRad);
    v.x = static_cast<float>((*deg)[1] * kDegToRad);
    v.z = static_cast<float>((*deg)[2] * kDegToRad);
    return v;
}

int SetAngles(IniFile& doc, std::u16string_view section, std::u16string_view key, const Vector3& radians) {
    // Degrees are held as floats before they are printed, so an angle read from "90" is written
    // back as 90.000000.
    const auto y = static_cast<float>(radians.y * kRadToDeg);
    const auto x = static_cast<float>(radians.x * kRadToDeg);
    const auto z = static_cast<float>(radians.z * kRadToDeg);
    // The parts go out as y, x, z, the order GetAngles reads; changing one side alone would swap
    // the axes.
    return doc.SetString(section, key, Join(u',', y, x, z));
}

// Gives the angles that would come back after SetAngles and GetAngles, without touching a
// document, so the conversions here must stay in step with those two. Six decimals of a degree are
// coarse for tiny angles: 0.00000001 radians is 0.000000573 degrees, is written as "0.000001" and
// returns as about 0.0000000175.
Vector3 AnglesAsWritten(const Vector3& radians) {
    auto angle = [](float value) {
        std::u16string text;
        AppendFloat(text, static_cast<double>(static_cast<float>(value * kRadToDeg)));
        return static_cast<float>(ParseDouble(text) * kDegToRad);
    };
    return {angle(radians.x), angle(radians.y), angle(radians.z)};
}

// The same round trip for a plain number: 0.1234567 is written as "0.123457" and read back as
// that.
float FloatAsWritten(double value) {
    std::u16string text;
    AppendFloat(text, value);
    return ParseFloat(text);
}

TimeOfDay GetTime(IniFile& doc, std::u16string_view section, std::u16string_view key) {
    TimeOfDay t;
    if (!doc.HasKey(section, key))
        return t;
    const ValueText<> value(doc, section, key);
    const std::u16string_view text = value.View();
    const std::size_t c1 = text.find(u':');
    if (c1 == npos)
        return t;
    const std::size_t c2 = FindFrom(text, u':', c1);
    // Seconds are optional: "7:30" sets 7, 30, 0. Text without a colon has already returned the
    // default time, so a lone hour is not accepted.
    t.Set(ParseInt(text), ParseInt(After(text, c1)), c2 == npos ? 0 : ParseInt(After(text, c2)));
    return t;
}

int SetTime(IniFile& doc, std::u16string_view section, std::u16string_view key, const TimeOfDay& value) {
    std::u16string text;
    AppendPadded(text, value.Hour, 2);
    text += u':';
    AppendPadded(text, value.Minute, 2);
    text += u':';
    AppendPadded(text, value.Second, 2);
    return doc.SetString(section, key, text);
}

CalendarDate GetDate(IniFile& doc, std::u16string_view section, std::u16string_view key) {
    return ReadDate(doc, section, key, CalendarDate{});
}

CalendarDate GetDateOrLatest(IniFile& doc, std::u16string_view section, std::u16string_view key) {
    // A missing or empty date reads as the last day of year 9999, so it compares later than
    // ordinary dates instead of earlier.
    return ReadDate(doc, section, key, CalendarDate{9999, 12, 31});
}

// Writes all three fields, so ReadDate takes its month, day and year branch when the text is read
// back; 5 June 1944 becomes "06/05/1944".
int SetDate(IniFile& doc, std::u16string_view section, std::u16string_view key, const CalendarDate& value) {
    std::u16string text;
    AppendPadded(text, value.Month, 2);
    text += u'/';
    AppendPadded(text, value.Day, 2);
    text += u'/';
    AppendPadded(text, value.Year, 4);
    return doc.SetString(section, key, text);
}

CalendarDate GetMonthDay(IniFile& doc, std::u16string_view section, std::u16string_view key) {
    CalendarDate d;
    if (!doc.HasKey(section, key))
        return d;
    const ValueText<> value(doc, section, key);
    const std::u16string_view text = value.View();
    if (text.empty())
        return d;
    // The month is taken even without a slash, and the day then keeps its default. The year is not
    // read: in "12/25/1944" the day's parse stops at the second slash.
    d.Month = ParseInt(text);
    const std::size_t slash = text.find(u'/');
    if (slash != npos)
        d.Day = ParseInt(After(text, slash));
    d.Normalise();
    return d;
}

int SetMonthDay(IniFile& doc, std::u16string_view section, std::u16string_view key,
                const CalendarDate& value) {
    std::u16string text;
    AppendPadded(text, value.Month, 2);
    text += u'/';
    AppendPadded(text, value.Day, 2);
    return doc.SetString(section, key, text);
}

int GetFloatArray(IniFile& doc, std::u16string_view section, std::u16string_view key, int count, float* out) {
    if (count <= 0 || !out)
        return 0;
    // Clearing comes before the text is read, so out holds defined values on each later return.
    // For a count of 3, "1,2" leaves 1, 2, 0 and the result is 0.
    std::fill(out, out + count, 0.0f);
    const ValueText<kArrayUnits> value(doc, section, key);
    const std::u16string_view text = value.View();
    if (text.empty())
        return 0;
    int read = 0;
    std::size_t pos = 0;
    while (read < count) {
        // pos never passes the end of the text, so substr is valid even after a trailing comma.
        // The empty rest counts as a value of 0: "1," fills a count of 2 and returns 1.
        out[read++] = ParseFloat(std::u16string_view(text).substr(pos));
        const std::size_t comma = text.find(u',', pos);
        if (comma == npos)
            break;
        pos = comma + 1;
    }
    return read == count ? 1 : 0;
}

int LoadLookupTable(IniFile& doc, std::u16string_view section, std::u16string_view prefix,
                    LookupTable1D& table) {
    const std::u16string p(prefix);
    const std::int32_t count = doc.GetInt(section, p + u"NumData", 0);
    // Returns before the table is touched, so a section without usable data leaves the earlier
    // contents in place.
    if (count <= 0)
        return 0;
    const float deltaX = doc.GetFloat(section, p + u"DeltaX", 0.0f);
    const float startX = doc.GetFloat(section, p + u"StartX", 0.0f);
    // count comes from the document, so an allocation that fails for want of memory is met with a
    // null pointer instead of an exception; the table then ends up with no data and NumData 0.
    std::unique_ptr<float[]> data(new (std::nothrow) float[static_cast<std::size_t>(count)]);
    // The result is not checked: a list shorter than count leaves zeros at the end of the table,
    // and the load still returns 1.
    if (data)
        GetFloatArray(doc, section, p + u"Data", count, data.get());
    table.Data.reset();
    // NumData is set from the pointer while data still owns the array; after the move below, data
    // is null and could not be tested.
    table.NumData = data ? count : 0;
    table.DeltaX = deltaX;
    table.StartX = startX;
    table.InvDeltaX = 1.0f / deltaX;
    table.Data = std::move(data);
    return table.Data ? 1 : 0;
}

} // namespace sv2::ini
