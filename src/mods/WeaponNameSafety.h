#pragma once

#include <string_view>

namespace sv2::mods {

// Why a weapon name cannot be used as the name of its folder in a mod.
enum class UnsafeNameReason {
    None,             // usable
    Empty,            // empty name
    DotName,          // "." or ".."
    Separator,        // contains "\", "/" or ":"
    ControlCharacter, // contains a character below U+0020 or U+007F
    TrailingDotOrBlank,
    ReservedDevice,  // CON, PRN, AUX, NUL, COM0-9, LPT0-9, also with an extension (NUL.txt)
    SaveBookkeeping, // the name of the staging folder or the journal of a save
};

// A weapon's `TypeName` comes from files anyone can share and becomes a folder and a file name in
// the mod. It is only used as a path when it is one plain folder name that means the same folder on
// every system the mod travels to; anything else could leave the weapons folder or open a device.
[[nodiscard]] UnsafeNameReason CheckWeaponFolderName(std::u16string_view name);

[[nodiscard]] inline bool IsSafeWeaponFolderName(std::u16string_view name) {
    return CheckWeaponFolderName(name) == UnsafeNameReason::None;
}

// A short English explanation for the user ("the name is a reserved device name").
[[nodiscard]] std::u16string_view DescribeUnsafeName(UnsafeNameReason reason);

} // namespace sv2::mods
