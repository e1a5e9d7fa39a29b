/*
 * Keeps the current value of every control of one dialog in parallel vectors, indexed by the
 * control's position in the template. A number or integer box has three faces: the value shown,
 * the stored value behind it, and the text, which is formatted on first read. While m_asShown is
 * set, the stored value is handed back unconverted; once other text is typed, the text is parsed
 * instead. Plain texts are likewise copied from the record's memory on first read. Load or show
 * values first, then call MarkOpened, so that AsOpened compares with the right state. An id the
 * template lacks is ignored by setters and reads as zero or empty.
 */
#include "dialogs/DialogValues.h"

#include "dialogs/ValueTransfer.h"

#include <algorithm>
#include <limits>

namespace sv2::dialogs {

namespace {

// The kinds whose text is derived from a number. A Text control is not one of them and goes
// through m_fieldTexts and m_textChanged instead.
bool IsBox(ControlKind kind) {
    return kind == ControlKind::Integer || kind == ControlKind::Number;
}

// Converting an out-of-range double to an integer is undefined behaviour in C++, hence the limits
// first. The negated test also catches NaN, which fails every comparison and so becomes the
// minimum. Fractions are cut toward zero: 2.9 gives 2, and 3e9 gives 2147483647.
std::int32_t ClampToInt32(double value) {
    if (!(value >= std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

} // namespace

// Only a pointer to the template is kept, so the template must outlive this object and gain no
// controls afterwards. All vectors get their size before Reset, which walks them.
DialogValues::DialogValues(const DialogTemplate& dialog) : m_template(&dialog) {
    const std::size_t n = static_cast<std::size_t>(dialog.Count());
    m_kinds.resize(n);
    m_scales.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        m_kinds[i] = dialog.At(static_cast<int>(i)).kind;
        m_scales[i] = dialog.At(static_cast<int>(i)).scale;
    }
    m_texts.resize(n);
    m_pending.resize(n);
    m_asShown.resize(n);
    m_shown.resize(n);
    m_kept.resize(n);
    m_keptFloat.resize(n);
    m_states.resize(n);
    m_openingStates.resize(n);
    m_textChanged.resize(n);
    m_openingTexts.resize(n);
    m_fieldTexts.resize(n);
    Reset();
}

// m_shown is a double for both kinds, which holds a float or a 32-bit integer exactly. A number is
// narrowed to float again before formatting, so it prints as the float it came from.
std::u16string DialogValues::ShownText(std::size_t i) const {
    return m_kinds[i] == ControlKind::Number ? FormatNumber(static_cast<float>(m_shown[i]))
                                             : FormatInteger(static_cast<std::int64_t>(m_shown[i]));
}

void DialogValues::Reset() {
    for (std::size_t i = 0; i < m_texts.size(); ++i) {
        m_texts[i].clear();
        // Boxes start as pending with a shown value of 0, so their first read gives a formatted
        // zero, while other controls start with an empty text.
        m_pending[i] = IsBox(m_kinds[i]) ? 1 : 0;
        // Forgets the record's memory, so that a later read cannot fetch text from a record loaded
        // earlier.
        m_fieldTexts[i].units = nullptr;
    }
    std::fill(m_asShown.begin(), m_asShown.end(), 1);
    std::fill(m_shown.begin(), m_shown.end(), 0.0);
    std::fill(m_kept.begin(), m_kept.end(), 0.0);
    std::fill(m_keptFloat.begin(), m_keptFloat.end(), 0.0f);
    std::fill(m_states.begin(), m_states.end(), 0);
    std::fill(m_openingStates.begin(), m_openingStates.end(), 0);
    // Change marks and opening texts are written in SetText alone, which also raises this flag.
    // While it is down they are already clear, and the loop over the strings can be skipped.
    if (m_userChanged) {
        std::fill(m_textChanged.begin(), m_textChanged.end(), 0);
        for (std::u16string& text : m_openingTexts)
            text.clear();
    }
    m_boxTyped = false;
    m_userChanged = false;
}

// Keeps the pointer without copying, so the memory must stay valid and unchanged until the text is
// first read or replaced. m_texts holds an outdated text until then. The index is not checked
// here.
void DialogValues::LoadTextAt(std::size_t at, const char16_t* units, std::size_t capacity) {
    m_fieldTexts[at] = FieldText{units, capacity};
    m_textChanged[at] = 0;
}

void DialogValues::LoadNumberAt(std::size_t at, float stored) {
    m_shown[at] = stored / m_scales[at];
    m_kept[at] = stored;
    m_keptFloat[at] = stored;
    m_asShown[at] = 1;
    m_pending[at] = 1;
}

void DialogValues::LoadIntegerAt(std::size_t at, std::int32_t value) {
    m_shown[at] = value;
    m_kept[at] = value;
    // A float cannot hold every integer beyond 16777216, so the exact value is the one in m_kept.
    m_keptFloat[at] = static_cast<float>(value);
    m_asShown[at] = 1;
    m_pending[at] = 1;
}

// Copies up to the first zero unit or the full capacity, so a field filled to its end without a
// terminator is still read within bounds. Clearing the pointer marks the copy as done; otherwise a
// later read would overwrite what the user typed.
void DialogValues::MaterialiseText(std::size_t at) const {
    FieldText& field = m_fieldTexts[at];
    if (!field.units)
        return;
    std::size_t n = 0;
    while (n < field.capacity && field.units[n] != u'\0')
        ++n;
    m_texts[at].assign(field.units, n);
    field.units = nullptr;
}

// Const for callers, yet it may fill in the text on the way. The view points into m_texts, so it
// must not be held across a change to that control or a Reset.
std::u16string_view DialogValues::Text(ControlId id) const {
    const int i = IndexOf(id);
    if (i < 0)
        return {};
    const std::size_t at = static_cast<std::size_t>(i);
    MaterialiseText(at);
    if (m_pending[at]) {
        // Formatting waits until a box is looked at: loading and storing a record unchanged never
        // needs the text.
        m_texts[at] = ShownText(at);
        m_pending[at] = 0;
    }
    return m_texts[at];
}

void DialogValues::SetText(ControlId id, std::u16string_view text) {
    const int i = IndexOf(id);
    if (i < 0)
        return;
    const std::size_t at = static_cast<std::size_t>(i);
    m_userChanged = true;
    if (IsBox(m_kinds[at])) {
        m_texts[at].assign(text);
        m_pending[at] = 0;
        // Typing the shown text back counts as leaving the box as it was.
        m_asShown[at] = m_texts[at] == ShownText(at) ? 1 : 0;
        m_boxTyped = true;
        return;
    }
    // The loaded text has to be fetched before the comparison, and before it can be saved as the
    // opening text.
    MaterialiseText(at);
    std::u16string& current = m_texts[at];
    if (current == text)
        return;
    // Only the first change saves the opening text; later ones would save an intermediate text.
    // Going from "A" to "B" to "C" keeps "A", and typing "A" again clears the mark.
    if (!m_textChanged[at]) {
        m_openingTexts[at] = std::move(current);
        m_textChanged[at] = 1;
    }
    current.assign(text);
    if (current == m_openingTexts[at]) {
        m_textChanged[at] = 0;
        m_openingTexts[at].clear();
    }
}

int DialogValues::State(ControlId id) const {
    const int i = IndexOf(id);
    return i < 0 ? 0 : m_states[static_cast<std::size_t>(i)];
}

// Stores the state without a range check, so the caller must pass a valid entry index. The change
// flag goes up even if the state is the same; AsOpened sorts that out by comparing.
void DialogValues::SetState(ControlId id, int state) {
    const int i = IndexOf(id);
    if (i < 0)
        return;
    m_states[static_cast<std::size_t>(i)] = state;
    m_userChanged = true;
}

// Copies the text at once, unlike LoadTextAt, and drops a waiting field pointer that would
// otherwise replace it on the next read. It does not count as a user change.
void DialogValues::ShowText(ControlId id, std::u16string_view text) {
    const int i = IndexOf(id);
    if (i < 0)
        return;
    m_texts[static_cast<std::size_t>(i)].assign(text);
    m_fieldTexts[static_cast<std::size_t>(i)].units = nullptr;
    m_textChanged[static_cast<std::size_t>(i)] = 0;
}

void DialogValues::ShowNumber(ControlId id, float stored) {
    const int i = IndexOf(id);
    if (i >= 0)
        ShowNumber(id, stored / m_scales[static_cast<std::size_t>(i)], stored);
}

// For a box whose shown value is not simply the field divided by its scale. Until the user types
// something else, storing returns the second value, whatever the first one is.
void DialogValues::ShowNumber(ControlId id, float shown, float stored) {
    const int i = IndexOf(id);
    if (i < 0)
        return;
    const std::size_t at = static_cast<std::size_t>(i);
    m_shown[at] = shown;
    m_kept[at] = stored;
    m_keptFloat[at] = stored;
    m_asShown[at] = 1;
    m_pending[at] = 1;
}

void DialogValues::ShowInteger(ControlId id, std::int64_t shown, double stored) {
    const int i = IndexOf(id);
    if (i < 0)
        return;
    const std::size_t at = static_cast<std::size_t>(i);
    m_shown[at] = static_cast<double>(shown);
    m_kept[at] = stored;
    m_keptFloat[at] = static_cast<float>(stored);
    m_asShown[at] = 1;
    m_pending[at] = 1;
}

// Sets the float directly after the shared steps, so KeptFloat returns the given value itself and
// not one taken through double.
void DialogValues::ShowInteger(ControlId id, std::int64_t shown, float stored) {
    ShowInteger(id, shown, static_cast<double>(stored));
    const int i = IndexOf(id);
    if (i >= 0)
        m_keptFloat[static_cast<std::size_t>(i)] = stored;
}

// Makes the present texts and states the point AsOpened compares with, so it belongs after the
// last loading step.
void DialogValues::MarkOpened() {
    // Loading sets states with SetState like a user; what is in place now is the opening.
    m_openingStates = m_states;
    if (m_userChanged) {
        std::fill(m_textChanged.begin(), m_textChanged.end(), 0);
        for (std::u16string& text : m_openingTexts)
            text.clear();
    }
    m_userChanged = false;
}

bool DialogValues::AsOpened() const {
    if (!m_userChanged)
        return true;
    if (m_states != m_openingStates)
        return false;
    // One loop serves all kinds: m_textChanged is set for non-box controls alone, and m_asShown is
    // cleared for boxes alone. A check box switched on and off again has passed the state
    // comparison above, so the dialog counts as unchanged.
    for (std::size_t i = 0; i < m_kinds.size(); ++i) {
        if (m_textChanged[i] || !m_asShown[i])
            return false;
    }
    return true;
}

// Reports the first refused box in template order. Text, check and list controls are never refused
// here, and neither is an untouched box, even if the record's value would fail as typed text.
std::optional<TransferError> DialogValues::Validate() const {
    // Boxes that still show what was put there hold acceptable values.
    if (!m_boxTyped)
        return std::nullopt;
    for (std::size_t i = 0; i < m_kinds.size(); ++i) {
        if (!IsBox(m_kinds[i]) || m_asShown[i])
            continue;
        const ControlSpec& spec = m_template->At(static_cast<int>(i));
        // m_texts can be read directly, since a box that is not as shown got its text from
        // SetText. The integer check also takes the field's kind.
        const std::optional<std::u16string_view> refused =
            m_kinds[i] == ControlKind::Number ? weapons::CheckNumberText(m_texts[i])
                                              : weapons::CheckIntegerText(spec.field.kind, m_texts[i]);
        if (refused)
            return TransferError{*refused, spec.id};
    }
    return std::nullopt;
}

// Typed text that does not parse reads as 0, so call Validate first where that must be told apart
// from a typed zero.
std::int32_t DialogValues::Integer(ControlId id) const {
    const int i = IndexOf(id);
    if (i < 0)
        return 0;
    const std::size_t at = static_cast<std::size_t>(i);
    if (m_asShown[at])
        return ClampToInt32(m_shown[at]);
    return ParseInteger(m_texts[at]).value_or(0);
}

// The value is in the box's own unit, before the scale is applied; NumberToStore does the scaling.
float DialogValues::Number(ControlId id) const {
    const int i = IndexOf(id);
    if (i < 0)
        return 0.0f;
    const std::size_t at = static_cast<std::size_t>(i);
    if (m_asShown[at])
        return static_cast<float>(m_shown[at]);
    return ParseNumber(m_texts[at]).value_or(0.0f);
}

// Empty means either that the box was retyped or that the id is unknown, and the callers below
// treat both alike by going on to the typed value.
std::optional<double> DialogValues::Kept(ControlId id) const {
    const int i = IndexOf(id);
    if (i < 0 || !m_asShown[static_cast<std::size_t>(i)])
        return std::nullopt;
    return m_kept[static_cast<std::size_t>(i)];
}

std::optional<float> DialogValues::KeptFloat(ControlId id) const {
    const int i = IndexOf(id);
    if (i < 0 || !m_asShown[static_cast<std::size_t>(i)])
        return std::nullopt;
    return m_keptFloat[static_cast<std::size_t>(i)];
}

// An untouched box gives back the loaded float itself, because dividing by the scale and
// multiplying again could change its last digits. A typed "2" in a box with scale 1000 gives 2000.
float DialogValues::NumberToStore(ControlId id) const {
    if (const std::optional<float> kept = KeptFloat(id))
        return *kept;
    const int i = IndexOf(id);
    return i < 0 ? 0.0f : Number(id) * m_scales[static_cast<std::size_t>(i)];
}

// The kept value may have been given as a fraction or lie beyond 32 bits, so it is cut and
// clamped.
std::int32_t DialogValues::IntegerToStore(ControlId id) const {
    if (const std::optional<double> kept = Kept(id))
        return ClampToInt32(*kept);
    return Integer(id);
}

} // namespace sv2::dialogs
