#pragma once

#include "dialogs/EditDialog.h"
#include "dialogs/MissileDialog.h"

namespace sv2::dialogs {

// Beyond the missile's ids.
inline constexpr ControlId kEcmStrengthBox{IdSpace::Guided, 1029};
inline constexpr ControlId kIsDecoyBox{IdSpace::Guided, 1248};
inline constexpr ControlId kStartDescentRangeBox{IdSpace::Guided, 1264};
inline constexpr ControlId kMinimumAltBox{IdSpace::Guided, 1247};

// The cruise missile (type 7): a missile whose guidance is always inertial homing, with a cruise
// profile, a decoy flag and an ECM strength.
class CruiseMissileDialog final : public EditDialog {
public:
    CruiseMissileDialog();

private:
    void LoadOwn(const weapons::WeaponRecord& record) override;
    void StoreOwn(weapons::WeaponRecord& record) const override;
    void Derive(weapons::WeaponRecord& record) const override;
    void AddRules(Enabling& enabled) const override;
    void InitialValues() override;
};

} // namespace sv2::dialogs
