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
    int controlId = 0;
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
    [[nodiscard]] std::u16string_view Text(int id) const;
    // Typing: the box now shows text.
    void SetText(int id, std::u16string_view text);
    // A check box's 0 or 1, a list's entry index (-1 when none is selected).
    [[nodiscard]] int State(int id) const;
    [[nodiscard]] bool Checked(int id) const { return State(id) != 0; }
    void SetState(int id, int state);

    // ---- filling by LoadFromRecord and by a new dialog's initial values ----

    void ShowText(int id, std::u16string_view text);
    // The box shows stored / its scale and keeps stored.
    void ShowNumber(int id, float stored);
    // The box shows shown and keeps stored: a number converted by more than a scale (the rack's
    // angles, shown in degrees rounded to 0.01 and kept in radians).
    void ShowNumber(int id, float shown, float stored);
    // The box shows shown and keeps stored (a field value the shown integer stands for).
    void ShowInteger(int id, std::int64_t shown, double stored);
    void ShowInteger(int id, std::int32_t value) { ShowInteger(id, value, static_cast<double>(value)); }
    // An integer box standing for a float field.
    void ShowInteger(int id, std::int64_t shown, float stored);
    // The values now in place are the ones the dialog opens with.
    void MarkOpened();
    // Every control shows what it showed when the dialog opened.
    [[nodiscard]] bool AsOpened() const;

    // ---- the transfer of OK ----

    // Reads every integer and number box in template order, as the toolkit does; the first that
    // does not hold an acceptable value stops it.
    [[nodiscard]] std::optional<TransferError> Validate() const;

    // After a successful Validate: what a box holds as a value.
    [[nodiscard]] std::int32_t Integer(int id) const;
    [[nodiscard]] float Number(int id) const;
    // The field value behind a box that still shows what LoadFromRecord put there; none once typed
    // over.
    [[nodiscard]] std::optional<double> Kept(int id) const;
    // The same for a box that feeds a float field, bit for bit.
    [[nodiscard]] std::optional<float> KeptFloat(int id) const;
    // What OK stores from a box into its field: the kept value, else the box's value (a number box
    // times its scale).
    [[nodiscard]] float NumberToStore(int id) const;
    [[nodiscard]] std::int32_t IntegerToStore(int id) const;

private:
    struct Slot {
        mutable std::u16string text;
        mutable bool pending = false; // the text is still to be made from `shown`
        bool asShown = true;          // a number or integer box still shows `shown`
        double shown = 0.0;
        double kept = 0.0;
        float keptFloat = 0.0f; // kept as a float field holds it (NaN payloads included)
        int state = 0;
        int openingState = 0;
        bool textChanged = false;   // a text box differs from its opening text
        std::u16string openingText; // held only while textChanged
    };

    Slot* SlotOf(int id);
    const Slot* SlotOf(int id) const;
    std::u16string ShownText(const ControlSpec& spec, const Slot& slot) const;

    const DialogTemplate* m_template;
    std::vector<Slot> m_slots;
};

} // namespace sv2::dialogs
