#pragma once

// The values of one open dialog, one per control of its template, independent of any widget: the
// text a box shows, a check box's 0 or 1, a list's selected entry index (-1: none). The toolkit
// copies them to widgets and back; LoadFromRecord, StoreToRecord and the enabling rules use them
// alone, so all of it runs and is tested without a window.
//
// A number or integer box that LoadFromRecord filled also keeps the exact field value behind the
// text it shows. While the box still shows that text, OK stores the kept value, not the value read
// back from the text: the six-digit display of a number box (or the whole number an integer box
// shows for a fraction) would otherwise change a field the user never touched.

#include "dialogs/DialogTemplate.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sv2::dialogs {

// Why a transfer from the controls stopped: the toolkit's message and the box it concerns.
struct TransferError {
    std::u16string_view message;
    ControlId controlId;
    friend bool operator==(const TransferError&, const TransferError&) = default;
};

class DialogValues final {
public:
    explicit DialogValues(const DialogTemplate& dialog);

    [[nodiscard]] const DialogTemplate& Template() const { return *m_template; }

    // The construction values: every box empty (number and integer boxes 0), every check box clear,
    // every list at entry 0.
    void Reset();

    // ---- as the user sees and changes them (ids of the template; others are ignored or read as
    // empty / 0) ----

    // The text of a text, integer or number box.
    [[nodiscard]] std::u16string_view Text(ControlId id) const;
    // Typing: the box now shows text.
    void SetText(ControlId id, std::u16string_view text);
    // A check box's 0 or 1, a list's entry index (-1 when none is selected).
    [[nodiscard]] int State(ControlId id) const;
    [[nodiscard]] bool Checked(ControlId id) const { return State(id) != 0; }
    void SetState(ControlId id, int state);

    // ---- filling by LoadFromRecord and by a new dialog's initial values ----

    void ShowText(ControlId id, std::u16string_view text);
    // The box shows stored / its scale and keeps stored.
    void ShowNumber(ControlId id, float stored);
    // The box shows shown and keeps stored: a number converted by more than a scale (the rack's
    // angles, shown in degrees rounded to 0.01 and kept in radians).
    void ShowNumber(ControlId id, float shown, float stored);
    // The box shows shown and keeps stored (a field value the shown integer stands for).
    void ShowInteger(ControlId id, std::int64_t shown, double stored);
    void ShowInteger(ControlId id, std::int32_t value) { ShowInteger(id, value, static_cast<double>(value)); }
    // An integer box standing for a float field.
    void ShowInteger(ControlId id, std::int64_t shown, float stored);
    // The values now in place are the ones the dialog opens with.
    void MarkOpened();
    // Every control shows what it showed when the dialog opened.
    [[nodiscard]] bool AsOpened() const;

    // ---- the transfer of OK ----

    // Reads every integer and number box in template order, as the toolkit does; the first that
    // does not hold an acceptable value stops it.
    [[nodiscard]] std::optional<TransferError> Validate() const;

    // After a successful Validate: what a box holds as a value.
    [[nodiscard]] std::int32_t Integer(ControlId id) const;
    [[nodiscard]] float Number(ControlId id) const;
    // The field value behind a box that still shows what LoadFromRecord put there; none once typed
    // over.
    [[nodiscard]] std::optional<double> Kept(ControlId id) const;
    // The same for a box that feeds a float field, bit for bit.
    [[nodiscard]] std::optional<float> KeptFloat(ControlId id) const;
    // What OK stores from a box into its field: the kept value, else the box's value (a number box
    // times its scale).
    [[nodiscard]] float NumberToStore(ControlId id) const;
    [[nodiscard]] std::int32_t IntegerToStore(ControlId id) const;

private:
    friend class EditDialog;

    // LoadFromRecord's table copies, by template index. A text is kept as the place of its field in
    // the dialog's own copy of the record and read only when it is looked at or stored.
    void LoadTextAt(std::size_t at, const char16_t* units, std::size_t capacity);
    void LoadNumberAt(std::size_t at, float stored);
    void LoadIntegerAt(std::size_t at, std::int32_t value);
    void LoadStateAt(std::size_t at, int state) { m_states[at] = state; }
    // Makes the text of a text box from its field when it still waits for that.
    void MaterialiseText(std::size_t at) const;

    int IndexOf(ControlId id) const { return m_template->IndexOf(id); }
    std::u16string ShownText(std::size_t i) const;

    // One entry per control, by template index. Kept as separate arrays so that opening and closing
    // a dialog walks a few small arrays rather than every control's whole state.
    const DialogTemplate* m_template;
    std::vector<ControlKind> m_kinds;
    std::vector<float> m_scales;
    mutable std::vector<std::u16string> m_texts;
    mutable std::vector<std::uint8_t> m_pending; // a box's text is still to be made from its shown value
    std::vector<std::uint8_t> m_asShown;         // a number or integer box still shows its shown value
    std::vector<double> m_shown;
    std::vector<double> m_kept;
    std::vector<float> m_keptFloat; // kept as a float field holds it (NaN payloads included)
    std::vector<int> m_states;
    std::vector<int> m_openingStates;
    std::vector<std::uint8_t> m_textChanged;    // a text box differs from its opening text
    std::vector<std::u16string> m_openingTexts; // held only while the text is changed
    struct FieldText {
        const char16_t* units = nullptr;
        std::size_t capacity = 0;
    };
    mutable std::vector<FieldText> m_fieldTexts; // a text box's field, while its text waits to be read
    bool m_boxTyped = false;                     // some number or integer box was typed into since Reset
    bool m_userChanged = false;                  // SetText or SetState since MarkOpened
};

} // namespace sv2::dialogs
