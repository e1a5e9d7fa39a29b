// Arbitrary bytes as a weapon list INI file: ReadWeaponList must never crash, hang or read out of
// bounds, and every record it yields must survive being written and read again.

#include "ini/IniFile.h"
#include "platform/HostPaths.h"
#include "weapons/WeaponIniReader.h"
#include "weapons/WeaponIniWriter.h"
#include "weapons/WeaponList.h"
#include "weapons/WeaponTables.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using sv2::weapons::WeaponRecord;

// One input file per fuzzing process, rewritten for every input.
const std::filesystem::path& InputFile() {
    static const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                              ("sv2-fuzz-weapon-list-" + std::to_string(getpid()) + ".ini");
    return path;
}

void RemoveInputFile() {
    std::error_code ec;
    std::filesystem::remove(InputFile(), ec);
}

// Writes the record into the document's "WeaponData" section and reads it back.
std::unique_ptr<WeaponRecord> RoundTrip(sv2::ini::IniFile& doc, WeaponRecord& record) {
    if (!sv2::weapons::WriteWeaponSection(doc, u"WeaponData", record))
        std::abort();
    auto read = sv2::weapons::ReadWeapon(doc, 1);
    if (!read)
        std::abort();
    doc.DeleteSection(u"WeaponData");
    return read;
}

// Byte equality, except for rack attachment angles: they pass through degrees with six decimals
// each time and may move by a rounding step.
bool SameAfterRoundTrip(WeaponRecord& a, WeaponRecord& b) {
    if (a.Type() == sv2::weapons::kTypeRack) {
        std::memset(a.rack.AttachmentAngle, 0, sizeof a.rack.AttachmentAngle);
        std::memset(b.rack.AttachmentAngle, 0, sizeof b.rack.AttachmentAngle);
    }
    return sv2::weapons::RecordsEqual(a, b) == 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = (std::atexit(RemoveInputFile), true);
    (void)registered;
    {
        std::ofstream out(InputFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    static const std::u16string internal = sv2::platform::ToInternalPath(InputFile().string());

    sv2::weapons::WeaponList list;
    sv2::weapons::ReadWeaponList(list, internal);

    // Whatever the input, a record read from it can be written and read again, and from then on
    // writing and reading changes nothing: a second round trip gives the same bytes as the first.
    sv2::ini::IniFile doc;
    doc.Open(u"fuzz.ini", 0, 1);
    int index = 0;
    for (WeaponRecord* r = list.Seek(0); r != nullptr; r = list.Seek(++index)) {
        auto once = RoundTrip(doc, *r);
        auto twice = RoundTrip(doc, *once);
        if (!SameAfterRoundTrip(*once, *twice))
            std::abort();
    }
    doc.Close();
    return 0;
}
