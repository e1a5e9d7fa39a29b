#pragma once

// Weapon lists to disk: the binary list file, the INI list file, or both. The INI file holds one
// section per weapon, "WeaponData%03d" numbered from 1 in list order; each section has the common
// keys, "WeaponDataType" and the keys of the weapon's type, in a fixed order.

#include "platform/FileError.h"
#include "weapons/RecordLayouts.h"
#include "weapons/WeaponList.h"
#include "weapons/WeaponRecord.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace sv2::ini {
class IniFile;
}

namespace sv2::weapons {

// Modes of WriteWeaponList.
inline constexpr int kWriteBoth = 0;
inline constexpr int kWriteIniOnly = 1;
inline constexpr int kWriteBinaryOnly = 2;

// Writes list to the file(s) named by path with the extension changed to "dat" (binary list file)
// and/or "INI". The binary file is written first. Each file is replaced only once it is complete,
// so a failure leaves the old file as it was. 1 when every file the mode asks for was written
// completely, else 0 (also for an unknown mode). Walks the list with its cursor: at the end the
// list has no current node. Camera-type misc. stores keep the bit 0x10000000 the writer adds to
// their EODisplayFlags. error, when given, receives why the first file that failed was not
// written (empty when the list itself cannot be written, or for an unknown mode).
int WriteWeaponList(std::u16string_view path, WeaponList& list, int mode,
                    platform::FileError* error = nullptr);

// Writes the INI list file to exactly path (resolved as IniFile resolves names, but with no change
// of extension). The file is replaced only once complete; 1 on success, else 0 (error, when given,
// then says why). Walks the list with its cursor as WriteWeaponList does.
int WriteWeaponIniFile(std::u16string_view path, WeaponList& list, platform::FileError* error = nullptr);

// The bytes WriteWeaponIniFile would write for list; nullopt when the list cannot be written.
std::optional<std::vector<std::uint8_t>> WeaponIniFileBytes(WeaponList& list);

// Writes one weapon's keys into section of doc (creating it). False when a key did not fit the
// document's text pool; the keys written before it stay.
bool WriteWeaponSection(ini::IniFile& doc, std::u16string_view section, WeaponRecord& record);

// The "DragAreaMultiplier" a weapon is written with: DragArea / CrossSectionArea when it is
// retarded, else 1 (also 1 when it has no cross-section, where the quotient has no meaning). When
// the quotient's six decimals would not give DragArea back, the nearest six decimals that do.
float DragAreaMultiplier(const CommonPart& common);

// The bits of record's WeaponFlags its INI file has keys for.
std::uint32_t WrittenFlagBits(const WeaponRecord& record);

} // namespace sv2::weapons
