#pragma once

// The "AttachmentType" nation list and the "WeaponsRackType" text of weapon INI files.

#include <cstdint>
#include <string>
#include <string_view>

namespace sv2::ini {
class IniFile;
}

namespace sv2::weapons {

// The nation bits of a comma-separated list: each piece, trimmed of white space, sets the bit of
// the nation word (or of the alias "RAF", "GERMANY", "USAS") it equals ignoring case. Pieces that
// match nothing, and empty pieces, are ignored; an empty text gives 0.
std::uint32_t ParseNationList(std::u16string_view text);

// The nation words of the set bits 0..18 in bit order joined by "," (higher bits ignored); empty
// when no bit is set and when every bit is set (-1, which the game reads as "any nation").
std::u16string FormatNationList(std::uint32_t bits);

// Writes the "AttachmentType" key of section; SetString's result (0 when the text did not fit).
int WriteNationList(ini::IniFile& doc, std::u16string_view section, std::uint32_t bits);

// The rack-type bit of a "WeaponsRackType" text: the written text or its long alias ("2BR" or
// "TWIN_BOMB" gives 1, ...), compared ignoring case; 0 for an empty or any other text.
std::uint32_t ParseRackType(std::u16string_view text);

// Writes the "WeaponsRackType" key of section with the text of bit. For a value that is not one
// rack-type bit no key is written and the result is 1; otherwise SetString's result.
int WriteRackType(ini::IniFile& doc, std::u16string_view section, std::uint32_t bit);

} // namespace sv2::weapons
