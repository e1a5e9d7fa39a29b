/*
 * Maps weapon type codes to their edit dialogs and to their entries in the new-weapon choice. A
 * dialog for an existing record and one for a new weapon come from the same switch; the latter
 * also gets its initial values.
 */
#include "dialogs/EditDialogs.h"

#include "dialogs/BombDialog.h"
#include "dialogs/CruiseMissileDialog.h"
#include "dialogs/FuelTankDialog.h"
#include "dialogs/GunPodDialog.h"
#include "dialogs/MissileDialog.h"
#include "dialogs/RocketPodDialog.h"
#include "dialogs/StoreDialog.h"
#include "dialogs/WeaponsRackDialog.h"
#include "weapons/WeaponTables.h"

namespace sv2::dialogs {

// The caller owns the result, which holds no record yet: LoadFromRecord or SetNewWeaponValues has
// to follow.
std::unique_ptr<EditDialog> MakeEditDialog(std::int32_t type) {
    switch (type) {
    case weapons::kTypeBomb:
        return std::make_unique<BombDialog>();
    case weapons::kTypeMissile:
        return std::make_unique<MissileDialog>();
    case weapons::kTypeRocketPod:
        return std::make_unique<RocketPodDialog>();
    case weapons::kTypeGunPod:
        return std::make_unique<GunPodDialog>();
    case weapons::kTypeStore:
        return std::make_unique<StoreDialog>();
    case weapons::kTypeFuelTank:
        return std::make_unique<FuelTankDialog>();
    case weapons::kTypeRack:
        return std::make_unique<WeaponsRackDialog>();
    case weapons::kTypeCruiseMissile:
        return std::make_unique<CruiseMissileDialog>();
    default:
        return nullptr;
    }
}

// Searches by type because the table is in display order: type 7 sits at index 2. The pointer
// refers to the constant table and must not be freed.
const WeaponTypeChoice* FindWeaponTypeChoice(std::int32_t type) {
    for (const WeaponTypeChoice& choice : kWeaponTypeChoices) {
        if (choice.type == type)
            return &choice;
    }
    return nullptr;
}

std::unique_ptr<EditDialog> MakeNewWeaponDialog(std::int32_t type) {
    std::unique_ptr<EditDialog> dialog = MakeEditDialog(type);
    // A type without a dialog passes through as null, so callers must test the result.
    if (dialog)
        dialog->SetNewWeaponValues();
    return dialog;
}

} // namespace sv2::dialogs
