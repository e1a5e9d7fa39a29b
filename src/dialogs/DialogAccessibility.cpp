#include "dialogs/DialogAccessibility.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace sv2::dialogs {

namespace {

bool IsLetterOrDigit(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

char16_t Lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

char16_t Upper(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

// The positions a mnemonic may take in text, best first: the first letter of each word, then
// every other letter or digit.
std::vector<std::size_t> MnemonicCandidates(std::u16string_view text) {
    std::vector<std::size_t> initials, others;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsLetterOrDigit(text[i]))
            continue;
        const bool initial = i == 0 || !IsLetterOrDigit(text[i - 1]);
        (initial ? initials : others).push_back(i);
    }
    initials.insert(initials.end(), others.begin(), others.end());
    return initials;
}

// "Effect Position (x, y, z)" -> "Effect Position"; "Rocket 7" stays.
std::u16string_view WithoutParenthesis(std::u16string_view text) {
    const std::size_t open = text.rfind(u" (");
    if (open != std::u16string_view::npos && text.back() == u')')
        return text.substr(0, open);
    return text;
}

// The items of a row text's trailing "(x, y, z)", upper-cased where they are single letters.
std::vector<std::u16string> ParenthesisItems(std::u16string_view text) {
    std::vector<std::u16string> items;
    const std::size_t open = text.rfind(u'(');
    if (open == std::u16string_view::npos || text.back() != u')')
        return items;
    std::u16string_view inner = text.substr(open + 1, text.size() - open - 2);
    while (!inner.empty()) {
        const std::size_t comma = inner.find(u',');
        std::u16string_view item = inner.substr(0, comma);
        while (!item.empty() && item.front() == u' ')
            item.remove_prefix(1);
        while (!item.empty() && item.back() == u' ')
            item.remove_suffix(1);
        std::u16string name(item);
        if (name.size() == 1)
            name[0] = Upper(name[0]);
        items.push_back(name);
        if (comma == std::u16string_view::npos)
            break;
        inner.remove_prefix(comma + 1);
    }
    return items;
}

// The text a row's boxes are named by: the row's text, without a trailing "(x, y, z)"; a bare row
// number gets the first word of its group's title ("7" in "Rocket Positions" -> "Rocket 7").
std::u16string RowName(const DialogGroup& group, std::u16string_view rowText) {
    const std::u16string_view text = WithoutParenthesis(rowText);
    const bool number = !text.empty() && std::all_of(text.begin(), text.end(),
                                                     [](char16_t c) { return c >= u'0' && c <= u'9'; });
    if (!number)
        return std::u16string(text);
    const std::u16string_view title = group.title.substr(0, group.title.find(u' '));
    return std::u16string(title) + u" " + std::u16string(text);
}

std::u16string FromAscii(std::string_view text) {
    return std::u16string(text.begin(), text.end());
}

// The name of the column box i of a row holds: the group's column head, else the component of its
// record field ("BoosterPosition.y" -> "Y"), else the row text's "(x, y, z)" item, else what the
// fields of the row's boxes do not share ("CameraYaw" among "CameraPitch" -> "Yaw"), else a number.
std::u16string ColumnName(const DialogGroup& group, const std::vector<const ControlSpec*>& row, std::size_t i,
                          std::u16string_view rowText) {
    if (i < group.columnHeads.size())
        return std::u16string(group.columnHeads[i]);
    const std::string_view field = row[i]->field.name;
    if (const std::size_t dot = field.rfind('.'); dot != std::string_view::npos && dot + 2 == field.size())
        return std::u16string(1, Upper(static_cast<char16_t>(field[dot + 1])));
    const std::vector<std::u16string> items = ParenthesisItems(rowText);
    if (items.size() == row.size())
        return items[i];
    if (!field.empty() && row.size() > 1) {
        std::size_t common = field.size();
        for (const ControlSpec* other : row) {
            const std::string_view o = other->field.name;
            std::size_t n = 0;
            while (n < common && n < o.size() && o[n] == field[n])
                ++n;
            common = n;
        }
        if (common < field.size())
            return FromAscii(field.substr(common));
    }
    return FromAscii(std::to_string(i + 1));
}

} // namespace

std::u16string_view LabelTextOf(const ControlSpec& spec) {
    return spec.label.empty() ? spec.rowLabel : spec.label;
}

std::u16string WithMnemonic(std::u16string_view text, std::size_t at) {
    std::u16string out;
    out.reserve(text.size() + 4);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == at)
            out += u'&';
        out += text[i];
        if (text[i] == u'&')
            out += u'&';
    }
    return out;
}

DialogAccess MakeDialogAccess(const DialogTemplate& dialogTemplate, std::u16string_view reserved) {
    DialogAccess access;
    // Names: the label, or the row's text with the column's name. A row is begun by a control with
    // a label or a row text, as the toolkit lays it out.
    std::vector<std::pair<ControlId, const DialogGroup*>> groupOf;
    for (const DialogGroup& group : dialogTemplate.Groups()) {
        std::vector<std::vector<const ControlSpec*>> rows;
        std::vector<std::u16string_view> rowTexts;
        for (const ControlSpec* spec : group.controls) {
            groupOf.emplace_back(spec->id, &group);
            if (!LabelTextOf(*spec).empty() || rows.empty() || spec->kind == ControlKind::Check ||
                rows.back().front()->kind == ControlKind::Check) {
                rows.emplace_back();
                rowTexts.push_back(LabelTextOf(*spec));
            }
            rows.back().push_back(spec);
        }
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const std::vector<const ControlSpec*>& row = rows[r];
            for (std::size_t i = 0; i < row.size(); ++i) {
                std::u16string name;
                if (!row[i]->label.empty())
                    name = std::u16string(row[i]->label);
                else if (row.size() == 1 && !rowTexts[r].empty())
                    name = std::u16string(rowTexts[r]);
                else
                    name = RowName(group, rowTexts[r]) + (rowTexts[r].empty() ? u"" : u" ") +
                           ColumnName(group, row, i, rowTexts[r]);
                access.names[row[i]->id] = std::move(name);
            }
        }
    }
    // A name two controls would share gets the group's title in front.
    std::map<std::u16string, int> uses;
    for (const auto& [id, name] : access.names)
        ++uses[name];
    for (const auto& [id, group] : groupOf) {
        std::u16string& name = access.names[id];
        if (uses[name] > 1)
            name = std::u16string(group->title) + u" " + name;
    }

    // Mnemonics: a letter unique in the dialog where there is one, else unique in the group.
    std::set<char16_t> buttons;
    for (char16_t c : reserved)
        buttons.insert(Lower(c));
    std::set<char16_t> taken = buttons;
    std::vector<std::pair<ControlId, std::u16string_view>> pending; // texts left without a dialog-wide letter
    std::map<const DialogGroup*, std::set<char16_t>> takenInGroup;
    for (const DialogGroup& group : dialogTemplate.Groups()) {
        for (const ControlSpec* spec : group.controls) {
            const std::u16string_view text = LabelTextOf(*spec);
            if (text.empty())
                continue;
            bool placed = false;
            for (std::size_t at : MnemonicCandidates(text)) {
                if (taken.insert(Lower(text[at])).second) {
                    access.mnemonics[spec->id] = at;
                    takenInGroup[&group].insert(Lower(text[at]));
                    placed = true;
                    break;
                }
            }
            if (!placed)
                pending.emplace_back(spec->id, text);
        }
    }
    for (const auto& [id, text] : pending) {
        const DialogGroup* group = nullptr;
        for (const auto& [controlId, g] : groupOf) {
            if (controlId == id)
                group = g;
        }
        std::set<char16_t>& inGroup = takenInGroup[group];
        for (std::size_t at : MnemonicCandidates(text)) {
            const char16_t letter = Lower(text[at]);
            // The button letters stay the buttons' own.
            if (buttons.count(letter) != 0)
                continue;
            if (inGroup.insert(letter).second) {
                access.mnemonics[id] = at;
                break;
            }
        }
    }
    return access;
}

} // namespace sv2::dialogs
