// A weapon the editor saves into a mod and loads again compares equal to what was saved, by the
// one comparison the State column, the save and `diff` share; and whatever a record holds, once
// saved and reloaded, a second save writes nothing. Both for every type, on seeded random values.
#include "mods/ModWorkflowFixture.h"

#include "dialogs/CommonControls.h"
#include "dialogs/EditDialogs.h"
#include "framework/SaveChangesPrompt.h"
#include "ini/IniValues.h"
#include "mods/ModLoader.h"
#include "mods/ModSaver.h"
#include "mods/StockComparison.h"
#include "weapons/DerivedValues.h"
#include "weapons/IniCarriedForm.h"
#include "weapons/RecordFields.h"
#include "weapons/WeaponIniWriter.h"
#include "weapons/WeaponTables.h"

#include <cmath>
#include <cstring>
#include <random>
#include <string>

namespace {

using namespace sv2;
using sv2::testing::ModWorkflowTest;

class SaveLoadPropertyTest : public ModWorkflowTest {
protected:
    SaveLoadPropertyTest() {
        tmp.MakeFolders(Weapons("mod"));
        mods::LoadModWeapons(ws, tmp.Internal(Saved("mod")), u"");
    }

    // Saves the records into the mod as the list being edited and loads the mod into a fresh
    // workspace, which is returned with its list filled as the editor fills it.
    std::unique_ptr<mods::ModWorkspace>
    SaveAndLoad(const std::vector<std::unique_ptr<weapons::WeaponRecord>>& records) {
        ws.list.Free();
        for (const auto& r : records)
            ws.list.Append(weapons::CopyRecord(*r));
        framework::SaveChangesPrompt prompt;
        EXPECT_TRUE(mods::ExecuteModSave(mods::PlanModSave(ws), ws, prompt).Succeeded());
        auto fresh = std::make_unique<mods::ModWorkspace>();
        mods::LoadModWeapons(*fresh, tmp.Internal(Saved("mod")), u"");
        mods::CopyModToList(*fresh);
        return fresh;
    }

    static const weapons::WeaponRecord* Named(const weapons::WeaponArray& array, std::u16string_view name) {
        for (const auto& r : array.Records()) {
            if (weapons::FieldText(r->common.TypeName) == name)
                return r.get();
        }
        return nullptr;
    }

    // The weapon of saved's name in the loaded mod, once it is checked to compare equal to saved
    // with no field differing; null, a failure, when the load lost it.
    static const weapons::WeaponRecord* CameBackSame(const weapons::WeaponRecord& saved,
                                                     const weapons::WeaponArray& mod) {
        const std::u16string_view name = weapons::FieldText(saved.common.TypeName);
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        const weapons::WeaponRecord* back = Named(mod, name);
        EXPECT_NE(back, nullptr);
        if (back == nullptr)
            return nullptr;
        EXPECT_TRUE(mods::StockComparison::Same(saved, *back));
        for (const weapons::FieldDescriptor* field : mods::StockComparison::DifferingFields(saved, *back))
            ADD_FAILURE() << "differs after the round trip: " << field->name;
        return back;
    }

    std::mt19937 random{20261216};
};

std::u16string Name(std::mt19937& random, std::size_t length) {
    static constexpr char16_t kLetters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::u16string out;
    for (std::size_t i = 0; i < length; ++i)
        out += kLetters[random() % (std::size(kLetters) - 1)];
    return out;
}

// A number as a modder types it: up to six decimals.
std::u16string TypedNumber(std::mt19937& random) {
    const long whole = static_cast<long>(random() % 20000);
    const long fraction = static_cast<long>(random() % 1000000);
    std::string text = std::to_string(whole) + "." + std::to_string(1000000 + fraction).substr(1);
    return std::u16string(text.begin(), text.end());
}

// Through each type's edit dialog, as a modder makes a weapon: every control given a value as
// typed, clicked or chosen. Saved and loaded, each compares equal to what was saved.
TEST_F(SaveLoadPropertyTest, TypedValuesCompareEqualAfterASaveAndALoad) {
    std::vector<std::unique_ptr<weapons::WeaponRecord>> made;
    for (std::int32_t type = 0; type < weapons::kTypeCount; ++type) {
        for (int trial = 0; trial < 6; ++trial) {
            auto dialog = dialogs::MakeNewWeaponDialog(type);
            ASSERT_NE(dialog, nullptr);
            // Unique names that can be folder names, typed into the name box.
            const std::u16string name = u"W" + std::u16string(1, static_cast<char16_t>(u'a' + type)) +
                                        std::u16string(1, static_cast<char16_t>(u'a' + trial));
            for (const dialogs::ControlSpec* control : dialog->Template().Controls()) {
                // A modder types only into the boxes the dialog lets them use.
                const dialogs::Enabling enabled = dialog->Enabled();
                if (enabled.Governs(control->id) && !enabled.IsEnabled(control->id))
                    continue;
                if (control->id == dialogs::kTypeNameBox) {
                    dialog->Values().SetText(control->id, name);
                    continue;
                }
                switch (control->kind) {
                case dialogs::ControlKind::Text:
                    dialog->Values().SetText(control->id, Name(random, 1 + random() % 20));
                    break;
                case dialogs::ControlKind::Integer: {
                    const std::string text = std::to_string(random() % 90);
                    dialog->Values().SetText(control->id, std::u16string(text.begin(), text.end()));
                    break;
                }
                case dialogs::ControlKind::Number:
                    dialog->Values().SetText(control->id, TypedNumber(random));
                    break;
                case dialogs::ControlKind::Check:
                    dialog->Values().SetState(control->id, static_cast<int>(random() % 2));
                    break;
                case dialogs::ControlKind::List:
                    if (!control->entries.empty())
                        dialog->Values().SetState(control->id,
                                                  static_cast<int>(random() % control->entries.size()));
                    break;
                }
            }
            auto record = weapons::NewRecord(type);
            ASSERT_EQ(dialog->StoreToRecord(*record), std::nullopt) << "type " << type;
            made.push_back(std::move(record));
        }
    }
    const auto loaded = SaveAndLoad(made);
    for (const auto& saved : made)
        CameBackSame(*saved, loaded->mod);
}

// What no INI file carries, set to something else than a load gives: the weapon saves to the same
// file, so it is still the same weapon by the shared comparison, field by field too.
TEST_F(SaveLoadPropertyTest, WhatNoIniFileCarriesDoesNotMakeAWeaponDiffer) {
    std::vector<std::unique_ptr<weapons::WeaponRecord>> plain;
    for (std::int32_t type = 0; type < weapons::kTypeCount; ++type) {
        auto record = weapons::NewRecord(type);
        weapons::SetFieldText(record->common.TypeName,
                              u"N" + std::u16string(1, static_cast<char16_t>(u'a' + type)));
        if (type == weapons::kTypeStore)
            record->store.StoreType = 4; // a camera, which the noise below leaves one
        plain.push_back(std::move(record));
    }
    // As loaded once: every derived value is what a load makes it.
    const auto base = SaveAndLoad(plain);
    std::vector<std::unique_ptr<weapons::WeaponRecord>> noisy;
    for (const weapons::WeaponRecord* loaded : base->list) {
        auto r = weapons::CopyRecord(*loaded);
        weapons::CommonPart& c = r->common;
        // Every flag bit the type neither writes nor derives, as a stock record may hold them.
        c.WeaponFlags |= ~weapons::IniCarriedFlagBits(*r);
        ASSERT_NE(c.WeaponFlags & weapons::kFlagOptionalPart, 0u);
        c.Exported = 0;
        c.ExportStartYear = 1999;
        c.ExportEndYear = 2001;
        c.ExportAvailability = 3;
        c.FullName[60] = u'Z'; // after the terminator
        c.Mass = 1.0e-7f;      // past six decimals
        switch (r->Type()) {
        case weapons::kTypeBomb:
            r->Guided().MinFreq = 0.5f;
            r->Guided().MaxFreq = 0.0f;
            r->Guided().ReleaseAnimationID = -5;
            r->Guided().ReleaseAnimationTime = 2.0f;
            break;
        case weapons::kTypeMissile:
        case weapons::kTypeCruiseMissile:
            r->Guided().MinFreq = 3.0f;
            r->Motor().CapabilityFlags &= ~weapons::kCapSustainer;
            r->Motor().SustainerDuration = 5.0f;
            r->Motor().SustainerPosition = {1.0f, 2.0f, 3.0f};
            weapons::SetFieldText(r->Motor().SustainerEffectName, u"Smoke");
            break;
        case weapons::kTypeRocketPod:
            weapons::SetFieldText(c.EffectClassName, u"Sparks");
            r->rocketPod.NumRockets = 2;
            r->rocketPod.RocketPosition[5] = {1.0f, 1.0f, 1.0f};
            break;
        case weapons::kTypeGunPod:
            r->gunPod.EjectShells = 0;
            r->gunPod.EjectPosition = {1.0f, 2.0f, 3.0f};
            break;
        case weapons::kTypeStore:
            r->store.SeekerNodeHandle = 7;
            r->store.JammerStrength = 5.0f; // a jammer's and a dispenser's, on a camera
            r->store.NumChaff = 3;
            r->store.EODisplayFlags &= ~weapons::kEoCameraStore;
            break;
        case weapons::kTypeFuelTank:
            r->fuelTank.Asymmetrical = 0;
            weapons::SetFieldText(r->fuelTank.RightModelName, u"Right");
            break;
        case weapons::kTypeRack:
            r->rack.NumWeapons = 9;
            r->rack.AttachmentAngle[0] = {0.1234567f, 1.0e-9f, 3.0f};
            r->rack.Asymmetrical = 0;
            weapons::SetFieldText(r->rack.RightModelName, u"Right");
            break;
        default:
            break;
        }
        noisy.push_back(std::move(r));
    }
    const auto back = SaveAndLoad(noisy);
    for (const auto& saved : noisy) {
        const std::u16string_view name = weapons::FieldText(saved->common.TypeName);
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        const weapons::WeaponRecord* loaded = Named(back->mod, name);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(weapons::RecordsEqual(*saved, *loaded), 0) << "the noise is what a load drops";
        EXPECT_TRUE(mods::StockComparison::Same(*saved, *loaded));
        EXPECT_TRUE(mods::StockComparison::Same(*loaded, *saved));
        for (const weapons::FieldDescriptor* field : mods::StockComparison::DifferingFields(*saved, *loaded))
            ADD_FAILURE() << "differs: " << field->name;
        // While a change the file does carry still counts, and alone.
        auto longer = weapons::CopyRecord(*saved);
        longer->common.Length += 0.5f;
        EXPECT_FALSE(mods::StockComparison::Same(*longer, *loaded));
        const auto differing = mods::StockComparison::DifferingFields(*longer, *loaded);
        ASSERT_EQ(differing.size(), 1u);
        EXPECT_EQ(differing[0]->name, "Length");
    }
}

// Any bytes at all in every field: after one save and reload, a second save writes no weapon.
TEST_F(SaveLoadPropertyTest, AfterOneSaveAndReloadASecondSaveWritesNothing) {
    std::vector<std::unique_ptr<weapons::WeaponRecord>> made;
    for (std::int32_t type = 0; type < weapons::kTypeCount; ++type) {
        for (int trial = 0; trial < 6; ++trial) {
            auto record = weapons::NewRecord(type);
            for (const weapons::FieldDescriptor& field : weapons::RecordFields(type)) {
                if (field.kind == weapons::FieldKind::Text) {
                    const std::u16string text = Name(random, random() % field.count);
                    std::memcpy(record->bytes + field.offset, text.data(), text.size() * sizeof(char16_t));
                    continue;
                }
                for (std::uint32_t i = 0; i < weapons::FieldWidth(field); ++i)
                    record->bytes[field.offset + i] = static_cast<std::uint8_t>(random());
            }
            record->common.WeaponDataType = type;
            weapons::SetFieldText(record->common.TypeName,
                                  u"R" + std::u16string(1, static_cast<char16_t>(u'a' + type)) +
                                      std::u16string(1, static_cast<char16_t>(u'a' + trial)));
            made.push_back(std::move(record));
        }
    }
    auto loaded = SaveAndLoad(made);
    ASSERT_EQ(loaded->list.Count(), static_cast<int>(made.size()));
    const mods::ModSavePlan again = mods::PlanModSave(*loaded);
    for (const mods::SaveAction& action : again.actions) {
        EXPECT_NE(action.kind, mods::SaveAction::Kind::WriteWeapon)
            << std::string(action.weaponName.begin(), action.weaponName.end());
        EXPECT_NE(action.kind, mods::SaveAction::Kind::WriteListFile);
    }
    // And the reloaded weapons load again as themselves.
    std::vector<std::unique_ptr<weapons::WeaponRecord>> first;
    for (const weapons::WeaponRecord* r : loaded->list)
        first.push_back(weapons::CopyRecord(*r));
    const auto second = SaveAndLoad(first);
    for (const auto& r : first) {
        const weapons::WeaponRecord* back = Named(second->mod, weapons::FieldText(r->common.TypeName));
        ASSERT_NE(back, nullptr);
        for (const weapons::FieldDescriptor* field : mods::StockComparison::DifferingFields(*r, *back))
            ADD_FAILURE() << "not stable after a second round trip: " << field->name;
    }
}

// A number as typed with six decimals, read as the reader reads it.
float TypedSixDecimals(double value) {
    return ini::FloatAsWritten(static_cast<float>(value));
}

// A retarded weapon's DragArea goes into its file as the ratio to the cross-section, six decimals
// of it, and comes back multiplied by the cross-section. With huge ratios and tiny or damaged
// cross-sections that product rounds, yet the weapon is what it was: typed values compare equal
// after a save and a load, and once loaded a weapon saves to the same text and loads as itself.
TEST_F(SaveLoadPropertyTest, ARetardedWeaponsDragAreaSurvivesEverySave) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    struct Made {
        std::unique_ptr<weapons::WeaponRecord> record;
        bool typed; // as the dialog makes it, with a cross-section its diameter gives
    };
    std::vector<Made> made;
    // Bombs write their multiplier; a missile's file carries none and it reads back as the default.
    for (const std::int32_t type : {weapons::kTypeBomb, weapons::kTypeMissile}) {
        for (int trial = 0; trial < 80; ++trial) {
            auto r = weapons::NewRecord(type);
            const std::string name = "D" + std::to_string(type) + "_" + std::to_string(trial);
            weapons::SetFieldText(r->common.TypeName, std::u16string(name.begin(), name.end()));
            weapons::CommonPart& c = r->common;
            c.WeaponFlags |= weapons::kFlagRetarded;
            c.Mass = 250.0f;
            c.Length = 3.5f;
            // A cross-section of 1e-6 to 1e3 through the diameter that gives it, and a multiplier
            // of 1e7 to 1e9 or of 4 to 8 (where the six decimals hold fewer digits than the float
            // and the quotient can round to another text), both typed.
            const double area = std::pow(10.0, -6.0 + 9.0 * unit(random));
            c.Diameter = TypedSixDecimals(std::sqrt(area / 0.7853982));
            const double ratio =
                trial % 2 == 0 ? 4.0 + 4.0 * unit(random) : std::pow(10.0, 7.0 + 2.0 * unit(random));
            c.DragArea = TypedSixDecimals(ratio);
            weapons::DeriveValues(*r);
            bool typed = true;
            // A damaged stock record: a cross-section its diameter does not give, negative or
            // zero, or a DragArea no typed multiplier gives.
            if (trial % 10 == 1) {
                constexpr float kOdd[] = {0.0f, -1.0e-6f, -0.5f, -750.0f, 3.0e-5f};
                c.CrossSectionArea = kOdd[(trial / 10) % std::size(kOdd)];
                typed = false;
            } else if (trial % 10 == 3) {
                c.DragArea = static_cast<float>(c.DragArea * (1.0 + unit(random) * 1.0e-3));
                typed = false;
            }
            made.push_back({std::move(r), typed});
        }
    }
    std::vector<std::unique_ptr<weapons::WeaponRecord>> records;
    for (const Made& m : made)
        records.push_back(weapons::CopyRecord(*m.record));
    const auto loaded = SaveAndLoad(records);
    ASSERT_EQ(loaded->list.Count(), static_cast<int>(made.size()));
    for (const Made& m : made) {
        if (!m.typed)
            continue;
        const std::u16string_view name = weapons::FieldText(m.record->common.TypeName);
        const weapons::WeaponRecord* back = Named(loaded->mod, name);
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(mods::StockComparison::Same(*m.record, *back))
            << std::string(name.begin(), name.end()) << ": " << m.record->common.DragArea << " came back as "
            << back->common.DragArea;
    }
    // Once loaded, a second save writes nothing, and a save of the loaded weapons writes the text
    // they were loaded from and loads as them again.
    for (const mods::SaveAction& action : mods::PlanModSave(*loaded).actions) {
        EXPECT_NE(action.kind, mods::SaveAction::Kind::WriteWeapon)
            << std::string(action.weaponName.begin(), action.weaponName.end());
    }
    std::vector<std::unique_ptr<weapons::WeaponRecord>> first;
    for (const weapons::WeaponRecord* r : loaded->list)
        first.push_back(weapons::CopyRecord(*r));
    const auto second = SaveAndLoad(first);
    for (const auto& r : first) {
        const std::u16string_view name = weapons::FieldText(r->common.TypeName);
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        const weapons::WeaponRecord* back = CameBackSame(*r, second->mod);
        if (back == nullptr)
            continue;
        weapons::WeaponList once;
        weapons::WeaponList twice;
        once.Append(weapons::CopyRecord(*r));
        twice.Append(weapons::CopyRecord(*back));
        EXPECT_EQ(weapons::WeaponIniFileBytes(once), weapons::WeaponIniFileBytes(twice))
            << r->common.DragArea << " came back as " << back->common.DragArea;
    }
}

} // namespace
