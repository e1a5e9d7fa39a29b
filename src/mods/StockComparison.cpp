#include "mods/StockComparison.h"

#include "platform/CaseFolding.h"
#include "weapons/IniCarriedForm.h"
#include "weapons/WeaponArray.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace sv2::mods {

namespace {

// FNV-1a over the upper-cased units of the name: equal names ignoring case hash alike.
std::uint64_t NameHash(std::u16string_view name) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char16_t c : name) {
        // ASCII, most names, needs no table.
        const char16_t folded = c < 0x80 ? (c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 0x20) : c)
                                         : platform::ToUpperChar(c);
        hash = (hash ^ folded) * 1099511628211ull;
    }
    return hash;
}

// The offset of the first byte that differs between the records' first size bytes; size when
// none does. Compared a block at a time, as memcmp compares, then byte by byte in the block.
std::size_t FirstDifference(const weapons::WeaponRecord& a, const weapons::WeaponRecord& b,
                            std::size_t size) {
    constexpr std::size_t kBlock = 64;
    std::size_t at = 0;
    while (at + kBlock <= size && std::memcmp(a.bytes + at, b.bytes + at, kBlock) == 0)
        at += kBlock;
    while (at < size && a.bytes[at] == b.bytes[at])
        ++at;
    return at;
}

// The record as a save into a mod and a load give it back.
weapons::WeaponRecord CarriedForm(const weapons::WeaponRecord& record) {
    weapons::WeaponRecord carried = record;
    weapons::ToIniCarriedForm(carried);
    return carried;
}

} // namespace

std::u16string_view StockStateText(StockState state) {
    switch (state) {
    case StockState::Stock:
        return u"Stock";
    case StockState::Changed:
        return u"Changed";
    case StockState::New:
        return u"New";
    }
    return {};
}

std::string_view StockStateKey(StockState state) {
    switch (state) {
    case StockState::Stock:
        return "stock";
    case StockState::Changed:
        return "changed";
    case StockState::New:
        return "new";
    }
    return {};
}

StockComparison::StockComparison(const weapons::WeaponArray& stock) {
    const std::size_t size = std::bit_ceil(static_cast<std::size_t>(stock.Count()) * 2 + 2);
    m_slots.assign(size, -1);
    m_mask = size - 1;
    m_records.reserve(static_cast<std::size_t>(stock.Count()));
    for (const auto& record : stock.Records()) {
        if (!record)
            continue;
        const std::u16string_view name = weapons::FieldText(record->common.TypeName);
        if (Find(name))
            continue; // the first stock weapon of a name counts
        const std::uint64_t hash = NameHash(name);
        std::size_t slot = hash & m_mask;
        while (m_slots[slot] >= 0)
            slot = (slot + 1) & m_mask;
        m_slots[slot] = static_cast<std::int32_t>(m_records.size());
        m_records.push_back(record.get());
        m_hashes.push_back(hash);
    }
}

const weapons::WeaponRecord* StockComparison::Find(std::u16string_view name) const {
    if (m_slots.empty())
        return nullptr;
    const std::uint64_t hash = NameHash(name);
    for (std::size_t slot = hash & m_mask; m_slots[slot] >= 0; slot = (slot + 1) & m_mask) {
        const auto at = static_cast<std::size_t>(m_slots[slot]);
        if (m_hashes[at] != hash)
            continue;
        const weapons::WeaponRecord* record = m_records[at];
        const std::u16string_view stockName = weapons::FieldText(record->common.TypeName);
        // Most names are spelt as in stock: the exact test is a plain compare.
        if (stockName == name || platform::EqualsNoCase(stockName, name))
            return record;
    }
    return nullptr;
}

StockState StockComparison::StateAgainst(const weapons::WeaponRecord& record,
                                         const weapons::WeaponRecord* stock) {
    if (!stock)
        return StockState::New;
    return Same(record, *stock) ? StockState::Stock : StockState::Changed;
}

bool StockComparison::Same(const weapons::WeaponRecord& a, const weapons::WeaponRecord& b) {
    // Equal bytes, most rows of a list, need no copies.
    if (weapons::RecordsEqual(a, b) == 1)
        return true;
    if (a.Type() != b.Type())
        return false;
    const weapons::WeaponRecord carriedA = CarriedForm(a);
    const weapons::WeaponRecord carriedB = CarriedForm(b);
    const std::size_t size = weapons::RecordSize(a.Type());
    const std::size_t first = FirstDifference(carriedA, carriedB, size);
    if (first == size)
        return true;
    // The fields cover every byte of a record, in order: those wholly before the first difference
    // are equal, and the walk starts at the field that holds it.
    const auto fields = weapons::RecordFields(a.Type());
    const auto from = std::partition_point(fields.begin(), fields.end(), [first](const auto& field) {
        return field.offset + weapons::FieldWidth(field) <= first;
    });
    for (auto field = from; field != fields.end(); ++field) {
        if (!weapons::FieldSameAsWritten(carriedA, carriedB, *field))
            return false;
    }
    return true;
}

std::vector<const weapons::FieldDescriptor*>
StockComparison::DifferingFields(const weapons::WeaponRecord& a, const weapons::WeaponRecord& b) {
    std::vector<const weapons::FieldDescriptor*> fields;
    if (a.Type() != b.Type()) {
        for (const weapons::FieldDescriptor& field : weapons::RecordFields(a.Type()))
            fields.push_back(&field);
        return fields;
    }
    const weapons::WeaponRecord carriedA = CarriedForm(a);
    const weapons::WeaponRecord carriedB = CarriedForm(b);
    for (const weapons::FieldDescriptor& field : weapons::RecordFields(a.Type())) {
        if (!weapons::FieldSameAsWritten(carriedA, carriedB, field))
            fields.push_back(&field);
    }
    return fields;
}

} // namespace sv2::mods
