/*
 * Flattens a save plan into the lines of a preview and gives the wording for each kind of line.
 * DescribeSavePlan goes through the plan's actions in order, appends the kept files and the
 * skipped weapons, and last changes the separators of all file paths at once. SavePlanWhatText
 * turns a line's kind into its text, so a new kind needs a case there as well.
 */
#include "mods/SavePlanLines.h"

#include "files/PathUtils.h"
#include "weapons/WeaponListFile.h"

#include <algorithm>

namespace sv2::mods {

std::u16string_view SavePlanWhatText(SavePlanLine::What what) {
    switch (what) {
    case SavePlanLine::What::MakeFolder:
        return u"Create folder";
    case SavePlanLine::What::Write:
        return u"Write";
    case SavePlanLine::What::Retire:
        return u"Retire to _deleted.BAK";
    case SavePlanLine::What::Delete:
        return u"Delete";
    case SavePlanLine::What::Keep:
        return u"Keep (unread at load)";
    case SavePlanLine::What::Skip:
        return u"Skip (name cannot be a folder)";
    case SavePlanLine::What::Rename:
        return u"Rename folder as its weapon";
    }
    return {};
}

std::vector<SavePlanLine> DescribeSavePlan(const ModSavePlan& plan) {
    using What = SavePlanLine::What;
    std::vector<SavePlanLine> lines;
    for (const SaveAction& action : plan.actions) {
        switch (action.kind) {
        case SaveAction::Kind::MakeFolder:
            lines.push_back({What::MakeFolder, action.shown, action.weaponName});
            break;
        case SaveAction::Kind::RetireIni:
            lines.push_back({What::Retire, action.shown, action.weaponName});
            break;
        case SaveAction::Kind::WriteListFile:
            lines.push_back({What::Write, action.shown, u"(every weapon of the list)"});
            break;
        case SaveAction::Kind::DeleteFile:
            lines.push_back({What::Delete, action.shown, {}});
            break;
        case SaveAction::Kind::WriteWeapon: {
            // One action gives two lines, the INI file here and its data file below. The folder is
            // what precedes the last backslash: Mortar\Mortar.ini gives Mortar. This cut relies on
            // the game's separators, so they may be changed only after every line is built.
            lines.push_back({What::Write, action.shown, action.weaponName});
            // The data file beside the main INI file, named as the save names it.
            std::u16string folder = action.shown.substr(0, action.shown.find_last_of(u'\\'));
            std::u16string data;
            files::JoinPath(WeaponDataFileName(action.weaponName), folder, data);
            lines.push_back({What::Write, data, action.weaponName});
            break;
        }
        case SaveAction::Kind::RenameFolder:
            lines.push_back({What::Rename, action.shown, action.weaponName});
            break;
        }
    }
    for (const std::u16string& file : plan.keptFiles)
        lines.push_back({What::Keep, file, {}});
    // A skipped weapon has no file to show, so its path stays empty and only its name is filled
    // in.
    for (const SaveOutcome::Skipped& skipped : plan.skippedWeapons)
        lines.push_back({What::Skip, {}, skipped.name});
    // The save works on the game's own paths; the modder finds these files by this machine's.
    for (SavePlanLine& line : lines)
        std::replace(line.file.begin(), line.file.end(), u'\\', u'/');
    return lines;
}

} // namespace sv2::mods
