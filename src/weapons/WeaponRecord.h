#pragma once

#include "weapons/RecordLayouts.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace sv2::weapons {

// One weapon, viewed through whichever layout its type code selects. The storage always has room
// for the largest type, so reading any type's fields from any record stays inside the record
// (a misread type yields zeros, never bytes of another allocation). Only the first
// RecordSize(common.WeaponDataType) bytes are the record proper: they are what the list file holds
// and what copy and compare look at. Every layout begins with the common part, so `common` is
// valid whatever the type.
//
//   record.common.Mass                      every type
//   record.bomb.guided.WarheadType          bomb; Guided() for any of bomb, missile, cruise missile
//   record.missile.motor.Duration           missile; Motor() for missile or cruise missile
//   record.cruiseMissile.cruise.IsDecoy     cruise missile
//   record.rocketPod.NumRockets, record.gunPod..., record.store..., record.fuelTank..., record.rack...
union WeaponRecord {
    // Zero-filled, as every record starts.
    WeaponRecord() : bytes{} {}
    // Storage left as it is, for a reader that writes every byte itself (copying a stored record
    // and zero-filling the rest), so that the bytes are not written twice.
    struct Unfilled {};
    explicit WeaponRecord(Unfilled) {}

    std::uint8_t bytes[kMaxRecordSize];
    CommonPart common;
    BombRecord bomb;
    MissileRecord missile;
    RocketPodRecord rocketPod;
    GunPodRecord gunPod;
    StoreRecord store;
    FuelTankRecord fuelTank;
    RackRecord rack;
    CruiseMissileRecord cruiseMissile;

    // The guided block of a bomb, missile or cruise missile (all three place it at byte 896).
    GuidedPart& Guided() { return cruiseMissile.guided; }
    const GuidedPart& Guided() const { return cruiseMissile.guided; }
    // The motor block of a missile or cruise missile (both place it at byte 1000).
    MotorPart& Motor() { return cruiseMissile.motor; }
    const MotorPart& Motor() const { return cruiseMissile.motor; }

    std::int32_t Type() const { return common.WeaponDataType; }
};

static_assert(sizeof(WeaponRecord) == kMaxRecordSize);
static_assert(std::is_trivially_copyable_v<WeaponRecord>);
static_assert(offsetof(WeaponRecord, common) == 0 && offsetof(WeaponRecord, rack) == 0);

// Record size in bytes of a type code; 0 for a code outside 0..7.
std::size_t RecordSize(std::int32_t type);

// A zero-filled record of the type with its WeaponDataType set; none for a code outside 0..7.
std::unique_ptr<WeaponRecord> NewRecord(std::int32_t type);

// A new record holding a byte-for-byte copy of the source's type-size bytes (text units after
// terminators and run-time slots included); none for a code outside 0..7.
std::unique_ptr<WeaponRecord> CopyRecord(const WeaponRecord& source);

// 1 when both have the same WeaponDataType and every byte of that type's size is equal; a code
// outside 0..7 compares as size 0, so two records of the same invalid code are equal.
int RecordsEqual(const WeaponRecord& a, const WeaponRecord& b);

// ---- text fields ----

// The string held in a fixed text field: up to its terminator, or the whole field when a damaged
// record has none.
template <std::size_t N> std::u16string_view FieldText(const char16_t (&field)[N]) {
    std::size_t n = 0;
    while (n < N && field[n] != u'\0')
        ++n;
    return {field, n};
}

// Stores text into a fixed field, cut to N - 1 units and always terminated. Units after the
// terminator are left as they are (they are part of the record's bytes and of its comparison).
template <std::size_t N> void SetFieldText(char16_t (&field)[N], std::u16string_view text) {
    const std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
    for (std::size_t i = 0; i < n; ++i)
        field[i] = text[i];
    field[n] = u'\0';
}

} // namespace sv2::weapons
