/*
 * Turns command words into edits of a dialog and reports each outcome as a ScriptResult, with a
 * status and a one-line message. A word is split by ParseAction, matched to a control by
 * FindControl and written into the dialog's DialogValues by ApplyAction. EditWeapon and NewWeapon
 * chain these steps and stop at the first failure, before anything reaches the list, because until
 * then the changes live in a dialog object that is dropped on return. Number and text boxes take
 * whatever is typed; their contents are judged later, by the transfer that belongs to OK. Text is
 * UTF-8 in words, messages and JSON, and UTF-16 inside the dialog.
 */
#include "dialogs/DialogScript.h"

#include "dialogs/CommonControls.h"
#include "dialogs/EditDialogs.h"
#include "platform/CaseFolding.h"
#include "platform/TextEncoding.h"
#include "weapons/WeaponList.h"
#include "weapons/WeaponRecord.h"
#include "weapons/WeaponTables.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <initializer_list>

namespace sv2::dialogs {

namespace {

using json = nlohmann::ordered_json;

std::string Utf8(std::u16string_view text) {
    return platform::Utf16ToUtf8(text);
}

// Messages are built by appending their parts (GCC 12 warns falsely about "text" + std::string).
std::string Join(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts)
        text.append(part);
    return text;
}

// Succeeds only when the whole text is one decimal int. The end pointer must reach the end of the
// text, so "12a" is refused, as are " 12" and "+12", which from_chars does not accept. "-3"
// passes, so callers check the range themselves. A number too large for int comes back as an error
// and gives none.
std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// How a control is named in messages: its id, and its label when it has one.
std::string Describe(const ControlSpec& spec) {
    std::string text = Join({"control ", std::to_string(spec.id.number)});
    if (!spec.label.empty())
        text.append(Join({" \"", Utf8(spec.label), "\""}));
    return text;
}

// These words are the "kind" values in DialogJson, so a reader of that output depends on them. The
// switch has no default; the return after it serves a value that is none of the enumerators.
const char* KindName(ControlKind kind) {
    switch (kind) {
    case ControlKind::Text:
        return "text";
    case ControlKind::Integer:
        return "integer";
    case ControlKind::Number:
        return "number";
    case ControlKind::Check:
        return "check";
    case ControlKind::List:
        return "list";
    }
    return "text";
}

ScriptResult Failure(int status, std::string message) {
    return ScriptResult{status, std::move(message)};
}

// The toolkit's message and the box it concerns.
ScriptResult TransferFailed(const EditDialog& dialog, const TransferError& error) {
    // Find matches the id's space as well as its number, so an error may carry an id this template
    // does not hold. The message then falls back to the bare number.
    const ControlSpec* spec = dialog.Template().Find(error.controlId);
    const std::string control =
        spec ? Describe(*spec) : Join({"control ", std::to_string(error.controlId.number)});
    return Failure(kScriptTransfer, Join({Utf8(error.message), " (", control, ")"}));
}

} // namespace

// Splits at the first "=", so the text may hold more of them: "1093=a=b" gives target "1093" and
// text "a=b". "1093=" is valid and carries an empty text, which is how a box is cleared.
std::optional<DialogAction> ParseAction(std::string_view word) {
    const std::size_t equals = word.find('=');
    if (equals == std::string_view::npos || equals == 0)
        return std::nullopt;
    return DialogAction{std::string(word.substr(0, equals)), std::string(word.substr(equals + 1))};
}

// A target that reads as a whole number is looked up as a control number and nothing else, so a
// label made of digits alone cannot be used as a target. Otherwise exact and case-blind label
// matches are counted in one pass, and a label must be unique to count as found.
const ControlSpec* FindControl(const DialogTemplate& dialog, std::string_view target) {
    if (const std::optional<int> id = WholeNumber(target))
        return dialog.FindNumber(*id);
    const std::u16string label = platform::Utf8ToUtf16(target);
    const ControlSpec* exact = nullptr;
    const ControlSpec* folded = nullptr;
    int exactCount = 0;
    int foldedCount = 0;
    for (const ControlSpec* spec : dialog.Controls()) {
        // Boxes inside a row or grid have no label of their own and can be named by number alone.
        if (spec->label.empty())
            continue;
        if (spec->label == label) {
            exact = spec;
            ++exactCount;
        } else if (platform::EqualsNoCase(spec->label, label)) {
            folded = spec;
            ++foldedCount;
        }
    }
    // Exact matches decide alone once there is one. With labels "Mass" and "MASS", the target
    // "Mass" finds the first, while "mass" matches both by folding and finds none. Two exact
    // matches also give none, since picking either would be a guess.
    if (exactCount > 0)
        return exactCount == 1 ? exact : nullptr;
    return foldedCount == 1 ? folded : nullptr;
}

ScriptResult ApplyAction(EditDialog& dialog, const DialogAction& action) {
    const ControlSpec* spec = FindControl(dialog.Template(), action.target);
    if (!spec)
        return Failure(kScriptUsage, Join({"the dialog has no control '", action.target, "'"}));
    // Enabling is asked for afresh with every action, so the order of the words matters: an action
    // that enables a control has to come before the one that uses it.
    if (!dialog.Enabled().IsEnabled(spec->id))
        return Failure(kScriptUsage, Join({Describe(*spec), " is disabled"}));
    DialogValues& values = dialog.Values();
    switch (spec->kind) {
    case ControlKind::Text:
    case ControlKind::Integer:
    case ControlKind::Number:
        // Any text is taken here, even letters in a number box, as a user could type them. The
        // refusal comes from the transfer, with status 3 instead of 2.
        values.SetText(spec->id, platform::Utf8ToUtf16(action.text));
        break;
    case ControlKind::Check: {
        if (action.text != "0" && action.text != "1")
            return Failure(kScriptUsage, Join({Describe(*spec), " is a check box: give 0 or 1"}));
        values.SetState(spec->id, action.text == "1" ? 1 : 0);
        break;
    }
    case ControlKind::List: {
        const std::optional<int> index = WholeNumber(action.text);
        // A missing number is tested first, because the later tests read *index. Entries count
        // from 0, so a list of three takes 0, 1 and 2.
        if (!index || *index < 0 || static_cast<std::size_t>(*index) >= spec->entries.size())
            return Failure(kScriptUsage, Join({Describe(*spec), " is a list: give an entry index from 0 to ",
                                               std::to_string(spec->entries.size() - 1)}));
        values.SetState(spec->id, *index);
        break;
    }
    }
    return {};
}

// Actions done before the failing one stay in the dialog; nothing is rolled back. Callers that
// must not keep them drop the dialog, as EditWeapon and NewWeapon do. No words at all counts as
// success.
ScriptResult ApplyActions(EditDialog& dialog, std::span<const std::string> words) {
    for (const std::string& word : words) {
        const std::optional<DialogAction> action = ParseAction(word);
        if (!action)
            return Failure(kScriptUsage, Join({"'", word, "' is not an action (ID=TEXT)"}));
        if (ScriptResult result = ApplyAction(dialog, *action); !result.Ok())
            return result;
    }
    return {};
}

// StoreToRecord returns an error or nothing, and nothing means the record was written. The dialog
// itself is const here and keeps its values.
ScriptResult PressOk(const EditDialog& dialog, weapons::WeaponRecord& record) {
    if (const std::optional<TransferError> error = dialog.StoreToRecord(record))
        return TransferFailed(dialog, *error);
    return {};
}

// Two passes are needed so that an exact name later in the list wins over a case-blind match
// earlier. With "aim-9" at 0 and "AIM-9" at 1, asking for "AIM-9" gives 1, where a single pass
// would stop at 0. Among equal names the first is taken.
int FindWeapon(const weapons::WeaponList& list, std::u16string_view name) {
    for (int i = 0; i < list.Count(); ++i) {
        if (weapons::FieldText(list.At(i).common.TypeName) == name)
            return i;
    }
    for (int i = 0; i < list.Count(); ++i) {
        if (platform::EqualsNoCase(weapons::FieldText(list.At(i).common.TypeName), name))
            return i;
    }
    return -1;
}

// As in FindControl, a whole number is settled as a code and never tried as a name, so an invalid
// code gives -1 at once.
std::int32_t ParseWeaponType(std::string_view word) {
    if (const std::optional<int> code = WholeNumber(word))
        return weapons::IsValidType(*code) ? *code : -1;
    const std::u16string text = platform::Utf8ToUtf16(word);
    for (const WeaponTypeChoice& choice : kWeaponTypeChoices) {
        if (platform::EqualsNoCase(choice.text, text))
            return choice.type;
    }
    return -1;
}

// The ordered json type keeps keys in the order they are assigned, so the assignments below fix
// the layout of the output. Controls follow template order.
std::string DialogJson(const EditDialog& dialog) {
    const DialogValues& values = dialog.Values();
    const Enabling enabled = dialog.Enabled();
    json controls = json::array();
    for (const ControlSpec* spec : dialog.Template().Controls()) {
        json control;
        control["id"] = spec->id.number;
        control["kind"] = KindName(spec->kind);
        // A null label tells the reader that this control can be named by its number only.
        control["label"] = spec->label.empty() ? json(nullptr) : json(Utf8(spec->label));
        control["enabled"] = enabled.IsEnabled(spec->id);
        if (spec->kind == ControlKind::List) {
            control["index"] = values.State(spec->id);
            json entries = json::array();
            for (const std::u16string_view entry : spec->entries)
                entries.push_back(Utf8(entry));
            control["entries"] = std::move(entries);
        } else if (spec->kind == ControlKind::Check) {
            // The same "0" and "1" that ApplyAction accepts, so a value printed here can be given
            // back in an action.
            control["text"] = values.Checked(spec->id) ? "1" : "0";
        } else {
            control["text"] = Utf8(values.Text(spec->id));
        }
        controls.push_back(std::move(control));
    }
    json out;
    out["caption"] = Utf8(dialog.Caption());
    out["controls"] = std::move(controls);
    return out.dump(2);
}

OpenedDialog OpenWeaponDialog(const weapons::WeaponList& list, std::u16string_view name) {
    OpenedDialog opened;
    // The index is set before the dialog is made, so it is valid even when the result is a failure
    // for want of a dialog. Callers must test the result before they use the dialog pointer, which
    // is null in both failure cases.
    opened.index = FindWeapon(list, name);
    if (opened.index < 0) {
        opened.result = Failure(kScriptNotFound, Join({"no weapon named '", Utf8(name), "'"}));
        return opened;
    }
    const weapons::WeaponRecord& record = list.At(opened.index);
    opened.dialog = MakeEditDialog(record.Type());
    if (!opened.dialog) {
        // An empty type text means the code itself is unknown, so the message gives the number; a
        // known type is named instead.
        const std::u16string_view type = weapons::WeaponTypeText(record.Type());
        opened.result = Failure(
            kScriptUsage,
            type.empty() ? Join({"the weapon's type code ", std::to_string(record.Type()), " has no dialog"})
                         : Join({"the ", Utf8(type), " dialog is not available yet"}));
        return opened;
    }
    opened.dialog->LoadFromRecord(record);
    return opened;
}

ScriptResult EditWeapon(weapons::WeaponList& list, std::u16string_view name,
                        std::span<const std::string> actions) {
    OpenedDialog opened = OpenWeaponDialog(list, name);
    if (!opened.result.Ok())
        return opened.result;
    if (ScriptResult result = ApplyActions(*opened.dialog, actions); !result.Ok())
        return result;
    // The first point at which the list's own record can change.
    return PressOk(*opened.dialog, list.At(opened.index));
}

ScriptResult NewWeapon(weapons::WeaponList& list, std::string_view typeWord,
                       std::span<const std::string> actions) {
    const std::int32_t type = ParseWeaponType(typeWord);
    if (type < 0)
        return Failure(kScriptUsage, Join({"'", typeWord, "' is not a weapon type (0-7 or its name)"}));
    std::unique_ptr<EditDialog> dialog = MakeNewWeaponDialog(type);
    if (!dialog)
        return Failure(kScriptUsage, Join({"the ", Utf8(FindWeaponTypeChoice(type)->text),
                                           " dialog is not available yet"}));
    if (ScriptResult result = ApplyActions(*dialog, actions); !result.Ok())
        return result;
    // OK closes the dialog only when every box holds an acceptable value.
    if (const std::optional<TransferError> error = dialog->Transfer())
        return TransferFailed(*dialog, *error);
    // The name is checked as it will be stored: a longer text keeps only its first 63 characters,
    // which must not be a name the list already has.
    std::u16string_view name = dialog->Values().Text(kTypeNameBox);
    // One unit of the array is left for the terminating zero, and taking the size from the layout
    // keeps the check in step with the record.
    constexpr std::size_t kStoredName = std::size(weapons::CommonPart{}.TypeName) - 1;
    name = name.substr(0, kStoredName);
    // The comparison ignores case, so "mk-82" is refused when the list has "MK-82". This runs
    // after the transfer, so a refused box is reported ahead of a taken name.
    for (const weapons::WeaponRecord* record : list) {
        if (platform::EqualsNoCase(weapons::FieldText(record->common.TypeName), name))
            return Failure(kScriptNameTaken, Join({"Weapon Name ", Utf8(name), " already exists!"}));
    }
    std::unique_ptr<weapons::WeaponRecord> record = weapons::NewRecord(type);
    if (!record)
        return Failure(kScriptUsage, "no record could be made");
    // The record is still owned here and not yet in the list, so a failure frees it and leaves the
    // list untouched.
    if (ScriptResult result = PressOk(*dialog, *record); !result.Ok())
        return result;
    list.Append(std::move(record));
    return {};
}

} // namespace sv2::dialogs
