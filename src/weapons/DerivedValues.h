#pragma once

// The fields a record derives from its other fields. Each type's step runs after a record is read
// from INI text and after every edit; a record read from the binary list file keeps its stored
// values and only gets its WeaponValue. All arithmetic is single precision, in the order written,
// so the results match the simulator's own bit for bit.

#include <cstdint>

namespace sv2::weapons {

union WeaponRecord;

// Areas, stability and damping, and the WeaponValue the list file's reader would compute (every
// type's step ends with it).
void DeriveCommon(WeaponRecord& record);

// One step per type; each sets WeaponDataType to its type.
void DeriveBomb(WeaponRecord& record);
void DeriveMissile(WeaponRecord& record);
void DeriveCruiseMissile(WeaponRecord& record);
void DeriveRocketPod(WeaponRecord& record);
void DeriveGunPod(WeaponRecord& record);
void DeriveStore(WeaponRecord& record);
void DeriveFuelTank(WeaponRecord& record);
void DeriveRack(WeaponRecord& record);

// The step of the record's WeaponDataType; nothing for an invalid code.
void DeriveValues(WeaponRecord& record);

// BlastFactor of a bomb, missile or cruise missile from its guided block.
float ComputeBlastFactor(const WeaponRecord& record);

// The value of a weapon as computed when it is read from the binary list file: bombs, missiles
// and cruise missiles by their warhead and guidance; 0 for every other type.
float ComputeWeaponValue(const WeaponRecord& record);

} // namespace sv2::weapons
