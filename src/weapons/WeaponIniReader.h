#pragma once

// Weapon records from INI text: one section of an open document, a whole list file, or a mod's
// per-weapon folder. Every record read has had its type's derived step and the common derived
// step run, so its derived fields match the keys it was read from.

#include "weapons/WeaponList.h"
#include "weapons/WeaponRecord.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sv2::ini {
class IniFile;
}

namespace sv2::weapons {

// Reads the weapon of section "WeaponData" (when number <= 1 and the document has it) or
// "WeaponData%03d" of number. None when the section has no "WeaponDataType" key or its code is
// outside 0..7. Missing keys take their defaults; malformed numbers read as 0.
std::unique_ptr<WeaponRecord> ReadWeapon(ini::IniFile& doc, int number);

// What reading INI documents had to leave out, gathered from every document a read opened:
// warnings are IniFile::Warnings (includes missing, refused, looping or nested too deeply, and
// files refused), and unreadFiles the files among them that exist but could not be read, named as
// IniFile::UnreadFiles names them (relative to the folder of the read).
struct IniReadNotes {
    std::vector<std::u16string> warnings;
    std::vector<std::u16string> unreadFiles;
    // A weapon folder's data file that its main file names but that is not there at all (or, when
    // the main file names none, "ObjectDataFile" itself): the one reason a folder with a main file
    // gives no weapon that the other notes do not tell.
    std::u16string missingDataFile;
};

// Appends every weapon of the list file at path (an internal path) to list, in section order;
// sections that give no weapon are skipped and the list is not emptied first. 1 when the list
// holds at least one record afterwards. warnings, when given, receives what the INI document had
// to leave out (includes missing, refused or looping; see IniFile::Warnings).
int ReadWeaponList(WeaponList& list, std::u16string_view path,
                   std::vector<std::u16string>* warnings = nullptr);

// Reads the weapon kept in a mod's weapon folder: folder is the weapon folder's path (an absolute
// internal path; relative names of its files and includes are taken in it) and name the folder's
// name. The main file is the name with its extension changed to INI ("Mk.82" -> "Mk.INI"), and
// must be on disk; its "ObjectDataFile" in section "WeaponData" names the data file (disk or
// mounted catalog). The record's TypeName becomes the folder's name (cut to 63 units). None when
// the main file is missing or the data file does not load or holds no weapon. notes, when given,
// receives what the main file and the data file had to leave out. Touches no current directory, so
// folders may be read on several threads at once.
std::unique_ptr<WeaponRecord> ReadWeaponFolder(std::u16string_view folder, std::u16string_view name,
                                               IniReadNotes* notes = nullptr);

// Whether ReadWeaponFolder gives a weapon, and its name, without reading the weapon's keys (for
// counting a mod's weapons): a record of the weapon's type with only its TypeName set, as
// ReadWeaponFolder sets it, where ReadWeaponFolder gives a record; none where it gives none. It
// reads the same files.
std::unique_ptr<WeaponRecord> PeekWeaponFolder(std::u16string_view folder, std::u16string_view name);

} // namespace sv2::weapons
