#pragma once

#include "ini/CalendarDate.h"
#include "ini/IniFile.h"
#include "ini/LookupTable1D.h"
#include "ini/TimeOfDay.h"
#include "ini/Vector3.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace sv2::ini {

// Values of more than one component, each kept as one text value of a key. Readers read the text
// with GetString (at most 259 code units) and never fail: a missing key or a malformed text gives
// zeros (or the stated default). Writers format with "%d" and "%f" (C locale) and return
// SetString's result.

// The text, upper-cased (caseMode 1) or lower-cased (2); empty when the text is empty.
std::u16string GetStringCopy(IniFile& doc, std::u16string_view section, std::u16string_view key,
                             int caseMode = kKeepCase);

// "%d,%d"; without a comma both are 0. The first value is the low, the second the high 32 bits.
std::uint64_t GetIntPair(IniFile& doc, std::u16string_view section, std::u16string_view key);
int SetIntPair(IniFile& doc, std::u16string_view section, std::u16string_view key, std::int32_t first,
               std::int32_t second);

// "%d,%d,%d,%d"; all four only when three commas are present, else all 0.
struct IntQuad {
    std::int32_t v[4] = {0, 0, 0, 0};
    friend bool operator==(const IntQuad&, const IntQuad&) = default;
};
IntQuad GetIntQuad(IniFile& doc, std::u16string_view section, std::u16string_view key);
int SetIntQuad(IniFile& doc, std::u16string_view section, std::u16string_view key, const IntQuad& value);

// "%d,%d,%d" as 0x00RRGGBB: the first component in bits 16..23; each clamped to 0..255; needs two
// commas, else 0.
std::uint32_t GetColor(IniFile& doc, std::u16string_view section, std::u16string_view key);
int SetColor(IniFile& doc, std::u16string_view section, std::u16string_view key, std::uint32_t color);

// "%f,%f"; without a comma both 0.
FloatPair GetFloatPair(IniFile& doc, std::u16string_view section, std::u16string_view key);
int SetFloatPair(IniFile& doc, std::u16string_view section, std::u16string_view key, const FloatPair& value);
DoublePair GetDoublePair(IniFile& doc, std::u16string_view section, std::u16string_view key);
int SetDoublePair(IniFile& doc, std::u16string_view section, std::u16string_view key,
                  const DoublePair& value);

// "%f,%f,%f"; without a first comma all 0; z only when a second comma follows.
Vector3 GetVector3(IniFile& doc, std::u16string_view section, std::u16string_view key);
int SetVector3(IniFile& doc, std::u16string_view section, std::u16string_view key, const Vector3& value);
Vector3d GetVector3d(IniFile& doc, std::u16string_view section, std::u16string_view key);
int SetVector3d(IniFile& doc, std::u16string_view section, std::u16string_view key, const Vector3d& value);

// Three angles written in degrees and held in radians. The text's order is y, x, z: the first
// value goes to y, the second to x, the third to z.
Vector3 GetAngles(IniFile& doc, std::u16string_view section, std::u16string_view key);
int SetAngles(IniFile& doc, std::u16string_view section, std::u16string_view key, const Vector3& radians);
// The angles as GetAngles reads them back after SetAngles wrote them: the degrees go through a
// float and six decimals on the way.
Vector3 AnglesAsWritten(const Vector3& radians);
// A float as it reads back from the six decimals a file holds it with. (A double is taken so that
// a value between two floats is written as it is, not first rounded to one.)
float FloatAsWritten(double value);

// "%02d:%02d:%02d" (or hours and minutes); read only when the key exists; normalised.
TimeOfDay GetTime(IniFile& doc, std::u16string_view section, std::u16string_view key);
int SetTime(IniFile& doc, std::u16string_view section, std::u16string_view key, const TimeOfDay& value);

// "%02d/%02d/%04d" (month, day, year); "month/year" and a bare year also read; read only when the
// key exists and is not empty, else the default (year 0, month 1, day 1; or 9999-12-31 for
// GetDateOrLatest); normalised.
CalendarDate GetDate(IniFile& doc, std::u16string_view section, std::u16string_view key);
CalendarDate GetDateOrLatest(IniFile& doc, std::u16string_view section, std::u16string_view key);
int SetDate(IniFile& doc, std::u16string_view section, std::u16string_view key, const CalendarDate& value);

// "%02d/%02d" (month, day); a bare number is the month; the year stays 0; normalised.
CalendarDate GetMonthDay(IniFile& doc, std::u16string_view section, std::u16string_view key);
int SetMonthDay(IniFile& doc, std::u16string_view section, std::u16string_view key,
                const CalendarDate& value);

// Comma-separated floats (text of up to 4095 units) into out[0..count): out is zero-filled first.
// 1 when count values were present; 0 when fewer (the rest stay 0) or count <= 0.
int GetFloatArray(IniFile& doc, std::u16string_view section, std::u16string_view key, int count, float* out);

// Reads prefix+"NumData", prefix+"DeltaX", prefix+"StartX" and prefix+"Data" (NumData floats).
// NumData <= 0 leaves the table unchanged and returns 0; else the table is replaced and 1 returned.
int LoadLookupTable(IniFile& doc, std::u16string_view section, std::u16string_view prefix,
                    LookupTable1D& table);

} // namespace sv2::ini
