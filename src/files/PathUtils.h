#pragma once

#include "files/StringUtils.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace sv2::files {

// Windows-style path functions on internal paths.
//
// Rules shared by all of them:
//   - the separator is the backslash only; '/' is an ordinary character;
//   - a drive is recognised only by a colon somewhere in the path;
//   - the extension is what follows the last '.' within the last five units of the file name
//     (the part after the last backslash): NAME.JPEG -> JPEG, ARCHIVE.TAR.GZ -> GZ,
//     Mk.82 -> 82, V1.2 BACKUP -> none. Extensions therefore have at most four units.
//
// Length rule: out/n is the output and the size of the fixed buffer it stands for (default 260,
// terminator included). A path is never shortened: a result that would need more than n-1 units
// makes the function return 0 and leaves out EMPTY, so a caller cannot go on and write to a cut
// path. Every function builds its result before storing it, so out may be the same string as an
// input.

// Empty path: out empty, 0. Path with a backslash: out = the path cut at its last backslash, 1.
// Path without one: out = ".\", 0.
int GetFolderPart(std::u16string_view path, std::u16string& out, std::size_t n = kMaxPath);
// 1 when path is not empty and contains a backslash.
int HasFolderPart(std::u16string_view path);
// out = the part after the last backslash (the whole path when none). 0 only when it does not fit.
int GetFileName(std::u16string_view path, std::u16string& out, std::size_t n = kMaxPath);
// out = the extension without its dot and 1; out empty and 0 when there is no extension.
// A name ending in its dot ("README.") has an empty extension: out empty, 1.
int GetExtension(std::u16string_view path, std::u16string& out, std::size_t n = kMaxPath);
// 1 when path has an extension equal to ext ignoring case ("INI" and "ini"; ext without dot).
int HasExtension(std::u16string_view path, std::u16string_view ext);
// out = path without its extension and dot. 0 only when it does not fit.
int StripExtension(std::u16string_view path, std::u16string& out, std::size_t n = kMaxPath);
// out = the file name without its extension. 0 only when it does not fit.
int GetFileTitle(std::u16string_view path, std::u16string& out, std::size_t n = kMaxPath);
// out = path without its extension; then, when ext is not empty, AppendExtension(n, out, ext).
// ChangeExtension(WEAPONDATA.INI, DAT) = WEAPONDATA.DAT; with no ext: WEAPONDATA.
int ChangeExtension(std::u16string_view path, std::u16string_view ext, std::u16string& out,
                    std::size_t n = kMaxPath);
// Appends ext to path; a "." goes first unless the file name of ext has a dot within its last five
// units, so INI and .INI both give X.INI. On overflow path becomes empty and the result is 0.
int AppendExtension(std::size_t n, std::u16string& path, std::u16string_view ext);
// Appends a backslash unless path is empty, already ends in one or name begins with one, then
// name (the rule of JoinPath). On overflow path becomes empty and the result is 0.
int AppendPathComponent(std::u16string& path, std::size_t n, std::u16string_view name);
// out = folder; when name is not empty a backslash is added unless out is empty, out ends in one
// or name begins with one; then name. JoinPath(B.INI, C:\A\) = JoinPath(\B.INI, C:\A) = C:\A\B.INI.
int JoinPath(std::u16string_view name, std::u16string_view folder, std::u16string& out,
             std::size_t n = kMaxPath);
// The file name preceded by its levels nearest folder names: (A\B\C\D.TXT, 1) = C\D.TXT,
// (A\B\C\D.TXT, 2) = B\C\D.TXT, levels 0 (or less) = D.TXT; the whole path when it has fewer
// folders. 0 only when it does not fit.
int GetNameWithParents(std::u16string_view path, std::u16string& out, std::size_t n, int levels);

// Resolves relative against base:
//   1. empty relative: out empty (result 0);
//   2. out = base, or ".\" when base is empty; the base counts as the current folder when it is
//      empty or equals ".\" (ignoring case);
//   3. relative without a backslash: AppendPathComponent(out, relative);
//   4. base is the current folder, or relative has a colon: out = relative;
//   5. else leading components of relative are walked: ".." drops the last folder of out (it
//      never climbs above a drive root "X:"), "." is skipped, an empty component (leading or
//      doubled backslash) empties out and appends the rest; the first other component and all
//      after it are appended with AppendPathComponent. Only leading "." and ".." are resolved:
//      (C:\X, A\..\B) = C:\X\A\..\B.
// (C:\GAME\MODS, ..\DATA\X.INI) = C:\GAME\DATA\X.INI; (C:\GAME, D:\X.INI) = D:\X.INI;
// (empty, A\B) = A\B. Result 1, or 0 (out empty) for an empty relative or a result too long.
int ResolvePath(std::u16string_view base, std::u16string_view relative, std::u16string& out,
                std::size_t n = kMaxPath);
// ResolvePath with the current directory as base (0 when the current directory has more than 259
// units).
int ResolveFromCurrentFolder(std::u16string_view relative, std::u16string& out, std::size_t n = kMaxPath);
// Empty relative: out empty, 0. Else ResolvePath, then, when ext is not empty and the result has no
// extension, AppendExtension.
int ResolvePathWithExtension(std::u16string_view base, std::u16string_view relative, std::u16string_view ext,
                             std::u16string& out, std::size_t n = kMaxPath);

} // namespace sv2::files
