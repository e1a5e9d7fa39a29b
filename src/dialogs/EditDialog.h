#pragma once

// One weapon edit dialog without its window: template, values and rules. Each weapon type has a
// class derived from EditDialog (BombDialog, MissileDialog, ...); MakeEditDialog (EditDialogs.h)
// makes the one of a type code.
//
// Using one, as the main window and the new-weapon flow do:
//
//   auto dialog = MakeEditDialog(record.Type());
//   dialog->LoadFromRecord(record);          // a new weapon: dialog->SetNewWeaponValues() instead
//   ... the user changes dialog->Values(); after each click or list change the toolkit applies
//       dialog->Enabled() ...
//   if (auto error = dialog->Transfer())     // OK: "Enter a number." and the box, or nothing
//       ...
//   dialog->StoreToRecord(record);           // ends with the type's derived-value step
//
// Adding a dialog (rocket pod, gun pod, ...):
//   1. A header and source pair named after the class, e.g. RocketPodDialog.{h,cpp}, deriving from
//      EditDialog. Give its own controls named ControlId constants of its own IdSpace
//      (kNumRocketsBox{IdSpace::RocketPod, 1093}); the common ids and tables are in CommonControls.h.
//   2. In the source, the constexpr ControlSpec tables of its own groups (DialogTemplate.h), and
//      a function-local static DialogTemplate built from them in the order of its groups and
//      columns: Group(u"Weapon Data", 0).Add(kCommonWeaponData).Add(kPodWeaponData)...
//   3. Controls whose field is a plain copy need no code: LoadFromRecord and StoreToRecord move
//      them by their table entries (texts cut to their field, numbers by their scale, checks as
//      bits; flag fields with check boxes are rebuilt from nothing). Override LoadOwn and StoreOwn
//      only for the controls marked ByRules (conditional or mapped values), AddRules for the
//      enabling rules (each a named pure function of the values returning an Enabling, applied in
//      the order the dialog's description gives), Derive for the type's derived-value step, and
//      InitialValues when a new weapon's dialog does not start from the construction values.
//   4. Return it from MakeEditDialog (EditDialogs.cpp) and add its row to the value tests.

#include "dialogs/DialogTemplate.h"
#include "dialogs/DialogValues.h"
#include "dialogs/Enabling.h"
#include "weapons/RecordLayouts.h"

#include <array>
#include <cstdint>
#include <optional>

namespace sv2::weapons {
union WeaponRecord;
}

namespace sv2::dialogs {

class EditDialog {
public:
    virtual ~EditDialog() = default;
    EditDialog(const EditDialog&) = delete;
    EditDialog& operator=(const EditDialog&) = delete;

    [[nodiscard]] const DialogTemplate& Template() const { return *m_template; }
    [[nodiscard]] std::u16string_view Caption() const { return m_template->Caption(); }
    [[nodiscard]] std::int32_t WeaponType() const { return m_type; }
    [[nodiscard]] DialogValues& Values() { return m_values; }
    [[nodiscard]] const DialogValues& Values() const { return m_values; }

    // Sets the values from a record of the dialog's type; they are then the values the dialog
    // opens with.
    void LoadFromRecord(const weapons::WeaponRecord& record);
    // The values a new weapon's dialog starts from (no record is loaded).
    void SetNewWeaponValues();

    // The enabled state of every control for the values as they are now.
    [[nodiscard]] Enabling Enabled() const;

    // OK's transfer from the controls: the first box that does not hold an acceptable value.
    [[nodiscard]] std::optional<TransferError> Transfer() const { return m_values.Validate(); }

    // Writes the values into record and runs the type's derived-value step. A failed transfer
    // writes nothing and says why. When every control still shows what it showed after
    // LoadFromRecord, the record gets back exactly the bytes it was loaded from: a dialog opened
    // and closed with OK changes nothing.
    std::optional<TransferError> StoreToRecord(weapons::WeaponRecord& record) const;

protected:
    EditDialog(const DialogTemplate& dialog, std::int32_t type);

    // The dialog's own steps, after the shared ones (see the top of this file).
    virtual void LoadOwn(const weapons::WeaponRecord& /*record*/) {}
    virtual void StoreOwn(weapons::WeaponRecord& /*record*/) const {}
    virtual void Derive(weapons::WeaponRecord& record) const = 0;
    virtual void AddRules(Enabling& /*enabled*/) const {}
    virtual void InitialValues() {}

private:
    void LoadCopies(const weapons::WeaponRecord& record);
    void StoreCopies(weapons::WeaponRecord& record) const;

    const DialogTemplate* m_template;
    std::int32_t m_type;
    DialogValues m_values;
    bool m_loaded = false;
    // The record as loaded, aligned like a record: the values read its texts in place.
    alignas(weapons::CruiseMissileRecord) std::array<std::uint8_t, weapons::kMaxRecordSize> m_opening{};
};

} // namespace sv2::dialogs
