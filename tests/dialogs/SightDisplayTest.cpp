// The sight display lists of the guided weapons and the store: entries and flag bits both ways.

#include "dialogs/SightDisplay.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using namespace sv2::dialogs;
namespace weapons = sv2::weapons;

// Runs both lists in both directions from one table. Entry 0 stands for no symbol and maps to no
// bit. The gimble list ends at entry 2, so the last gate row pairs entry 3 with gimble 0.
TEST(SightDisplayTest, EachEntryStoresItsBitAndShowsAgainFromIt) {
    struct Case {
        int gate;
        std::uint32_t gateBit;
        int gimble;
        std::uint32_t gimbleBit;
    };
    const Case cases[] = {
        {0, 0, 0, 0},
        {1, weapons::kEoGateCrosshair, 1, weapons::kEoGimbalPointingCross},
        {2, weapons::kEoGateFourCorners, 2, weapons::kEoGimbalNoseIndex},
        {3, weapons::kEoGateDoubleLines, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gate);
        EXPECT_EQ(TrackingGateBits(c.gate), c.gateBit);
        EXPECT_EQ(GimbleAngleBits(c.gimble), c.gimbleBit);
        // Both groups and an unrelated display bit are set together, so each lookup has to pick
        // out its own bits and ignore the rest.
        const std::uint32_t flags = c.gateBit | c.gimbleBit | weapons::kEoBypassTvFilter;
        EXPECT_EQ(TrackingGateEntry(flags), c.gate);
        EXPECT_EQ(GimbleAngleEntry(flags), c.gimble);
    }
}

// An index of -1 or one past the last entry, 4 for the gate and 3 for the gimble, gives 0. With
// two bits of a group set, the lower entry is shown.
TEST(SightDisplayTest, NoSelectionStoresNoBitAndTheFirstBitSetWins) {
    EXPECT_EQ(TrackingGateBits(-1), 0u);
    EXPECT_EQ(GimbleAngleBits(-1), 0u);
    EXPECT_EQ(TrackingGateBits(4), 0u);
    EXPECT_EQ(GimbleAngleBits(3), 0u);
    EXPECT_EQ(TrackingGateEntry(weapons::kEoGateFourCorners | weapons::kEoGateDoubleLines), 2);
    EXPECT_EQ(GimbleAngleEntry(weapons::kEoGimbalPointingCross | weapons::kEoGimbalNoseIndex), 1);
}

} // namespace
