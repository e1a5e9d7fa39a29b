#pragma once

// A weapon list from a file of either kind, for tools that take whatever the user names: the
// binary list file (WeaponData.dat) or an INI list file. The kind is told by content, not by name.

#include "weapons/WeaponList.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sv2::weapons {

enum class ListInputKind { Binary, Ini };

// The kind of a list file from its first bytes. An INI file is text: UTF-16 with a byte order
// mark, or ANSI text, which never holds a zero byte. A binary list file starts with its int16
// count and int16 version 5, so its version bytes are 05 00 and a small count has a zero byte too.
ListInputKind SniffWeaponListKind(std::span<const std::uint8_t> head);

// The name of the text encoding that the first bytes show when it is one the INI reader does not
// read as such ("UTF-16 big-endian text", "UTF-8 text with a byte order mark", ...); empty for UTF-16
// little-endian with its byte order mark, for ANSI text and for anything that is not text.
std::string ForeignTextEncoding(std::span<const std::uint8_t> head);
// The clause for a file in such an encoding: "is UTF-16 big-endian text, which is not supported
// (...)".
std::string UnsupportedEncoding(std::string_view encoding);

struct ListInputResult {
    bool ok = false;
    ListInputKind kind = ListInputKind::Ini;
    // What is wrong, as one clause that follows the file's name ("is empty").
    std::string error;
    // What the caller should hear about although the weapons were read: bytes after the records
    // a list file's header counts, includes of an INI file that were left out.
    std::vector<std::string> warnings;
};

// Appends the weapons of the file at path (an internal path) to list. Fails when the file cannot
// be read (only regular files are), is empty, is a binary list file that is not valid (nothing
// is appended then), is text in an encoding the INI reader cannot read, or is an INI file without
// any weapon section.
ListInputResult LoadWeaponListInput(std::u16string_view path, WeaponList& list);

} // namespace sv2::weapons
