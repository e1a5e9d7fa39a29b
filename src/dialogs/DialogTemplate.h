#pragma once

// The shape of an edit dialog as data: its caption, its groups (titled boxes placed in columns)
// and in each group its controls, each with an id, a kind, a label, the record field it feeds and
// the entries of a list. Nothing here knows a widget; the toolkit lays a template out with Qt
// layouts, and the dialog's values and rules (DialogValues, EditDialog) work on the same ids.
//
// Controls are declared once per dialog as constexpr tables of ControlSpec, built with the small
// helpers below and SV2_FIELD, which takes offset, kind and width from the record layout itself so
// a table cannot drift from RecordLayouts.h:
//
// Each dialog names its controls with ControlId constants of its IdSpace:
//
//   inline constexpr ControlId kNumRocketsBox{IdSpace::RocketPod, 1093};
//
//   constexpr ControlSpec kWeaponData[] = {
//       TextBox(kTypeNameBox, u"Type", SV2_FIELD(BombRecord, common.TypeName)),
//       NumberBox(kSeekerRangeBox, u"Seeker Range (km)", SV2_FIELD(BombRecord, guided.SeekerRange), 1000),
//       CheckBox(kRetardedBox, u"Retarded", SV2_BIT(BombRecord, common.WeaponFlags, kFlagRetarded)),
//       ByRules(NumberBox(kLoftAngleBox, u"Loft Angle (deg)", SV2_FIELD(MissileRecord, motor.LoftAngle))),
//   };
//
// A control whose field is given is moved by the shared steps of EditDialog (Transfer::Copy): a
// text is copied, a number box shows the field divided by its scale, an integer box the field, a
// check box a bit of its field (or a 16-bit 0/1), a list its entry index. ByRules marks a control
// whose value the dialog's own steps move because the dialog's description makes it conditional
// or maps it; its field is still named, for readers and for the field-drift test.

#include "weapons/RecordFields.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace sv2::dialogs {

enum class ControlKind : std::uint8_t { Text, Integer, Number, Check, List };

// How LoadFromRecord and StoreToRecord move a control's value.
enum class Transfer : std::uint8_t {
    None,  // no record field
    Copy,  // the shared steps, by the field
    Rules, // the dialog's own steps
};

// Control numbers of all dialogs are below this (the largest is 1315).
inline constexpr int kControlIdLimit = 2048;

// The dialogs whose controls a set of ids names. A number is unique within a dialog, not across
// dialogs: 1244 is the guided weapons' "Lofted", the store's "Max Freq" and the rack's "Diameter
// Limit". The bomb, missile and cruise missile dialogs were laid out as one family, sharing
// numbers for the same controls, and every dialog shares the common controls.
enum class IdSpace : std::uint8_t {
    Common,    // every dialog (CommonControls.h)
    Guided,    // bomb, missile, cruise missile
    RocketPod, // one dialog each from here on
    GunPod,
    Store,
    FuelTank,
    Rack,
};

// A control's id: its number (the one the command line prints and takes, unique within a dialog)
// qualified by the dialogs it belongs to, so that naming one dialog's control where another's is
// meant finds nothing rather than the other dialog's control of the same number.
struct ControlId {
    IdSpace space = IdSpace::Common;
    std::uint16_t number = 0;

    friend constexpr bool operator==(ControlId, ControlId) = default;
    friend constexpr auto operator<=>(ControlId, ControlId) = default;
};

// A record field a control feeds: the record's own description of it (RecordFields.h; a component
// of a vector is described as the float it is, named "BoosterPosition.y"), and for a check box the
// bit it stands for in a 32-bit flags field (0: the whole field is 0 or 1). Being a
// FieldDescriptor, it is what the weapons layer's field readers, writers and widths take, so the
// dialogs, the stock marks and the comparison of weapons measure a field one way.
struct FieldRef : weapons::FieldDescriptor {
    std::uint32_t bit = 0;

    [[nodiscard]] constexpr bool Present() const { return !name.empty(); }
};

struct ControlSpec {
    ControlId id;
    ControlKind kind = ControlKind::Text;
    // The control's own label; empty for the boxes of an x/y/z triple or a position grid, which
    // share the text of their row (rowLabel, on the first box of the row).
    std::u16string_view label;
    FieldRef field{};
    Transfer transfer = Transfer::None;
    // A number box shows field / scale and stores box x scale (kilometre boxes: 1000).
    float scale = 1.0f;
    std::span<const std::u16string_view> entries; // a list's entries, in order
    std::u16string_view rowLabel;                 // see label
    bool digitsOnly = false;                      // the widget accepts digits, and "-1" for none
};

// ---- building the tables ----

namespace detail {
// "common.Mass" -> "Mass", "motor.BoosterPosition.y" -> "BoosterPosition.y".
constexpr std::string_view FieldName(std::string_view path) {
    const std::size_t dot = path.find('.');
    return dot == std::string_view::npos ? path : path.substr(dot + 1);
}
template <typename T> constexpr weapons::FieldKind KindOf() {
    if constexpr (std::is_same_v<T, std::int16_t>)
        return weapons::FieldKind::Int16;
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return weapons::FieldKind::Int32;
    else if constexpr (std::is_same_v<T, std::uint32_t>)
        return weapons::FieldKind::UInt32;
    else if constexpr (std::is_same_v<T, float>)
        return weapons::FieldKind::Float;
    else {
        static_assert(std::is_same_v<std::remove_extent_t<T>, char16_t>,
                      "a control feeds a scalar or a text");
        return weapons::FieldKind::Text;
    }
}
template <typename T> constexpr std::uint16_t CountOf() {
    return std::is_array_v<T> ? static_cast<std::uint16_t>(std::extent_v<T>) : 1;
}
} // namespace detail

// The field at `path` of record layout R, e.g. SV2_FIELD(MissileRecord, motor.BoosterPosition.y).
#define SV2_FIELD(R, path)                                                                                   \
    ::sv2::dialogs::FieldRef {                                                                               \
        {::sv2::dialogs::detail::FieldName(#path), static_cast<std::uint16_t>(offsetof(R, path)),            \
         ::sv2::dialogs::detail::KindOf<std::remove_cvref_t<decltype(std::declval<R&>().path)>>(),           \
         ::sv2::dialogs::detail::CountOf<std::remove_cvref_t<decltype(std::declval<R&>().path)>>()},         \
            0                                                                                                \
    }
// One bit of a 32-bit flags field.
#define SV2_BIT(R, path, bitValue)                                                                           \
    ::sv2::dialogs::WithBit(SV2_FIELD(R, path), static_cast<std::uint32_t>(bitValue))

constexpr FieldRef WithBit(FieldRef field, std::uint32_t bit) {
    field.bit = bit;
    return field;
}

constexpr ControlSpec MakeControl(ControlId id, ControlKind kind, std::u16string_view label, FieldRef field) {
    ControlSpec spec;
    spec.id = id;
    spec.kind = kind;
    spec.label = label;
    spec.field = field;
    spec.transfer = field.Present() ? Transfer::Copy : Transfer::None;
    return spec;
}
constexpr ControlSpec TextBox(ControlId id, std::u16string_view label, FieldRef field = {}) {
    return MakeControl(id, ControlKind::Text, label, field);
}
constexpr ControlSpec IntegerBox(ControlId id, std::u16string_view label, FieldRef field = {}) {
    return MakeControl(id, ControlKind::Integer, label, field);
}
constexpr ControlSpec NumberBox(ControlId id, std::u16string_view label, FieldRef field = {},
                                float scale = 1.0f) {
    ControlSpec spec = MakeControl(id, ControlKind::Number, label, field);
    spec.scale = scale;
    return spec;
}
constexpr ControlSpec CheckBox(ControlId id, std::u16string_view label, FieldRef field = {}) {
    return MakeControl(id, ControlKind::Check, label, field);
}
constexpr ControlSpec ListBox(ControlId id, std::u16string_view label,
                              std::span<const std::u16string_view> entries, FieldRef field = {}) {
    ControlSpec spec = MakeControl(id, ControlKind::List, label, field);
    spec.entries = entries;
    return spec;
}
// The dialog's own steps move this control's value (see the top of this file).
constexpr ControlSpec ByRules(ControlSpec spec) {
    spec.transfer = Transfer::Rules;
    return spec;
}
// A box without a label of its own that starts a row of boxes titled text.
constexpr ControlSpec StartsRow(ControlSpec spec, std::u16string_view text) {
    spec.rowLabel = text;
    return spec;
}
constexpr ControlSpec DigitsOnly(ControlSpec spec) {
    spec.digitsOnly = true;
    return spec;
}

// ---- the template ----

struct DialogGroup {
    std::u16string_view title;
    int column = 0;      // 0 = leftmost column of the dialog
    int gridColumns = 1; // a position grid spreads its rows over this many columns
    std::vector<const ControlSpec*> controls;
    // Heads over the boxes of each row of a grid, in box order (the rack's "X" ... "Roll"); none
    // when the rows need no heads.
    std::span<const std::u16string_view> columnHeads;
};

class DialogTemplate final {
public:
    explicit DialogTemplate(std::u16string_view caption) : m_caption(caption) { m_index.fill(-1); }
    DialogTemplate(DialogTemplate&&) = default;
    DialogTemplate& operator=(DialogTemplate&&) = default;

    // Building, once per dialog class: a group, then the tables of its controls in order.
    DialogTemplate& Group(std::u16string_view title, int column, int gridColumns = 1);
    DialogTemplate& Add(std::span<const ControlSpec> controls);
    // The column heads of the group last begun.
    DialogTemplate& Heads(std::span<const std::u16string_view> heads);

    [[nodiscard]] std::u16string_view Caption() const { return m_caption; }
    [[nodiscard]] std::span<const DialogGroup> Groups() const { return m_groups; }
    // Every control, group by group; a control's position here is its index.
    [[nodiscard]] std::span<const ControlSpec* const> Controls() const { return m_controls; }
    [[nodiscard]] int Count() const { return static_cast<int>(m_controls.size()); }
    // Index of a control; -1 when the dialog has no such control, also when it has another control of
    // that number.
    [[nodiscard]] int IndexOf(ControlId id) const {
        const int i = IndexOfNumber(id.number);
        return i >= 0 && m_controls[static_cast<std::size_t>(i)]->id == id ? i : -1;
    }
    [[nodiscard]] const ControlSpec* Find(ControlId id) const {
        const int i = IndexOf(id);
        return i < 0 ? nullptr : m_controls[static_cast<std::size_t>(i)];
    }
    // By number alone, as the command line names a control of the dialog it opened.
    [[nodiscard]] int IndexOfNumber(int number) const {
        return number >= 0 && number < kControlIdLimit ? m_index[static_cast<std::size_t>(number)] : -1;
    }
    [[nodiscard]] const ControlSpec* FindNumber(int number) const {
        const int i = IndexOfNumber(number);
        return i < 0 ? nullptr : m_controls[static_cast<std::size_t>(i)];
    }
    [[nodiscard]] const ControlSpec& At(int index) const {
        return *m_controls[static_cast<std::size_t>(index)];
    }

private:
    std::u16string_view m_caption;
    std::vector<DialogGroup> m_groups;
    std::vector<const ControlSpec*> m_controls;
    std::array<std::int16_t, kControlIdLimit> m_index;
};

} // namespace sv2::dialogs

// Control ids as keys of hashed containers (the toolkit's widgets by control).
template <> struct std::hash<sv2::dialogs::ControlId> {
    std::size_t operator()(sv2::dialogs::ControlId id) const noexcept {
        return (static_cast<std::size_t>(id.space) << 16) | id.number;
    }
};
