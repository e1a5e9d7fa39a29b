#include "Commands.h"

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

enum class Output { Binary, Ini, Both };

int Fail(const std::string& file, const std::string& what) {
    std::fprintf(stderr, "sv2-weapons convert: %s: %s\n", file.c_str(), what.c_str());
    return 1;
}

int Usage(const char* what) {
    std::fprintf(stderr, "sv2-weapons convert: %s\n%s", what, kUsage);
    return 2;
}

} // namespace

int RunConvert(const Arguments& args) {
    std::vector<std::string> paths;
    bool both = false;
    for (const std::string& a : args) {
        if (a == "--both")
            both = true;
        else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a.size() > 1 && a[0] == '-')
            return Usage(("unknown option " + a).c_str());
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
    if (!input.ok)
        return Fail(inHost, input.error);

    int written = 0;
    switch (output) {
    case Output::Binary:
        written = weapons::WriteWeaponListFile(out, list);
        break;
    case Output::Ini:
        written = weapons::WriteWeaponIniFile(out, list);
        break;
    case Output::Both:
        written = weapons::WriteWeaponList(out, list, weapons::kWriteBoth);
        break;
    }
    if (written == 0)
        return Fail(outHost, list.Count() > weapons::kMaxWeaponListCount && output != Output::Ini
                                 ? "cannot be written: a list file holds at most 32767 weapons"
                                 : "cannot be written (the old file, if any, is unchanged)");
    std::printf("%d weapon%s written\n", list.Count(), list.Count() == 1 ? "" : "s");
    return 0;
}

} // namespace sv2::cli
