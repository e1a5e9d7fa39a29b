#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace sv2::files {

// Size of a path or name buffer in code units, terminator included: texts hold at most 259 units.
inline constexpr std::size_t kMaxPath = 260;

// String helpers on UTF-16 text. Texts are std::u16string; "empty" covers what a null pointer or
// an empty string would be. Functions that take n follow the fixed-buffer rule: the result holds at
// most n-1 code units (n counts the terminator a fixed buffer would need). The fixed-array forms
// are for the text fields of records, which are terminated within their capacity.

// The text of a terminated buffer of capacity units (up to the first 0); empty for null.
std::u16string_view TerminatedView(const char16_t* s, std::size_t capacity);

// 1 when s is empty.
int IsEmptyString(std::u16string_view s);

// Empties s.
std::u16string& ClearString(std::u16string& s);
// Writes a terminator at s[0] when s is not null.
char16_t* ClearString(char16_t* s);
// Writes a terminator at s[0] and returns &s[1]; null for null.
char16_t* ClearFirstChar(char16_t* s);

// Heap copy of a terminated string: null for null, a one-unit allocation holding the terminator
// for an empty string, null when the allocation fails.
std::unique_ptr<char16_t[]> DuplicateString(const char16_t* s);
std::unique_ptr<char16_t[]> DuplicateString(std::u16string_view s);
// Frees s (when not null) and leaves the owner's pointer null.
void FreeString(std::unique_ptr<char16_t[]>& s);

// Two empty strings are equal, an empty and a non-empty one are not; otherwise exact (non-zero)
// compares code units and exact 0 compares ignoring case (platform::EqualsNoCase). 1 when equal.
int StringsEqual(std::u16string_view a, std::u16string_view b, int exact);

// dst = src cut to at most n-1 units (n 0: dst unchanged). Truncates by design: use it for names
// and record fields, never to build a path that is then written to (see PathUtils.h).
std::u16string& BoundedCopy(std::u16string& dst, std::u16string_view src, std::size_t n);
// Fixed buffer of n units: copies at most n-1 units and always terminates (null dst or n 0:
// nothing). src may overlap dst.
char16_t* BoundedCopy(char16_t* dst, std::u16string_view src, std::size_t n);
// Appends src to dst, keeping the whole within n-1 units; the rest of src is dropped.
std::u16string& BoundedAppend(std::u16string& dst, std::u16string_view src, std::size_t n);
// Fixed buffer of n units holding a terminated string (or none within n: then it is cut to n-1).
char16_t* BoundedAppend(char16_t* dst, std::u16string_view src, std::size_t n);

// Upper-cases every letter with an upper-case mapping (platform::ToUpperChar, which maps all Latin-1
// letters, 0xE0..0xFE except 0xF7, 32 down). Digits and punctuation stay.
std::u16string& ToUpperInPlace(std::u16string& s);
// Fixed, terminated buffer of n units.
char16_t* ToUpperInPlace(char16_t* s, std::size_t n);
// Lower-cases every letter with a lower-case mapping (0xC0..0xDE except 0xD7 go 32 up).
std::u16string& ToLowerInPlace(std::u16string& s);
char16_t* ToLowerInPlace(char16_t* s, std::size_t n);
// Upper/lower-cased copies.
std::u16string ToUpperCopy(std::u16string_view s);
std::u16string ToLowerCopy(std::u16string_view s);

// Removes leading white space (platform::IsSpaceChar).
std::u16string& TrimLeft(std::u16string& s);
// Cuts after the last character that is not white space; white space only becomes empty.
std::u16string& TrimRight(std::u16string& s);
// TrimLeft then TrimRight.
std::u16string& Trim(std::u16string& s);

} // namespace sv2::files
