#pragma once

#include "weapons/RecordFields.h"
#include "weapons/WeaponRecord.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace sv2::weapons {
class WeaponArray;
}

namespace sv2::mods {

// How a weapon stands against the game's stock weapons.
enum class StockState : std::uint8_t {
    Stock,   // equal to the stock weapon of its name
    Changed, // a stock weapon has its name, with other values
    New,     // no stock weapon has its name
};

// "Stock", "Changed" or "New"; and "stock", "changed", "new" as the command line writes them.
std::u16string_view StockStateText(StockState state);
std::string_view StockStateKey(StockState state);

// The one comparison of a weapon with the stock weapon of the same name (ignoring case; the first
// stock weapon of a name counts). The save's plan, the main window's State column and filter,
// `sv2-weapons diff` and the edit dialogs' field marks all ask this object, so they cannot
// disagree about which weapons differ from stock.
//
// Two records are the same weapon when they have the same type and the same bytes over the type's
// size once what no weapon INI file carries is set as a load sets it (weapons/IniCarriedForm.h):
// records that would save to the same file are the same weapon. So a weapon saved into a mod and
// loaded again compares equal to what was saved, and a mod weapon that differs from stock only
// where its INI file cannot say so is stock.
class StockComparison final {
public:
    StockComparison() = default;
    // The array must outlive this object and not change while it is used.
    explicit StockComparison(const weapons::WeaponArray& stock);

    // The stock weapon of the name, ignoring case; null for none.
    [[nodiscard]] const weapons::WeaponRecord* Find(std::u16string_view name) const;
    [[nodiscard]] const weapons::WeaponRecord* StockOf(const weapons::WeaponRecord& record) const {
        return Find(weapons::FieldText(record.common.TypeName));
    }
    [[nodiscard]] StockState StateOf(const weapons::WeaponRecord& record) const {
        return StateAgainst(record, StockOf(record));
    }
    // The state of a record against the stock weapon StockOf found for it (null for none).
    static StockState StateAgainst(const weapons::WeaponRecord& record, const weapons::WeaponRecord* stock);
    [[nodiscard]] bool Empty() const { return m_records.empty(); }

    // True when the two records are the same weapon (the rule above).
    static bool Same(const weapons::WeaponRecord& a, const weapons::WeaponRecord& b);
    // The fields of a's type, in record order, whose bytes differ between a and b (every field
    // when the types differ).
    static std::vector<const weapons::FieldDescriptor*> DifferingFields(const weapons::WeaponRecord& a,
                                                                        const weapons::WeaponRecord& b);

private:
    // An open-addressed table of the stock records by their case-folded name: a look-up hashes the
    // name where it lies in the record, with no string made, so asking for every row of a long
    // list costs little more than comparing the records.
    std::vector<const weapons::WeaponRecord*> m_records; // first record of each name
    std::vector<std::uint64_t> m_hashes;                 // the hash of each one's name
    std::vector<std::int32_t> m_slots;                   // index into m_records, -1 empty
    std::size_t m_mask = 0;
};

} // namespace sv2::mods
