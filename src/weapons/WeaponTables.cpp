/*
 * Looks up fixed texts and rack entries for the values in a weapon record. Type, warhead and
 * guidance codes are direct indexes, range-checked by CodeText; station classes, nations and racks
 * are one-bit masks that SingleBitIndex turns into an index. A value without an entry gives an
 * empty text or null, which StationClassColumnText shows as a space.
 */
#include "weapons/WeaponTables.h"

#include "weapons/WeaponRecord.h"

#include <bit>

namespace sv2::weapons {

namespace {

constexpr std::array<std::u16string_view, kTypeCount> kTypeTexts = {
    u"Bomb",        u"Missile",   u"Rocket Pod",   u"Gun Pod",
    u"Misc. Store", u"Fuel Tank", u"Weapons Rack", u"Cruise Missile"};

// Index of the one set bit of value when it is below the table's length; -1 otherwise.
int SingleBitIndex(std::uint32_t value, std::size_t tableLength) {
    // Zero and combined masks such as 0x3 stop here, so a value naming two classes gets no text.
    if (!std::has_single_bit(value))
        return -1;
    const int index = std::countr_zero(value);
    // With the 25 station classes, 0x1000000 gives index 24, the last entry; 0x2000000 gives 25
    // and so -1.
    return static_cast<std::size_t>(index) < tableLength ? index : -1;
}

template <typename Table> std::u16string_view CodeText(const Table& table, std::int32_t code) {
    if (code < 0 || static_cast<std::size_t>(code) >= table.size())
        return {};
    return table[static_cast<std::size_t>(code)];
}

} // namespace

std::u16string_view WeaponTypeText(std::int32_t type) {
    return CodeText(kTypeTexts, type);
}

std::u16string_view StationClassText(std::uint32_t stationClass) {
    const int i = SingleBitIndex(stationClass, kStationClassTexts.size());
    return i < 0 ? std::u16string_view() : kStationClassTexts[static_cast<std::size_t>(i)];
}

std::u16string_view NationWord(std::uint32_t bit) {
    const int i = SingleBitIndex(bit, kNationWords.size());
    return i < 0 ? std::u16string_view() : kNationWords[static_cast<std::size_t>(i)];
}

const RackType* FindRackType(std::uint32_t bit) {
    const int i = SingleBitIndex(bit, kRackTypes.size());
    return i < 0 ? nullptr : &kRackTypes[static_cast<std::size_t>(i)];
}

std::u16string_view RackTypeText(std::uint32_t bit) {
    const RackType* rack = FindRackType(bit);
    return rack ? rack->iniText : std::u16string_view();
}

std::u16string_view WarheadText(std::int32_t code) {
    return CodeText(kWarheadTexts, code);
}

std::u16string_view GuidanceText(std::int32_t code) {
    return CodeText(kGuidanceTexts, code);
}

std::u16string_view StationClassColumnText(const WeaponRecord& record) {
    const CommonPart& c = record.common;
    std::u16string_view text;
    if (c.WeaponDataType == kTypeMissile && (c.WeaponFlags & kFlagRocketPod) != 0)
        return u"[RP]";
    // A rack keeps its rack type in the same field, so the value 8 reads as TER for a rack but AWD
    // for other types.
    if (c.WeaponDataType == kTypeRack)
        text = RackTypeText(c.StationClass);
    else
        text = StationClassText(c.StationClass);
    return text.empty() ? u" " : text;
}

} // namespace sv2::weapons
