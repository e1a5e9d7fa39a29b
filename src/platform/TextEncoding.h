#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sv2::platform {

// The ANSI code page of the program is Windows-1252. The bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D
// have no character there; like Windows, they map to the C1 control of the same value (U+0081 ...)
// so that every byte survives a round trip.

// One Windows-1252 byte as UTF-16.
char16_t AnsiByteToUtf16(std::uint8_t byte);
// One UTF-16 code unit as a Windows-1252 byte; '?' when the code page has no such character.
std::uint8_t Utf16ToAnsiByte(char16_t c);
// Windows-1252 text (no terminator handling: every byte converts, including 0).
std::u16string AnsiToUtf16(std::string_view bytes);
// UTF-16 text as Windows-1252; unmappable code units (and each half of a surrogate pair) become '?'.
std::string Utf16ToAnsi(std::u16string_view text);

// UTF-8 <-> UTF-16 for host file names, the command line and other Qt-free code.
// Malformed UTF-8 (bad sequences, overlong forms, encoded surrogates) becomes U+FFFD per bad
// sequence; an unpaired surrogate in UTF-16 becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
// Utf16ToUtf8 appended to out.
void AppendUtf8(std::string& out, std::u16string_view text);

} // namespace sv2::platform
