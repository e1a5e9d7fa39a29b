#include "weapons/WeaponIniKeys.h"

#include <cstdint>
#include <limits>
#include <string_view>

namespace sv2::weapons {

namespace {

// prefix, number as "%0<width>d" would print it, suffix. Written by hand because it runs for every
// section and rocket of a large list, where a general printf costs more than the look-ups it serves.
std::u16string Numbered(std::u16string_view prefix, int number, int width, std::u16string_view suffix) {
    char16_t digits[12];
    int n = 0;
    // Magnitude as unsigned, so that the most negative int has one too.
    std::uint32_t magnitude =
        number < 0 ? 0u - static_cast<std::uint32_t>(number) : static_cast<std::uint32_t>(number);
    do {
        digits[n++] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    std::u16string text;
    text.reserve(prefix.size() + 12 + suffix.size());
    text += prefix;
    if (number < 0)
        text += u'-';
    // printf's width counts the sign.
    for (int pad = width - n - (number < 0 ? 1 : 0); pad > 0; --pad)
        text += u'0';
    while (n > 0)
        text += digits[--n];
    text += suffix;
    return text;
}

} // namespace

std::u16string NumberedSectionName(int number) {
    return Numbered(u"WeaponData", number, 3, {});
}

std::u16string RocketPositionKey(int number) {
    return Numbered(u"Rocket", number, 2, u"Position");
}

std::u16string AttachmentPositionKey(int number) {
    return Numbered(u"Attachment", number, 2, u"Position");
}

std::u16string AttachmentAngleKey(int number) {
    return Numbered(u"Attachment", number, 2, u"Angle");
}

StoreIniCode StoreCodeToIni(std::int32_t recordCode) {
    constexpr std::int32_t kDualModeJammer = 2;
    if (recordCode == kDualModeJammer)
        return {1, true};
    return {recordCode > kDualModeJammer ? recordCode - 1 : recordCode, false};
}

std::int32_t StoreCodeFromIni(std::int32_t iniStoreType, std::int32_t dualMode) {
    if (iniStoreType > 1) // codes beyond the table keep their distance; the largest cannot grow
        return iniStoreType < std::numeric_limits<std::int32_t>::max() ? iniStoreType + 1 : iniStoreType;
    if ((iniStoreType == 0 || iniStoreType == 1) && dualMode == 1)
        return 2;
    return iniStoreType;
}

std::span<const FlagKey> FlagKeysRead(std::int32_t type) {
    switch (type) {
    case kTypeBomb:
        return kBombFlagKeys;
    case kTypeMissile:
    case kTypeCruiseMissile:
        return kMissileFlagKeys;
    case kTypeRocketPod:
        return kRocketPodFlagKeys;
    case kTypeFuelTank:
        return kFuelTankFlagKeys;
    case kTypeRack:
        return kRackFlagKeys;
    default:
        return {};
    }
}

} // namespace sv2::weapons
