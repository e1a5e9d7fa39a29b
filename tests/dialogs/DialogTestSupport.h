#pragma once

// Invented weapons and one harness for the value tests of every dialog: open a record in its
// dialog, act as the user, press OK into a copy of the record, and hand all of it to the case.

#include "ControlIdPrinting.h"
#include "dialogs/DialogScript.h"
#include "dialogs/EditDialogs.h"
#include "weapons/DerivedValues.h"
#include "weapons/WeaponRecord.h"
#include "weapons/WeaponTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace sv2::dialogs::testing {

using weapons::WeaponRecord;

// A weapon of the type with a value in every field a dialog shows, many of them with more than six
// significant digits (so a display that rounds would show), derived as after an edit.
inline std::unique_ptr<WeaponRecord> InventedWeapon(std::int32_t type) {
    std::unique_ptr<WeaponRecord> r = weapons::NewRecord(type);
    weapons::CommonPart& c = r->common;
    weapons::SetFieldText(c.TypeName, u"Harrow Test Store");
    weapons::SetFieldText(c.FullName, u"Harrow invented test store, long form of its name");
    weapons::SetFieldText(c.ModelName, u"harrow_model");
    weapons::SetFieldText(c.NationName, u"Invented Republic");
    weapons::SetFieldText(c.SpecificStationCode, u"HRW");
    weapons::SetFieldText(c.EffectClassName, u"harrow_blast");
    c.Mass = 231.456789f;
    c.Diameter = 0.3217f;
    c.Length = 2.7182818f;
    c.SubsonicDragCoeff = 0.3141592f;
    c.SupersonicDragCoeff = 0.5772157f;
    c.StartYear = 1971;
    c.EndYear = 1999;
    c.BaseQuantity = 120;
    c.Exported = 1;
    c.ExportStartYear = 1975;
    c.ExportEndYear = 1990;
    c.Availability = 2;
    c.ExportAvailability = 1;
    c.AttachmentType = 0x1 | 0x20 | 0x8000;
    c.ReleaseDelay = 0.125f;
    if (type == weapons::kTypeBomb || type == weapons::kTypeMissile || type == weapons::kTypeCruiseMissile) {
        weapons::GuidedPart& g = r->Guided();
        g.WarheadType = 0;
        g.Explosives = 87.654321f;
        g.FusingDistance = 3.3333333f;
        g.GuidanceType = type == weapons::kTypeBomb ? 4 : (type == weapons::kTypeMissile ? 13 : 7);
        g.Accuracy = 85;
        g.ArmingTime = 1.2345678f;
        g.MaxTurnRate = 25.123456f;
        g.MaxLaunchG = 4.5f;
        g.SeekerFOV = 12.345678f;
        g.SeekerGimbleLimit = 45.678901f;
        g.SeekerTrackRate = 20.202020f;
        g.SeekerRange = 3141.5927f;
        g.LockonChance = 90;
        g.LaunchReliability = 95;
        g.CEP = 7.7777777f;
        g.LiftDragRatio = 1.4142136f;
        g.MinFreq = 8.5f;
        g.MaxFreq = 12.25f;
        g.ReleaseAnimationID = 2;
        g.ReleaseAnimationTime = 0.6666667f;
        g.ReleaseAnimationDelay = 0.1f;
    }
    if (type == weapons::kTypeMissile || type == weapons::kTypeCruiseMissile) {
        weapons::MotorPart& m = r->Motor();
        m.MinLaunchRange = 1234.5678f;
        m.MaxLaunchRange = 45678.912f;
        m.Duration = 61.123456f;
        m.CounterCountermeasure = 0.75f;
        m.NoiseRejection = 0.6f;
        m.CapabilityFlags = weapons::kCapIffInterrogator | weapons::kCapSustainer;
        m.BoosterStart = 0.1f;
        m.BoosterDuration = 2.5f;
        m.BoosterAccel = 20.0f;
        m.SustainerDuration = 30.303030f;
        m.SustainerAccel = 3.3f;
        weapons::SetFieldText(m.BoosterEffectName, u"boost_fx");
        weapons::SetFieldText(m.BoosterSoundName, u"boost_snd");
        weapons::SetFieldText(m.BoosterNodeName, u"boost_node");
        weapons::SetFieldText(m.SustainerEffectName, u"sus_fx");
        weapons::SetFieldText(m.SustainerSoundName, u"sus_snd");
        weapons::SetFieldText(m.InFlightEffectName, u"trail_fx");
        weapons::SetFieldText(m.InFlightSoundName, u"trail_snd");
        m.BoosterPosition = {0.0f, -0.1234567f, -1.5f};
        m.SustainerPosition = {0.0f, 0.0f, -1.6180339f};
    }
    if (type == weapons::kTypeCruiseMissile) {
        r->cruiseMissile.cruise.StartDecentRange = 15432.1f;
        r->cruiseMissile.cruise.MinimumAltitude = 30.48f;
        r->cruiseMissile.cruise.JammerStrength = 2.7f;
    }
    weapons::DeriveValues(*r);
    return r;
}

// What a case sees: the dialog after the actions, its enabled states, the record before and after
// OK, and OK's refusal when there was one.
struct Run {
    const EditDialog* dialog = nullptr;
    Enabling enabled;
    const WeaponRecord* before = nullptr;
    const WeaponRecord* after = nullptr;
    ScriptResult actions;
    std::optional<TransferError> refused;

    const EditDialog& Dialog() const { return *dialog; }
    std::u16string Shown(ControlId id) const { return std::u16string(dialog->Values().Text(id)); }
    int State(ControlId id) const { return dialog->Values().State(id); }
    bool Unchanged() const { return std::memcmp(before->bytes, after->bytes, weapons::kMaxRecordSize) == 0; }
};

struct DialogCase {
    const char* name;
    void (*prepare)(WeaponRecord& record); // changes to the invented weapon before it is opened
    std::vector<std::string> actions;      // "ID=TEXT" as the dialog command takes them
    void (*check)(const Run& run);
};

inline std::ostream& operator<<(std::ostream& out, const DialogCase& c) {
    return out << c.name;
}

inline std::string CaseName(const ::testing::TestParamInfo<DialogCase>& info) {
    return info.param.name;
}

// Opens the invented weapon of the type, changed by the case, and runs the case.
inline void RunCase(std::int32_t type, const DialogCase& c) {
    std::unique_ptr<WeaponRecord> record = InventedWeapon(type);
    if (c.prepare)
        c.prepare(*record);
    std::unique_ptr<EditDialog> dialog = MakeEditDialog(type);
    ASSERT_TRUE(dialog);
    dialog->LoadFromRecord(*record);
    Run run;
    run.actions = ApplyActions(*dialog, c.actions);
    ASSERT_TRUE(run.actions.Ok()) << run.actions.message;
    WeaponRecord after = *record;
    run.refused = dialog->StoreToRecord(after);
    run.dialog = dialog.get();
    run.enabled = dialog->Enabled();
    run.before = record.get();
    run.after = &after;
    c.check(run);
}

} // namespace sv2::dialogs::testing
