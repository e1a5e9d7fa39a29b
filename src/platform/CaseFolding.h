#pragma once

#include <string>
#include <string_view>

namespace sv2::platform {

// Case rules of the program, one table for everything.
//
// Names from the game and its mods (file and folder names, weapon names, INI section and key
// names) compare ignoring case. CompareNoCase / EqualsNoCase below are THE functions to use for
// every such comparison, so that a name that matches in one place matches in all others
// (folder resolution, listing order, catalog look-up, INI keys, weapon names).
//
// The mapping covers ASCII, Latin-1, Latin Extended-A, basic Greek and basic Cyrillic; every
// other code unit maps to itself. It does not depend on the process locale.

// Upper-case mapping of one code unit (identity when it has none).
char16_t ToUpperChar(char16_t c);
// Lower-case mapping of one code unit (identity when it has none).
char16_t ToLowerChar(char16_t c);
// True when c is a lower-case letter that has an upper-case mapping.
bool IsLowerChar(char16_t c);
// True when c is an upper-case letter that has a lower-case mapping.
bool IsUpperChar(char16_t c);
// White space: ASCII tab, line feed, vertical tab, form feed, carriage return and space, plus the
// other Unicode white-space characters of the Basic Multilingual Plane (U+0085, U+00A0, U+1680,
// U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000).
bool IsSpaceChar(char16_t c);

// Ordinal comparison ignoring case: both code units are upper-cased and compared as unsigned
// numbers; a string that is a prefix of the other sorts first. This is also the order NTFS keeps
// folder entries in. Result < 0, 0 or > 0.
int CompareNoCase(std::u16string_view a, std::u16string_view b);
// CompareNoCase(a, b) == 0.
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);

// The key a name is hashed and compared by, ignoring case: every unit upper-cased with ToUpperChar.
// Equal keys mean EqualsNoCase names, so maps keyed by it agree with every comparison above.
std::u16string FoldCaseKey(std::u16string_view name);
// The same into out, which has room for name.size() units.
void FoldCaseKeyInto(std::u16string_view name, char16_t* out);

} // namespace sv2::platform
