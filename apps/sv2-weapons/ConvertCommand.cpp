/*
 * Converts a weapon list between the binary list file and the list INI file. RunConvert sorts the
 * words, settles the output kind, loads the input into a WeaponList and calls WriteOne for each
 * file to be written. Paths exist in two forms: the internal one is used for file access, the host
 * one for messages, so that users see the names they typed. Exit code 2 stands for a mistake on
 * the command line, 1 for a file that could not be read or written.
 */
#include "Commands.h"
#include "Options.h"

#include "files/PathUtils.h"
#include "platform/HostPaths.h"
#include "weapons/WeaponIniWriter.h"
#include "weapons/WeaponList.h"
#include "weapons/WeaponListFile.h"
#include "weapons/WeaponListInput.h"

#include <cstdio>
#include <string>

namespace sv2::cli {
namespace {

constexpr const char* kUsage = "usage: sv2-weapons convert IN OUT [--both]\n"
                               "  IN   a weapon list file (WeaponData.dat) or a weapon list INI file\n"
                               "  OUT  ending in .dat writes a list file, in .ini a list INI file;\n"
                               "       with --both, OUT with its extension changed to .dat and to .INI\n";

// WriteOne is given Binary or Ini; Both is split into two calls in RunConvert, and WriteOne would
// treat it as Ini.
enum class Output { Binary, Ini, Both };

// what is a clause that follows the file's name ("is empty", "is read-only").
int Fail(const std::string& file, const std::string& what) {
    std::fprintf(stderr, "sv2-weapons convert: %s %s\n", file.c_str(), what.c_str());
    return 1;
}

// A host path with its extension replaced, as the file the user will find (the tool writes the
// same names through the internal path).
std::string WithExtension(const std::string& host, const char* extension) {
    // A dot counts as the start of an extension just when it comes after the last slash.
    // "out/w.dat" becomes "out/w.INI", but in "a.b/list" the dot belongs to the folder, so the
    // result is "a.b/list.dat".
    const std::size_t slash = host.find_last_of('/');
    const std::size_t dot = host.find_last_of('.');
    const std::size_t stem =
        dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : host.size();
    return host.substr(0, stem) + "." + extension;
}

// Writes one output file; reports why it could not be written. True when it was.
bool WriteOne(Output kind, std::u16string_view path, const std::string& host, weapons::WeaponList& list) {
    platform::FileError why;
    const bool written = kind == Output::Binary ? weapons::WriteWeaponListFile(path, list, &why) != 0
                                                : weapons::WriteWeaponIniFile(path, list, &why) != 0;
    if (written)
        return true;
    // These tests run after a failed write, to explain it, from the most specific reason to the
    // least. The count limit applies to list files alone, so a list too long for .dat is not
    // reported this way for an INI file. The last branch covers a failure that left no reason in
    // why.
    if (kind == Output::Binary && list.Count() > weapons::kMaxWeaponListCount)
        Fail(host, "cannot be written: a list file holds at most 32767 weapons");
    else if (why.kind == platform::FileError::Kind::ReadOnly)
        Fail(host, "is read-only; it was left as it was");
    else if (why)
        Fail(host, platform::DescribeFileError(why) + " (the old file, if any, is unchanged)");
    else
        Fail(host, "cannot be written (the old file, if any, is unchanged)");
    return false;
}

int Usage(const char* what) {
    std::fprintf(stderr, "sv2-weapons convert: %s\n%s", what, kUsage);
    return 2;
}

} // namespace

int RunConvert(const Arguments& args) {
    std::vector<std::string> paths;
    bool both = false;
    // Words are handled from left to right, so an unknown option before --help is reported and the
    // help is not shown.
    for (const std::string& a : args) {
        if (a == "--both")
            both = true;
        else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (IsOption(a))
            return Usage(("unknown option '" + a + "'").c_str());
        else
            paths.push_back(a);
    }
    if (paths.size() != 2)
        return Usage("expects an input and an output file");
    const std::string& inHost = paths[0];
    const std::string& outHost = paths[1];

    const std::u16string in = platform::ToInternalPath(inHost);
    const std::u16string out = platform::ToInternalPath(outHost);
    Output output = Output::Both;
    // Decided before the input is read, so a wrong OUT name is refused without loading anything.
    // With --both the extension of OUT is not tested.
    if (!both) {
        if (files::HasExtension(out, u"dat"))
            output = Output::Binary;
        else if (files::HasExtension(out, u"ini"))
            output = Output::Ini;
        else
            return Usage("OUT must end in .dat or .ini (or give --both)");
    }

    weapons::WeaponList list;
    const weapons::ListInputResult input = weapons::LoadWeaponListInput(in, list);
    for (const std::string& warning : input.warnings)
        std::fprintf(stderr, "sv2-weapons convert: %s: warning: %s\n", inHost.c_str(), warning.c_str());
    if (!input.ok)
        return Fail(inHost, input.error);

    bool written = false;
    switch (output) {
    case Output::Binary:
        written = WriteOne(Output::Binary, out, outHost, list);
        break;
    case Output::Ini:
        written = WriteOne(Output::Ini, out, outHost, list);
        break;
    case Output::Both: {
        // The list file first, then the INI file, each named by the extension it gets; a failure
        // of one does not keep the other from being written.
        std::u16string datName;
        std::u16string iniName;
        // Both names are made before the first write; if either is too long, neither file is
        // written.
        if (files::ChangeExtension(out, u"dat", datName) == 0 ||
            files::ChangeExtension(out, u"INI", iniName) == 0)
            return Fail(outHost, "is too long a name to write");
        // Two separate results on purpose: joining the calls with && would skip the INI file
        // whenever the list file failed.
        const bool dat = WriteOne(Output::Binary, datName, WithExtension(outHost, "dat"), list);
        const bool ini = WriteOne(Output::Ini, iniName, WithExtension(outHost, "INI"), list);
        written = dat && ini;
        break;
    }
    }
    // With --both, one failed file is enough to get here. The other may have been written, but the
    // count line is left out.
    if (!written)
        return 1;
    std::printf("%d weapon%s written\n", list.Count(), list.Count() == 1 ? "" : "s");
    return 0;
}

} // namespace sv2::cli
