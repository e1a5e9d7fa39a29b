// The templates against the record layouts and against themselves, for every dialog there is: each
// control's field is the record field of that name, at its offset, of its kind; labels name one
// control each; every box without a label sits in a titled row.

#include "ControlIdPrinting.h"
#include "dialogs/CruiseMissileDialog.h"
#include "dialogs/EditDialogs.h"
#include "dialogs/FuelTankDialog.h"
#include "dialogs/GuidedBlocks.h"
#include "dialogs/StoreDialog.h"
#include "dialogs/WeaponsRackDialog.h"
#include "weapons/RecordFields.h"
#include "weapons/WeaponTables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace sv2::dialogs;
using sv2::weapons::FieldDescriptor;
using sv2::weapons::FieldKind;

// Fixture for the tests that run once per weapon type. The parameter is the type code, and each
// test builds its own dialog from it, so nothing one test does to a dialog reaches another.
class DialogShapeTest : public ::testing::TestWithParam<std::int32_t> {
protected:
    void SetUp() override {
        m_dialog = MakeEditDialog(GetParam());
        // A fatal failure in SetUp makes googletest skip the test body, so Template() can
        // dereference m_dialog without a check of its own.
        ASSERT_TRUE(m_dialog);
    }
    const DialogTemplate& Template() const { return m_dialog->Template(); }

    // Owns the template too as far as the tests are concerned: the ControlSpec pointers and label
    // views they take are used only while this dialog lives.
    std::unique_ptr<EditDialog> m_dialog;
};

// The descriptor of the record field that holds byte offset.
const FieldDescriptor* FieldAt(std::int32_t type, std::uint32_t offset) {
    // A field covers a half-open byte range. For one at offset 100 and 12 bytes wide, 100 to 111
    // find it and 112 does not. An offset inside a field therefore finds the whole field, which
    // vector components rely on; an offset in no field gives nullptr.
    for (const FieldDescriptor& d : sv2::weapons::RecordFields(type)) {
        if (offset >= d.offset && offset < d.offset + sv2::weapons::FieldWidth(d))
            return &d;
    }
    return nullptr;
}

// The record field is looked up by offset and only then compared by name, so a control with the
// right name at the wrong offset fails, and so does the reverse.
TEST_P(DialogShapeTest, EveryFieldIsTheRecordFieldOfItsName) {
    for (const ControlSpec* spec : Template().Controls()) {
        SCOPED_TRACE("control " + std::to_string(spec->id.number));
        const FieldRef& field = spec->field;
        // Having a field and having a transfer go together: no field means Transfer::None, and the
        // check after this branch demands the converse.
        if (!field.Present()) {
            EXPECT_EQ(spec->transfer, Transfer::None);
            continue;
        }
        EXPECT_NE(spec->transfer, Transfer::None);
        const FieldDescriptor* d = FieldAt(GetParam(), field.offset);
        // Fatal, because d is dereferenced below. It ends the test for this type, so the controls
        // after this one go unchecked until it passes.
        ASSERT_NE(d, nullptr);
        const std::string_view name = field.name;
        const std::size_t dot = name.find('.');
        // A vector is one descriptor in the record but one control per component in the dialog, so
        // name, offset and kind cannot be compared directly as they are for the other fields.
        if (d->kind == FieldKind::Vector3) {
            // "BoosterPosition.y": the component at its place in the vector (in any element of an
            // array of vectors, such as RocketPosition).
            ASSERT_NE(dot, std::string_view::npos);
            EXPECT_EQ(name.substr(0, dot), d->name);
            const std::string_view component = name.substr(dot + 1);
            // Each vector is three 4-byte floats, so the remainder by 12 drops the element index.
            // For the y of a second element the distance is 12 + 4 = 16, 16 % 12 is 4, and 'y' -
            // 'x' gives 4 * 1.
            EXPECT_EQ((field.offset - d->offset) % 12u, 4u * static_cast<unsigned>(component[0] - 'x'));
            EXPECT_EQ(field.kind, FieldKind::Float);
            continue;
        }
        EXPECT_EQ(name, d->name);
        EXPECT_EQ(field.offset, d->offset);
        EXPECT_EQ(field.kind, d->kind);
        EXPECT_EQ(field.count, d->count);
        // The control's description is the record's own, whole.
        EXPECT_TRUE(static_cast<const FieldDescriptor&>(field) == *d);
        // A bit of 0 means that the control stands for the whole field; a control for a single bit
        // needs an unsigned 32-bit field under it.
        if (field.bit != 0) {
            EXPECT_EQ(field.kind, FieldKind::UInt32);
        }
    }
}

TEST_P(DialogShapeTest, ControlKindsFitTheirFields) {
    for (const ControlSpec* spec : Template().Controls()) {
        // Only a plain copy ties the kind of control to the kind of field, so controls with
        // another transfer are left out.
        if (spec->transfer != Transfer::Copy)
            continue;
        SCOPED_TRACE("control " + std::to_string(spec->id.number));
        switch (spec->kind) {
        case ControlKind::Text:
            EXPECT_EQ(spec->field.kind, FieldKind::Text);
            break;
        case ControlKind::Number:
            EXPECT_EQ(spec->field.kind, FieldKind::Float);
            break;
        // Both integer widths are allowed here; the range a box accepts is a matter for OK, which
        // the value tests of each dialog cover.
        case ControlKind::Integer:
        case ControlKind::List:
            EXPECT_TRUE(spec->field.kind == FieldKind::Int16 || spec->field.kind == FieldKind::Int32);
            break;
        case ControlKind::Check:
            // A bit of a flags field, or a whole 0/1 field (Exported, EjectShells, Asymmetrical).
            EXPECT_TRUE(spec->field.bit != 0 || spec->field.kind == FieldKind::Int16 ||
                        spec->field.kind == FieldKind::Int32);
            break;
        }
    }
}

TEST_P(DialogShapeTest, LabelsNameOneControlAndRowsTitleTheOthers) {
    // Shared by all groups, since a script action names a control by its label alone and a label
    // repeated in another group would be ambiguous.
    std::set<std::u16string_view> labels;
    for (const DialogGroup& group : Template().Groups()) {
        EXPECT_FALSE(group.title.empty());
        // Starts again with each group, so a row title cannot carry over into the next one.
        bool inRow = false;
        for (const ControlSpec* spec : group.controls) {
            SCOPED_TRACE("control " + std::to_string(spec->id.number));
            if (!spec->label.empty()) {
                EXPECT_TRUE(labels.insert(spec->label).second) << "label used twice";
                EXPECT_TRUE(spec->rowLabel.empty());
                // A labelled control ends the row. After title, box, box, labelled box, a further
                // box without a label needs a new row title.
                inRow = false;
                continue;
            }
            if (!spec->rowLabel.empty())
                inRow = true;
            // Also passes for the box that carries the row title itself, because inRow has just
            // been set for it.
            EXPECT_TRUE(inRow) << "a box without a label outside a titled row";
        }
    }
    for (const ControlSpec* spec : Template().Controls()) {
        EXPECT_EQ(spec->kind == ControlKind::List, !spec->entries.empty()) << spec->id;
        // Compares addresses, so two controls with the same id would fail here: Find can return
        // only one of them.
        EXPECT_EQ(Template().Find(spec->id), spec);
    }
}

// By type code. The gun pod's is named like its seven siblings, not the stray "v" it once had.
constexpr std::u16string_view kCaptions[] = {
    u"Edit Bomb Data",  u"Edit Missile Data",   u"Edit Rocket Pod Data",   u"Edit Gun Pod Data",
    u"Edit Store Data", u"Edit Fuel Tank Data", u"Edit Weapons Rack Data", u"Edit Cruise Missile Data"};

// The type code indexes kCaptions directly, so the table needs an entry for each code, in code
// order. kOwnSpaces below has the same rule.
TEST_P(DialogShapeTest, CaptionAndTypeAreThoseOfTheWeaponType) {
    EXPECT_EQ(m_dialog->WeaponType(), GetParam());
    EXPECT_EQ(m_dialog->Caption(), kCaptions[GetParam()]);
}

// By type code: the id space of each dialog's own controls.
constexpr IdSpace kOwnSpaces[] = {IdSpace::Guided, IdSpace::Guided,   IdSpace::RocketPod, IdSpace::GunPod,
                                  IdSpace::Store,  IdSpace::FuelTank, IdSpace::Rack,      IdSpace::Guided};

TEST_P(DialogShapeTest, EveryControlIsOfTheCommonSpaceOrTheDialogsOwn) {
    for (const ControlSpec* spec : Template().Controls()) {
        EXPECT_TRUE(spec->id.space == IdSpace::Common || spec->id.space == kOwnSpaces[GetParam()])
            << spec->id;
        // The lookup by number ignores the id space, so this holds only if a number is unique
        // within one dialog, across its common and its own controls.
        EXPECT_EQ(Template().FindNumber(spec->id.number), spec);
    }
}

// Range excludes its end, so the codes run from 0 to kTypeCount - 1.
INSTANTIATE_TEST_SUITE_P(EveryDialog, DialogShapeTest, ::testing::Range(0, sv2::weapons::kTypeCount),
                         [](const auto& info) {
                             std::string name;
                             // Googletest accepts only letters, digits and underscores in a test
                             // name, so spaces and dots are dropped: "Fuel Tank" becomes FuelTank.
                             for (const char16_t c : sv2::weapons::WeaponTypeText(info.param)) {
                                 if (c != u' ' && c != u'.')
                                     name += static_cast<char>(c);
                             }
                             return name;
                         });

TEST(DialogFactoryTest, CodesOutsideTheTypesGiveNone) {
    // The nearest codes on either side of the valid range 0 to 7.
    for (const std::int32_t type : {-1, 8}) {
        EXPECT_EQ(MakeEditDialog(type), nullptr) << type;
        EXPECT_EQ(MakeNewWeaponDialog(type), nullptr) << type;
    }
}

TEST(DialogFactoryTest, TheTypeChoiceNamesEveryTypeOnce) {
    std::set<std::int32_t> types;
    for (const WeaponTypeChoice& choice : kWeaponTypeChoices) {
        EXPECT_TRUE(types.insert(choice.type).second);
        EXPECT_EQ(choice.text, sv2::weapons::WeaponTypeText(choice.type));
        // The lookup must return the table's own entry, not an equal copy, which is why the loop
        // takes each choice by reference.
        EXPECT_EQ(FindWeaponTypeChoice(choice.type), &choice);
    }
    // With the duplicate check above, the size shows that no type is left out.
    EXPECT_EQ(types.size(), 8u);
    EXPECT_EQ(kWeaponTypeChoices.front().text, u"Bomb");
    EXPECT_EQ(kDefaultNewWeaponType, sv2::weapons::kTypeBomb);
}

} // namespace

namespace {

// Numbers repeat across dialogs; each dialog knows only its own control of a number, and an id of
// another dialog names nothing in it: no value, no enabled state.
TEST(ControlIdTest, ADialogAnswersOnlyForItsOwnControlOfANumber) {
    using sv2::weapons::kTypeCruiseMissile;
    using sv2::weapons::kTypeFuelTank;
    using sv2::weapons::kTypeMissile;
    using sv2::weapons::kTypeRack;
    using sv2::weapons::kTypeStore;
    // One dialog type, its own control, and controls of other dialogs that have the same number in
    // another id space.
    struct Case {
        std::int32_t type;
        ControlId own;
        std::vector<ControlId> others;
    };
    const Case cases[] = {
        {kTypeMissile, kLoftedBox, {kStoreMaxFreqBox, kDiameterLimitBox}},
        {kTypeStore, kStoreMaxFreqBox, {kLoftedBox, kDiameterLimitBox}},
        {kTypeRack, kDiameterLimitBox, {kLoftedBox, kStoreMaxFreqBox}},
        {kTypeCruiseMissile, kStartDescentRangeBox, {kTankRightModelBox, kRackRightModelBox}},
        {kTypeFuelTank, kTankRightModelBox, {kStartDescentRangeBox, kRackRightModelBox}},
        {kTypeRack, kRackRightModelBox, {kStartDescentRangeBox, kTankRightModelBox}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " control " + std::to_string(c.own.number));
        const std::unique_ptr<EditDialog> dialog = MakeEditDialog(c.type);
        // Text and state are both set to something other than the defaults. A lookup by number
        // alone would then give "7" and 1 for the foreign ids below instead of empty and 0.
        dialog->Values().SetText(c.own, u"7");
        dialog->Values().SetState(c.own, 1);
        // Everything in the template is enabled, so a false answer for a foreign id can only mean
        // that the id is unknown.
        const Enabling enabled = Enabling::All(dialog->Template());
        ASSERT_NE(dialog->Template().Find(c.own), nullptr);
        EXPECT_EQ(dialog->Template().FindNumber(c.own.number), dialog->Template().Find(c.own));
        EXPECT_TRUE(enabled.IsEnabled(c.own));
        for (const ControlId other : c.others) {
            // The premise of the case: with different numbers, the checks below would pass without
            // proving anything.
            ASSERT_EQ(other.number, c.own.number);
            EXPECT_EQ(dialog->Template().Find(other), nullptr) << other;
            EXPECT_EQ(dialog->Values().Text(other), u"") << other;
            EXPECT_EQ(dialog->Values().State(other), 0) << other;
            EXPECT_FALSE(enabled.Governs(other)) << other;
            EXPECT_FALSE(enabled.IsEnabled(other)) << other;
        }
    }
}

} // namespace
