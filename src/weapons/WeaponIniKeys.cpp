#include "weapons/WeaponIniKeys.h"

#include "ini/IniText.h"

#include <limits>

namespace sv2::weapons {

std::u16string NumberedSectionName(int number) {
    return ini::FormatNumbered(u"WeaponData%03d", number);
}

std::u16string RocketPositionKey(int number) {
    return ini::FormatNumbered(u"Rocket%02dPosition", number);
}

std::u16string AttachmentPositionKey(int number) {
    return ini::FormatNumbered(u"Attachment%02dPosition", number);
}

std::u16string AttachmentAngleKey(int number) {
    return ini::FormatNumbered(u"Attachment%02dAngle", number);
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

} // namespace sv2::weapons
