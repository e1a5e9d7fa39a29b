#pragma once

// The optical sight display as both its dialogs show it - the bomb's and missile's guidance, the
// store's sensor pod: a tracking gate list, a gimble angle list and a TV filter box, all three kept
// as bits of EODisplayFlags. Their texts and the mapping between list entries and bits live here
// once, so the two dialogs cannot come to show or store them differently.

#include "weapons/WeaponTables.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace sv2::dialogs {

inline constexpr std::u16string_view kTrackingGateLabel = u"Tracking Gate Display";
inline constexpr std::u16string_view kGimbleAngleLabel = u"Gimble Angle Display";
// As the dialogs have always spelled it.
inline constexpr std::u16string_view kBypassTvFilterLabel = u"Bypass TV Filer (Color)";

inline constexpr std::array<std::u16string_view, 4> kTrackingGateTexts = {u"None", u"Crosshair",
                                                                          u"Four Corners", u"Double Lines"};
inline constexpr std::array<std::u16string_view, 3> kGimbleAngleTexts = {u"None", u"Pointing Cross",
                                                                         u"Nose Index Marker"};

// Entry i of each list stands for bit i of these ("None": no bit).
inline constexpr std::array<std::uint32_t, 4> kTrackingGateBits = {
    0, weapons::kEoGateCrosshair, weapons::kEoGateFourCorners, weapons::kEoGateDoubleLines};
inline constexpr std::array<std::uint32_t, 3> kGimbleAngleBits = {0, weapons::kEoGimbalPointingCross,
                                                                  weapons::kEoGimbalNoseIndex};

static_assert(kTrackingGateBits.size() == kTrackingGateTexts.size() &&
              kGimbleAngleBits.size() == kGimbleAngleTexts.size());

namespace detail {
template <std::size_t N>
constexpr int EntryOf(const std::array<std::uint32_t, N>& bits, std::uint32_t flags) {
    for (std::size_t i = 1; i < N; ++i) {
        if ((flags & bits[i]) != 0)
            return static_cast<int>(i);
    }
    return 0;
}
template <std::size_t N> constexpr std::uint32_t BitsOf(const std::array<std::uint32_t, N>& bits, int entry) {
    return entry >= 0 && static_cast<std::size_t>(entry) < N ? bits[static_cast<std::size_t>(entry)] : 0;
}
} // namespace detail

// The entry a list shows for the flags: the first of its bits that is set, in list order; "None"
// (0) when none is.
constexpr int TrackingGateEntry(std::uint32_t flags) {
    return detail::EntryOf(kTrackingGateBits, flags);
}
constexpr int GimbleAngleEntry(std::uint32_t flags) {
    return detail::EntryOf(kGimbleAngleBits, flags);
}
// The bit an entry stores; none for "None" and for no selection (-1).
constexpr std::uint32_t TrackingGateBits(int entry) {
    return detail::BitsOf(kTrackingGateBits, entry);
}
constexpr std::uint32_t GimbleAngleBits(int entry) {
    return detail::BitsOf(kGimbleAngleBits, entry);
}

} // namespace sv2::dialogs
