#pragma once

#include "dialogs/EditDialog.h"
#include "dialogs/GuidedBlocks.h"

namespace sv2::dialogs {

// "Weapon Data" beyond the common controls.
inline constexpr ControlId kRetardedBox{IdSpace::Guided, 1075};
inline constexpr ControlId kDragMultiplierBox{IdSpace::Guided, 1227};
inline constexpr ControlId kMissileRailBox{IdSpace::Guided, 1102};
inline constexpr ControlId kStabilizingFinsBox{IdSpace::Guided, 1062};
inline constexpr ControlId kLiftDragRatioBox{IdSpace::Guided, 1037};
inline constexpr ControlId kCepBox{IdSpace::Guided, 1027};

// "Guidance Data" (the missile and cruise missile dialogs use the same ids for the same values).
inline constexpr ControlId kGuidanceList{IdSpace::Guided, 1076};
// The rest of its ids are in GuidedBlocks.h, shared with the missile and the cruise missile.

// The bomb (type 0): a retarder, and guidance limited to what a bomb can have. Its guidance list
// shows the codes 0, 4, 5, 6 and 8; any other code opens as "None" and is stored as 0.
class BombDialog final : public EditDialog {
public:
    BombDialog();

private:
    void LoadOwn(const weapons::WeaponRecord& record) override;
    void StoreOwn(weapons::WeaponRecord& record) const override;
    void Derive(weapons::WeaponRecord& record) const override;
    void AddRules(Enabling& enabled) const override;
    void InitialValues() override;
};

} // namespace sv2::dialogs
