#include "mods/ModSaver.h"

#include "files/FileManagerInterface.h"
#include "files/FolderUtils.h"
#include "files/PathUtils.h"
#include "framework/MessageBoxes.h"
#include "framework/SaveChangesPrompt.h"
#include "ini/IniFile.h"
#include "mods/ModWorkspace.h"
#include "mods/SubfolderWalk.h"
#include "mods/WeaponNameIndex.h"
#include "weapons/WeaponIniWriter.h"
#include "weapons/WeaponList.h"
#include "weapons/WeaponListFile.h"

#include <unordered_set>

namespace sv2::mods {

namespace {

constexpr std::u16string_view kWeaponDataSection = u"WeaponData";
constexpr std::u16string_view kObjectFullNameKey = u"ObjectFullName";
constexpr std::u16string_view kObjectDataFileKey = u"ObjectDataFile";
// A message box holds at most 1023 characters; lists of names stop well before that.
constexpr std::size_t kMessageBudget = 900;

// What step 4 decided for one list entry.
struct WeaponPlan {
    const weapons::WeaponRecord* record = nullptr;
    std::u16string name;
    bool write = false;
    bool hasFolder = false;
    UnsafeNameReason unsafe = UnsafeNameReason::None;
};

// Names shown in a box lose their control characters, so a name cannot fake lines of the message.
std::u16string Printable(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) {
        if (c < 0x20 || c == 0x7F)
            c = u'?';
    }
    return out;
}

// Joins lines until the budget is spent; the rest is summed up as "... and N more."
std::u16string JoinLines(const std::vector<std::u16string>& lines) {
    std::u16string text;
    std::size_t shown = 0;
    for (const std::u16string& line : lines) {
        if (text.size() + line.size() + 1 > kMessageBudget)
            break;
        if (!text.empty())
            text += u'\n';
        text += line;
        ++shown;
    }
    if (shown < lines.size()) {
        text += u"\n... and ";
        const std::string more = std::to_string(lines.size() - shown);
        text.append(more.begin(), more.end());
        text += u" more.";
    }
    return text;
}

void ReportSkipped(const SaveOutcome& outcome, framework::WindowHandle owner) {
    if (outcome.skippedWeapons.empty())
        return;
    std::vector<std::u16string> lines;
    lines.emplace_back(outcome.listFileWritten
                           ? u"These weapons were not saved to weapon folders because their names cannot be "
                             u"folder names; they are kept in WeaponData.dat:"
                           : u"These weapons were not saved to weapon folders because their names cannot be "
                             u"folder names:");
    for (const SaveOutcome::Skipped& s : outcome.skippedWeapons) {
        std::u16string line(u"\"");
        line.append(Printable(s.name)).append(u"\": ").append(DescribeUnsafeName(s.reason));
        lines.push_back(std::move(line));
    }
    framework::ShowWarningBox(owner, kErrorCaption, u"%s", JoinLines(lines));
}

void ReportFailures(const SaveOutcome& outcome, framework::WindowHandle owner) {
    if (outcome.failedFiles.empty())
        return;
    std::vector<std::u16string> lines;
    for (const std::u16string& file : outcome.failedFiles) {
        std::u16string line(u"Unable to create ");
        line.append(Printable(file)).append(u" for writing!");
        lines.push_back(std::move(line));
    }
    framework::ShowWarningBox(owner, kErrorCaption, u"%s", JoinLines(lines));
}

std::u16string Relative(std::u16string_view folder, std::u16string_view file) {
    std::u16string out;
    files::JoinPath(file, folder, out);
    return out.empty() ? std::u16string(file) : out;
}

// Writes one weapon into its folder below the weapons folder (the current directory).
void WriteWeaponFolder(const WeaponPlan& plan, std::u16string_view weaponsFolder, SaveOutcome& outcome) {
    const std::u16string iniName = WeaponIniFileName(plan.name);
    const std::u16string dataName = WeaponDataFileName(plan.name);
    if (!plan.hasFolder)
        files::MakeFolder(plan.name);
    if (iniName.empty() || dataName.empty() || !files::ChangeFolder(plan.name)) {
        outcome.failedFiles.push_back(Relative(plan.name, iniName.empty() ? plan.name : iniName));
        return;
    }
    bool ok = true;
    ini::IniFile main;
    main.Open(iniName);
    main.SetString(kWeaponDataSection, kObjectFullNameKey, weapons::FieldText(plan.record->common.FullName));
    main.SetString(kWeaponDataSection, kObjectDataFileKey, dataName);
    main.MoveSectionToFront(kWeaponDataSection);
    if (!main.Save()) {
        outcome.failedFiles.push_back(Relative(plan.name, iniName));
        ok = false;
    }
    main.Close();

    weapons::WeaponList one;
    one.Append(weapons::CopyRecord(*plan.record));
    if (one.Empty() || !weapons::WriteWeaponIniFile(dataName, one)) {
        outcome.failedFiles.push_back(Relative(plan.name, dataName));
        ok = false;
    }
    if (ok)
        outcome.writtenWeapons.push_back(plan.name);
    files::ChangeFolder(weaponsFolder);
}

bool EnterOrMake(std::u16string_view folder) {
    if (files::ChangeFolder(folder))
        return true;
    files::MakeFolder(folder);
    return files::ChangeFolder(folder) == 1;
}

} // namespace

std::u16string WeaponIniFileName(std::u16string_view weaponName) {
    std::u16string out;
    files::ChangeExtension(weaponName, u"INI", out);
    return out;
}

std::u16string WeaponDataFileName(std::u16string_view weaponName) {
    std::u16string out(weaponName);
    out += kDataFileSuffix;
    if (out.size() > files::kMaxPath - 1)
        return {};
    return out;
}

SaveOutcome SaveToModFolder(ModWorkspace& workspace, framework::SaveChangesPrompt& prompt,
                            framework::WindowHandle owner) {
    SaveOutcome outcome;

    // 1. The weapons folder. A mod folder that cannot be entered must not send the writes
    // wherever the current directory happens to be.
    if (workspace.modFolder.empty() || !files::ChangeFolder(workspace.modFolder) ||
        !EnterOrMake(u"Objects") || !EnterOrMake(u"Weapons")) {
        outcome.failedFiles.push_back(u"Objects\\Weapons");
        ReportFailures(outcome, owner);
        return outcome;
    }
    outcome.weaponsFolderReady = true;
    std::u16string weaponsFolder;
    files::GetCurrentFolder(weaponsFolder);

    // The names each step asks about, gathered once so that every question is one look-up.
    std::unordered_set<std::u16string> listNames;
    for (const weapons::WeaponRecord* record : workspace.list)
        listNames.insert(WeaponNameKey(WeaponName(*record)));
    SubfolderWalk walk;
    std::unordered_set<std::u16string> folderNames;
    for (const std::u16string& folder : walk.Names()) {
        if (IsSafeWeaponFolderName(folder))
            folderNames.insert(WeaponNameKey(folder));
    }

    // 2. Retire the folders of weapons that left the list. Every folder is entered in listing
    // order, as the load entered them, so a link to a folder already seen is passed over here
    // just as the load passed over it.
    for (const std::u16string& folder : walk.Names()) {
        if (!IsSafeWeaponFolderName(folder) || !walk.Enter(folder))
            continue;
        if (listNames.contains(WeaponNameKey(folder))) {
            walk.Leave();
            continue;
        }
        const std::u16string iniName = WeaponIniFileName(folder);
        if (!iniName.empty() && files::FileExists(iniName, files::kSourceDiskThenCatalogs)) {
            const std::u16string retired = folder + std::u16string(kRetiredSuffix);
            if (files::FileExists(retired, files::kSourceDiskOnly))
                files::DeleteFileAt(retired);
            if (files::MoveFileTo(retired, iniName))
                outcome.retiredFolders.push_back(folder);
        }
        walk.Leave();
    }

    // 4 (planned first). Which weapons get their folders written.
    const WeaponNameIndex modIndex(workspace.mod);
    const WeaponNameIndex stockIndex(workspace.stock);
    std::vector<WeaponPlan> plans;
    plans.reserve(static_cast<std::size_t>(workspace.list.Count()));
    bool keptNowhere = false;
    for (const weapons::WeaponRecord* record : workspace.list) {
        WeaponPlan plan;
        plan.record = record;
        plan.name = std::u16string(WeaponName(*record));
        plan.unsafe = CheckWeaponFolderName(plan.name);
        plan.hasFolder =
            plan.unsafe == UnsafeNameReason::None && folderNames.contains(WeaponNameKey(plan.name));

        const int modAt = modIndex.Find(plan.name);
        const weapons::WeaponRecord* modRecord = modAt >= 0 ? workspace.mod.At(modAt) : nullptr;
        const int stockAt = stockIndex.Find(plan.name);
        const weapons::WeaponRecord* stockRecord = stockAt >= 0 ? workspace.stock.At(stockAt) : nullptr;
        const bool sameAsMod = modRecord && weapons::RecordsEqual(*record, *modRecord);
        const bool sameAsStock = stockRecord && weapons::RecordsEqual(*record, *stockRecord);
        // The stock comparison is made while walking the mod's records of other names, that is
        // when some record stands before the first one of this name (or there is none of it).
        const bool otherNameFirst = modAt >= 0 ? modAt > 0 : workspace.mod.Count() > 0;

        plan.write = !sameAsMod && !(otherNameFirst && !plan.hasFolder && sameAsStock);

        const bool folderKeepsIt = sameAsMod && plan.hasFolder &&
                                   workspace.modFromFolder.size() > static_cast<std::size_t>(modAt) &&
                                   workspace.modFromFolder[static_cast<std::size_t>(modAt)];
        const bool writtenToFolder = plan.write && plan.unsafe == UnsafeNameReason::None;
        if (!writtenToFolder && !folderKeepsIt && !sameAsStock)
            keptNowhere = true;
        if (plan.write && plan.unsafe != UnsafeNameReason::None)
            outcome.skippedWeapons.push_back({plan.name, plan.unsafe});
        plans.push_back(std::move(plan));
    }

    // 3. The list file. It is replaced in one step rather than deleted first, so a failed write
    // leaves the mod's previous list in place.
    bool stockMissing = false;
    for (const auto& stockRecord : workspace.stock.Records()) {
        if (stockRecord && !listNames.contains(WeaponNameKey(WeaponName(*stockRecord)))) {
            stockMissing = true;
            break;
        }
    }
    outcome.listFileNeeded = stockMissing || keptNowhere;
    if (outcome.listFileNeeded) {
        outcome.listFileWritten =
            weapons::WriteWeaponListFile(weapons::kWeaponListFileName, workspace.list) == 1;
        if (!outcome.listFileWritten)
            outcome.failedFiles.emplace_back(weapons::kWeaponListFileName);
    } else {
        files::DeleteFileAt(weapons::kWeaponListFileName);
    }
    std::u16string listIni;
    files::ChangeExtension(weapons::kWeaponListFileName, u"ini", listIni);
    files::DeleteFileAt(listIni);

    // 4. The weapon folders.
    for (const WeaponPlan& plan : plans) {
        if (plan.write && plan.unsafe == UnsafeNameReason::None)
            WriteWeaponFolder(plan, weaponsFolder, outcome);
    }

    ReportSkipped(outcome, owner);
    ReportFailures(outcome, owner);
    if (outcome.failedFiles.empty())
        prompt.SetModified(false);
    return outcome;
}

} // namespace sv2::mods
