/*
 * Moves values between a weapon record's bytes and the dialog's values, driven by the template's
 * control table. Loading snapshots the record, fills the plain-copy controls, lets the derived
 * class fill its own, then marks the result as the opening state. Storing validates first, then
 * either puts the snapshot back or runs the shared copies, the derived class's step and the
 * derived values, in that order. The snapshot serves both the untouched-dialog path and the text
 * boxes, which read from it later.
 */
#include "dialogs/EditDialog.h"

#include "weapons/WeaponRecord.h"

#include <cstring>

namespace sv2::dialogs {

namespace {

using weapons::FieldKind;
using weapons::WeaponRecord;

// Fields are located by byte offset, so memcpy avoids any alignment or aliasing demand on the
// record. T must match the width of the field: nothing here checks it against the field's kind.
template <typename T> T Read(const WeaponRecord& record, const FieldRef& field) {
    T value;
    std::memcpy(&value, record.bytes + field.offset, sizeof value);
    return value;
}

template <typename T> void Write(WeaponRecord& record, const FieldRef& field, T value) {
    std::memcpy(record.bytes + field.offset, &value, sizeof value);
}

// An integer-like field (a list index, a 0/1 flag) widened with its sign.
std::int32_t ReadWhole(const WeaponRecord& record, const FieldRef& field) {
    switch (field.kind) {
    case FieldKind::Int16:
        return Read<std::int16_t>(record, field);
    case FieldKind::Int32:
        return Read<std::int32_t>(record, field);
    case FieldKind::UInt32:
        // Keeps the bit pattern, so 0xFFFFFFFF reads as -1 and WriteWhole turns -1 back into
        // 0xFFFFFFFF.
        return static_cast<std::int32_t>(Read<std::uint32_t>(record, field));
    default:
        return 0;
    }
}

// The counterpart of ReadWhole. A field of another kind is left as it is, just as ReadWhole gives
// 0 for it.
void WriteWhole(WeaponRecord& record, const FieldRef& field, std::int32_t value) {
    switch (field.kind) {
    case FieldKind::Int16:
        // Boxes that feed a 16-bit field accept only what it holds (Validate), so nothing is cut.
        Write(record, field, static_cast<std::int16_t>(value));
        break;
    case FieldKind::Int32:
        Write(record, field, value);
        break;
    case FieldKind::UInt32:
        Write(record, field, static_cast<std::uint32_t>(value));
        break;
    default:
        break;
    }
}

// See ReplaceFieldTextOf: a changed text leaves nothing of the old one after its terminator.
void WriteText(WeaponRecord& record, const FieldRef& field, std::u16string_view text) {
    weapons::ReplaceFieldTextOf(record, field, text);
}

} // namespace

EditDialog::EditDialog(const DialogTemplate& dialog, std::int32_t type)
    : m_template(&dialog), m_type(type), m_values(dialog) {}

void EditDialog::LoadFromRecord(const WeaponRecord& record) {
    // The dialog's own copy first: the table copies read their texts from it when they are shown.
    std::memcpy(m_opening.data(), record.bytes, weapons::RecordSize(m_type));
    // Clears what an earlier load or typing left, since the steps below set only the controls they
    // handle.
    m_values.Reset();
    LoadCopies(record);
    LoadOwn(record);
    m_values.MarkOpened();
    m_loaded = true;
}

// The initial values go in before MarkOpened, so they count as the opening state. Clearing
// m_loaded makes StoreToRecord write every field even if the user changes nothing, because the
// snapshot does not belong to this weapon.
void EditDialog::SetNewWeaponValues() {
    m_values.Reset();
    InitialValues();
    m_values.MarkOpened();
    m_loaded = false;
}

Enabling EditDialog::Enabled() const {
    // Each call starts again from everything enabled, so a control that a rule disabled earlier
    // comes back once the rule no longer does so.
    Enabling enabled = Enabling::All(*m_template);
    AddRules(enabled);
    return enabled;
}

std::optional<TransferError> EditDialog::StoreToRecord(WeaponRecord& record) const {
    if (std::optional<TransferError> error = m_values.Validate())
        return error;
    if (m_loaded && m_values.AsOpened()) {
        // Copies only the size of this type's record; bytes of the union past it stay untouched.
        std::memcpy(record.bytes, m_opening.data(), weapons::RecordSize(m_type));
        return std::nullopt;
    }
    // The order matters: StoreCopies zeroes the flags, so bits set by the later steps would be
    // lost if those ran first, and Derive comes last to work on fields already stored.
    StoreCopies(record);
    StoreOwn(record);
    Derive(record);
    return std::nullopt;
}

void EditDialog::LoadCopies(const WeaponRecord& record) {
    const std::span<const ControlSpec* const> controls = m_template->Controls();
    for (std::size_t at = 0; at < controls.size(); ++at) {
        const ControlSpec& spec = *controls[at];
        if (spec.transfer != Transfer::Copy)
            continue;
        const FieldRef& field = spec.field;
        switch (spec.kind) {
        case ControlKind::Text:
            // Points into the snapshot, not into record, because the text is read only when needed
            // and the caller's record may be gone by then.
            m_values.LoadTextAt(at, reinterpret_cast<const char16_t*>(m_opening.data() + field.offset),
                                field.count);
            break;
        case ControlKind::Number:
            m_values.LoadNumberAt(at, Read<float>(record, field));
            break;
        case ControlKind::Integer:
            m_values.LoadIntegerAt(at, ReadWhole(record, field));
            break;
        case ControlKind::Check:
            if (field.bit != 0)
                m_values.LoadStateAt(at, (Read<std::uint32_t>(record, field) & field.bit) != 0 ? 1 : 0);
            else
                m_values.LoadStateAt(at, ReadWhole(record, field) != 0 ? 1 : 0);
            break;
        case ControlKind::List: {
            // An index outside the list selects nothing.
            const std::int32_t index = ReadWhole(record, field);
            const bool listed = index >= 0 && static_cast<std::size_t>(index) < spec.entries.size();
            // With four entries, index 3 is kept, while 4 or -2 becomes -1.
            m_values.LoadStateAt(at, listed ? index : -1);
            break;
        }
        }
    }
}

void EditDialog::StoreCopies(WeaponRecord& record) const {
    // Every dialog rebuilds WeaponFlags from its own check boxes (the derived step then adds the bits
    // it owns), and so any other flags field it has boxes for: bits without a box end up clear.
    record.common.WeaponFlags = 0;
    // Clearing needs a pass of its own because several check boxes can share one field. Boxes for
    // bits 1 and 4, both checked, take it from 0 to 1 to 5; clearing inside the loop below would
    // wipe the 1 again.
    for (const ControlSpec* spec : m_template->Controls()) {
        if (spec->transfer == Transfer::Copy && spec->kind == ControlKind::Check && spec->field.bit != 0)
            Write<std::uint32_t>(record, spec->field, 0);
    }
    for (const ControlSpec* spec : m_template->Controls()) {
        if (spec->transfer != Transfer::Copy)
            continue;
        const FieldRef& field = spec->field;
        switch (spec->kind) {
        case ControlKind::Text:
            WriteText(record, field, m_values.Text(spec->id));
            break;
        case ControlKind::Number:
            Write<float>(record, field, m_values.NumberToStore(spec->id));
            break;
        case ControlKind::Integer:
            WriteWhole(record, field, m_values.IntegerToStore(spec->id));
            break;
        case ControlKind::Check:
            if (field.bit == 0)
                WriteWhole(record, field, m_values.Checked(spec->id) ? 1 : 0);
            else if (m_values.Checked(spec->id))
                Write<std::uint32_t>(record, field, Read<std::uint32_t>(record, field) | field.bit);
            break;
        case ControlKind::List:
            // With nothing selected the state is -1, and that is what the field receives.
            WriteWhole(record, field, m_values.State(spec->id));
            break;
        }
    }
}

} // namespace sv2::dialogs
