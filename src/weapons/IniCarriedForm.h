#pragma once

#include "weapons/RecordFields.h"
#include "weapons/WeaponRecord.h"

namespace sv2::weapons {

// What a weapon INI file cannot carry, in one place. A weapon saved into a mod comes back from its
// INI file with these parts as the reader makes them, whatever the record held before:
// - the flag bits a type neither writes nor derives (IniCarriedFlagBits names the others): the
//   OptionalPart flag of every type (rocket pods, gun pods and fuel tanks keep it only in the
//   binary record), a cruise missile's RailLaunched and Retarded, a store's every flag, a pod's,
//   tank's or rack's Retarded and stabilization; with them the drag, stability, damping and
//   value they steered (the bits the derived step sets or clears are as it leaves them);
// - a retarded weapon's DragArea past what the written multiplier's six decimals give times the
//   cross-section, and a retarded missile's multiplier (none is written; read as 8);
// - a bomb's and a cruise missile's MinFreq and MaxFreq (never written; read as 1 and 20);
// - a missile's sustainer values without the sustainer capability (its position is the booster's);
// - rocket positions and rack attachments beyond the count (which is read clamped to the slots);
// - a rack's attachment angles past what their degrees, held as floats and written with six
//   decimals, give back;
// - the export years and availability of a weapon that is not exported;
// - a gun pod's shell ejection without EjectShells, the right-hand model of a symmetrical tank or
//   rack;
// - a store's values of the other kinds of store (a jammer's, a dispenser's, a camera's, a seeker's,
//   a search view's), its SeekerNodeHandle (-1 after every load), the jammer flags no key names
//   and the camera bit the writer adds to a camera store's EODisplayFlags;
// - the time and delay of no release animation, and an effect class on a type that writes none;
// - a cruise missile's counter-countermeasure, noise rejection and EODisplayFlags;
// - the units after a text's terminator and the reserved bytes.
// Rewrites those parts of record to what a save and a load give back. Every other byte stays as
// it is.
void ToIniCarriedForm(WeaponRecord& record);

// The bits of record's WeaponFlags a save and a load keep or derive: those its file has keys for
// (WrittenFlagBits) and those its derived step sets or clears. The others come back clear.
std::uint32_t IniCarriedFlagBits(const WeaponRecord& record);

// True when a field of the two records (of one type) goes into an INI file as the same text:
// equal bytes, or floats that differ only past the six decimals the file keeps. Used with records
// in their carried form, so that records that save to the same file are the same weapon.
bool FieldSameAsWritten(const WeaponRecord& a, const WeaponRecord& b, const FieldDescriptor& field);

} // namespace sv2::weapons
