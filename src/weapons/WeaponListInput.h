#pragma once

// A weapon list from a file of either kind, for tools that take whatever the user names: the
// binary list file (WeaponData.dat) or an INI list file. The kind is told by content, not by name.

#include "weapons/WeaponList.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace sv2::weapons {

enum class ListInputKind { Binary, Ini };

// The kind of a list file from its first bytes. An INI file is text: UTF-16 with a byte order
// mark, or ANSI text, which never holds a zero byte. A binary list file starts with its int16
// count and int16 version 5, so its version bytes are 05 00 and a small count has a zero byte too.
ListInputKind SniffWeaponListKind(std::span<const std::uint8_t> head);

struct ListInputResult {
    bool ok = false;
    ListInputKind kind = ListInputKind::Ini;
    // What is wrong, as one clause that follows the file's name ("is empty").
    std::string error;
};

// Appends the weapons of the file at path (an internal path) to list. Fails when the file cannot
// be read, is empty, is a binary list file that is not valid (nothing is appended then), or is an
// INI file without any weapon section.
ListInputResult LoadWeaponListInput(std::u16string_view path, WeaponList& list);

} // namespace sv2::weapons
