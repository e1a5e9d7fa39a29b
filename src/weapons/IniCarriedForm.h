#pragma once

#include "weapons/WeaponRecord.h"

namespace sv2::weapons {

// What a weapon INI file cannot carry, in one place. A weapon saved into a mod comes back from its
// INI file with these parts as the reader makes them, whatever the record held before:
// - the OptionalPart flag (rocket pods, gun pods and fuel tanks keep it only in the binary record);
// - a bomb's and a cruise missile's MinFreq and MaxFreq (never written; read as 1 and 20);
// - a missile's sustainer values without the sustainer capability (its position is the booster's);
// - rocket positions and rack attachments beyond the count (which is read clamped to the slots);
// - a rack's attachment angles past what their degrees, held as floats and written with six
//   decimals, give back;
// - the export years and availability of a weapon that is not exported;
// - a gun pod's shell ejection without EjectShells, the right-hand model of a symmetrical tank or
//   rack;
// - a store's SeekerNodeHandle (-1 after every load) and the camera bit the writer adds to a
//   camera store's EODisplayFlags.
// Rewrites those parts of record to what a save and a load give back, so that two records that
// would save to the same file compare equal. Every other byte stays as it is.
void ToIniCarriedForm(WeaponRecord& record);

} // namespace sv2::weapons
