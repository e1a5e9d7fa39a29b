#include "dialogs/DialogValues.h"

#include "dialogs/ValueTransfer.h"

#include <limits>

namespace sv2::dialogs {

namespace {

bool IsBox(ControlKind kind) {
    return kind == ControlKind::Integer || kind == ControlKind::Number;
}

bool FitsInt16(std::int32_t value) {
    return value >= std::numeric_limits<std::int16_t>::min() &&
           value <= std::numeric_limits<std::int16_t>::max();
}

std::int32_t ClampToInt32(double value) {
    if (!(value >= std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

} // namespace

DialogValues::DialogValues(const DialogTemplate& dialog)
    : m_template(&dialog), m_slots(static_cast<std::size_t>(dialog.Count())) {
    Reset();
}

DialogValues::Slot* DialogValues::SlotOf(int id) {
    const int i = m_template->IndexOf(id);
    return i < 0 ? nullptr : &m_slots[static_cast<std::size_t>(i)];
}

const DialogValues::Slot* DialogValues::SlotOf(int id) const {
    const int i = m_template->IndexOf(id);
    return i < 0 ? nullptr : &m_slots[static_cast<std::size_t>(i)];
}

std::u16string DialogValues::ShownText(const ControlSpec& spec, const Slot& slot) const {
    return spec.kind == ControlKind::Number ? FormatNumber(static_cast<float>(slot.shown))
                                            : FormatInteger(static_cast<std::int64_t>(slot.shown));
}

void DialogValues::Reset() {
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        Slot& slot = m_slots[i];
        slot.text.clear();
        slot.pending = IsBox(m_template->At(static_cast<int>(i)).kind);
        slot.asShown = true;
        slot.shown = 0.0;
        slot.kept = 0.0;
        slot.keptFloat = 0.0f;
        slot.state = 0;
        slot.openingState = 0;
        slot.textChanged = false;
        slot.openingText.clear();
    }
}

std::u16string_view DialogValues::Text(int id) const {
    const Slot* slot = SlotOf(id);
    if (!slot)
        return {};
    if (slot->pending) {
        // Formatting waits until a box is looked at: loading and storing a record unchanged never
        // needs the text.
        slot->text = ShownText(*m_template->Find(id), *slot);
        slot->pending = false;
    }
    return slot->text;
}

void DialogValues::SetText(int id, std::u16string_view text) {
    Slot* slot = SlotOf(id);
    if (!slot)
        return;
    const ControlSpec& spec = *m_template->Find(id);
    if (IsBox(spec.kind)) {
        slot->text.assign(text);
        slot->pending = false;
        // Typing the shown text back counts as leaving the box as it was.
        slot->asShown = slot->text == ShownText(spec, *slot);
        return;
    }
    if (slot->text == text)
        return;
    if (!slot->textChanged) {
        slot->openingText = std::move(slot->text);
        slot->textChanged = true;
    }
    slot->text.assign(text);
    if (slot->text == slot->openingText) {
        slot->textChanged = false;
        slot->openingText.clear();
    }
}

int DialogValues::State(int id) const {
    const Slot* slot = SlotOf(id);
    return slot ? slot->state : 0;
}

void DialogValues::SetState(int id, int state) {
    if (Slot* slot = SlotOf(id))
        slot->state = state;
}

void DialogValues::ShowText(int id, std::u16string_view text) {
    if (Slot* slot = SlotOf(id)) {
        slot->text.assign(text);
        slot->textChanged = false;
    }
}

void DialogValues::ShowNumber(int id, float stored) {
    Slot* slot = SlotOf(id);
    if (!slot)
        return;
    slot->shown = stored / m_template->Find(id)->scale;
    slot->kept = stored;
    slot->keptFloat = stored;
    slot->asShown = true;
    slot->pending = true;
}

void DialogValues::ShowNumber(int id, float shown, float stored) {
    Slot* slot = SlotOf(id);
    if (!slot)
        return;
    slot->shown = shown;
    slot->kept = stored;
    slot->keptFloat = stored;
    slot->asShown = true;
    slot->pending = true;
}

void DialogValues::ShowInteger(int id, std::int64_t shown, double stored) {
    Slot* slot = SlotOf(id);
    if (!slot)
        return;
    slot->shown = static_cast<double>(shown);
    slot->kept = stored;
    slot->keptFloat = static_cast<float>(stored);
    slot->asShown = true;
    slot->pending = true;
}

void DialogValues::ShowInteger(int id, std::int64_t shown, float stored) {
    ShowInteger(id, shown, static_cast<double>(stored));
    if (Slot* slot = SlotOf(id))
        slot->keptFloat = stored;
}

void DialogValues::MarkOpened() {
    for (Slot& slot : m_slots) {
        slot.openingState = slot.state;
        slot.textChanged = false;
        slot.openingText.clear();
    }
}

bool DialogValues::AsOpened() const {
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        const Slot& slot = m_slots[i];
        switch (m_template->At(static_cast<int>(i)).kind) {
        case ControlKind::Text:
            if (slot.textChanged)
                return false;
            break;
        case ControlKind::Integer:
        case ControlKind::Number:
            if (!slot.asShown)
                return false;
            break;
        case ControlKind::Check:
        case ControlKind::List:
            if (slot.state != slot.openingState)
                return false;
            break;
        }
    }
    return true;
}

std::optional<TransferError> DialogValues::Validate() const {
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        const Slot& slot = m_slots[i];
        const ControlSpec& spec = m_template->At(static_cast<int>(i));
        if (!IsBox(spec.kind) || slot.asShown)
            continue;
        if (spec.kind == ControlKind::Number) {
            if (!ParseNumber(slot.text))
                return TransferError{kEnterNumber, spec.id};
            continue;
        }
        const std::optional<std::int32_t> value = ParseInteger(slot.text);
        if (!value)
            return TransferError{kEnterInteger, spec.id};
        if (spec.field.kind == weapons::FieldKind::Int16 && !FitsInt16(*value))
            return TransferError{kEnterInteger16, spec.id};
    }
    return std::nullopt;
}

std::int32_t DialogValues::Integer(int id) const {
    const Slot* slot = SlotOf(id);
    if (!slot)
        return 0;
    if (slot->asShown)
        return ClampToInt32(slot->shown);
    return ParseInteger(slot->text).value_or(0);
}

float DialogValues::Number(int id) const {
    const Slot* slot = SlotOf(id);
    if (!slot)
        return 0.0f;
    if (slot->asShown)
        return static_cast<float>(slot->shown);
    return ParseNumber(slot->text).value_or(0.0f);
}

std::optional<double> DialogValues::Kept(int id) const {
    const Slot* slot = SlotOf(id);
    if (!slot || !slot->asShown)
        return std::nullopt;
    return slot->kept;
}

std::optional<float> DialogValues::KeptFloat(int id) const {
    const Slot* slot = SlotOf(id);
    if (!slot || !slot->asShown)
        return std::nullopt;
    return slot->keptFloat;
}

float DialogValues::NumberToStore(int id) const {
    if (const std::optional<float> kept = KeptFloat(id))
        return *kept;
    return Number(id) * m_template->Find(id)->scale;
}

std::int32_t DialogValues::IntegerToStore(int id) const {
    if (const std::optional<double> kept = Kept(id))
        return ClampToInt32(*kept);
    return Integer(id);
}

} // namespace sv2::dialogs
