#include "mods/WeaponDocument.h"

#include "files/FolderUtils.h"
#include "files/PathUtils.h"
#include "files/StringUtils.h"
#include "framework/MessageBoxes.h"
#include "mods/HostText.h"
#include "mods/ModWorkspace.h"
#include "mods/WeaponMerge.h"
#include "mods/WeaponNameIndex.h"
#include "platform/CaseFolding.h"
#include "platform/FileIo.h"
#include "platform/FreedMemory.h"
#include "platform/TextEncoding.h"
#include "weapons/WeaponIniReader.h"
#include "weapons/WeaponIniWriter.h"
#include "weapons/WeaponListFile.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace sv2::mods {

namespace {

// Weapons from which closing the document hands the freed memory back (about 2 MB of records).
constexpr int kBigList = 1000;
constexpr std::u16string_view kEditorCaption = u"Sky Vane 2 Weapons Editor";
constexpr std::u16string_view kDefaultFilePath = u"WeaponData.INI";
constexpr std::u16string_view kCopyPrefix = u"Copy of ";

// The folder part of a chosen file's path, as the file commands compare and remember it.
std::u16string FolderOf(std::u16string_view path) {
    std::u16string folder;
    files::GetFolderPart(path, folder);
    return folder;
}

std::u16string FileNameOf(std::u16string_view path) {
    const std::size_t sep = path.find_last_of(u"\\/");
    return std::u16string(sep == std::u16string_view::npos ? path : path.substr(sep + 1));
}

// Why a file cannot be read (a clause after its name), or nothing when it can.
std::optional<std::u16string> WhyUnreadable(std::u16string_view path) {
    platform::FileError error;
    const int fd = platform::OpenFileForReading(files::AbsolutePath(path), nullptr, &error);
    if (fd >= 0) {
        platform::CloseFile(fd);
        return std::nullopt;
    }
    return platform::Utf8ToUtf16(platform::DescribeFileError(error));
}

} // namespace

WeaponDocument::WeaponDocument(ModWorkspace& workspace, EditorSettings settings,
                               framework::WindowHandle owner)
    : m_workspace(workspace), m_settings(std::move(settings)), m_currentFilePath(kDefaultFilePath) {
    m_prompt.Initialize(owner, kEditorCaption);
    m_selection = m_workspace.list.Empty() ? -1 : 0;
}

const weapons::WeaponList& WeaponDocument::List() const {
    return m_workspace.list;
}

const std::u16string& WeaponDocument::SavedGameName() const {
    return m_workspace.savedGameName;
}

const std::u16string& WeaponDocument::ModFolder() const {
    return m_workspace.modFolder;
}

const std::u16string& WeaponDocument::ModWeaponsFolder() const {
    return m_workspace.modWeaponsFolder;
}

bool WeaponDocument::HasStockWeapons() const {
    return m_workspace.stock.Count() > 0;
}

bool WeaponDocument::HasWeaponNamed(std::u16string_view name) const {
    return std::any_of(List().begin(), List().end(), [name](const weapons::WeaponRecord* record) {
        return platform::EqualsNoCase(WeaponName(*record), name);
    });
}

void WeaponDocument::Select(int row) {
    m_selection = row >= 0 && row < Count() ? row : -1;
}

void WeaponDocument::SelectForFocus() {
    if (m_selection < 0)
        m_selection = Count() - 1;
}

ListChange WeaponDocument::Report(ListChange change) const {
    change.selection = m_selection;
    change.modified = IsModified();
    return change;
}

template <typename Mutation> ListChange WeaponDocument::Apply(ListChange change, Mutation&& mutate) {
    if (m_observer)
        m_observer->ListAboutToChange(change);
    mutate();
    m_prompt.SetModified(true);
    const ListChange report = Report(change);
    if (m_observer)
        m_observer->ListChanged(report);
    return report;
}

ListChange WeaponDocument::New(std::unique_ptr<weapons::WeaponRecord> record) {
    if (!record)
        return Report({.done = false});
    const std::u16string name(WeaponName(*record));
    if (HasWeaponNamed(name)) {
        framework::ShowWarningBox(m_prompt.Owner(), kErrorCaption, u"Weapon Name %s already exists!", name);
        return Report({.done = false});
    }
    const int row = Count();
    return Apply({.kind = ListChange::Kind::Inserted, .first = row, .count = 1}, [&] {
        m_workspace.list.Insert(row, std::move(record));
        m_selection = row;
    });
}

ListChange WeaponDocument::ReplaceRecord(int row, std::unique_ptr<weapons::WeaponRecord> record) {
    if (!record || row < 0 || row >= Count())
        return Report({.done = false});
    m_selection = row;
    if (weapons::RecordsEqual(*record, At(row)))
        return Report({});
    return Apply({.kind = ListChange::Kind::Changed, .first = row, .count = 1},
                 [&] { m_workspace.list.Replace(row, std::move(record)); });
}

ListChange WeaponDocument::Copy() {
    if (m_selection < 0)
        return Report({});
    auto copy = weapons::CopyRecord(At(m_selection));
    if (!copy)
        return Report({.done = false});
    std::u16string name(kCopyPrefix);
    name += WeaponName(*copy);
    // SetFieldText cuts the name to the field's 63 characters.
    weapons::SetFieldText(copy->common.TypeName, name);
    const int row = Count();
    return Apply({.kind = ListChange::Kind::Inserted, .first = row, .count = 1}, [&] {
        m_workspace.list.Insert(row, std::move(copy));
        m_selection = row;
    });
}

ListChange WeaponDocument::Delete() {
    if (m_selection < 0)
        return Report({});
    const int row = m_selection;
    return Apply({.kind = ListChange::Kind::Removed, .first = row, .count = 1}, [&] {
        m_workspace.list.Take(row);
        m_selection = std::min(row, Count() - 1);
    });
}

ListChange WeaponDocument::MoveSelected(int target) {
    const int from = m_selection;
    if (from < 0 || target == from)
        return Report({});
    return Apply({.kind = ListChange::Kind::Moved, .first = from, .count = 1, .to = target}, [&] {
        m_workspace.list.Move(from, target);
        m_selection = target;
    });
}

ListChange WeaponDocument::MoveUp(int steps) {
    if (m_selection < 0)
        return Report({});
    return MoveSelected(std::max(0, m_selection - std::max(steps, 0)));
}

ListChange WeaponDocument::MoveDown(int steps) {
    if (m_selection < 0)
        return Report({});
    return MoveSelected(std::min(Count() - 1, m_selection + std::max(steps, 0)));
}

bool WeaponDocument::SettleUnsavedChanges(SaveAnswer answer) {
    switch (answer) {
    case SaveAnswer::Cancel:
        return false;
    case SaveAnswer::No:
        return true;
    case SaveAnswer::Yes:
        return SaveToMod().Succeeded();
    }
    return false;
}

void WeaponDocument::ReplaceList(weapons::WeaponList list) {
    m_workspace.list = std::move(list);
}

ListChange WeaponDocument::DeleteAll(SaveAnswer answer) {
    if (!SettleUnsavedChanges(answer))
        return Report({.done = answer == SaveAnswer::Cancel});
    return Apply({.kind = ListChange::Kind::Reset}, [&] {
        ReplaceList({});
        m_selection = -1;
    });
}

ListChange WeaponDocument::Open(std::u16string_view path) {
    if (path.empty())
        return Report({});
    // A file that cannot be read at all must not empty the list: the user would lose it for a
    // typing error. A readable file without weapons gives the empty list, as always.
    if (const auto why = WhyUnreadable(path)) {
        framework::ShowWarningBox(m_prompt.Owner(), kErrorCaption, u"Unable to open %s for reading!\n%s %s",
                                  HostText(path), HostText(path), *why);
        return Report({.done = false});
    }
    const std::u16string folder = FolderOf(path);
    if (platform::EqualsNoCase(folder, ModWeaponsFolder()))
        m_currentFilePath = FileNameOf(path);
    else {
        m_currentFilePath = std::u16string(path.substr(0, files::kMaxPath - 1));
        m_settings.openDirectory = folder;
    }
    weapons::WeaponList list;
    weapons::ReadWeaponList(list, path);
    return Apply({.kind = ListChange::Kind::Reset}, [&] {
        ReplaceList(std::move(list));
        m_selection = Count() > 0 ? 0 : -1;
    });
}

ListChange WeaponDocument::SaveAs(std::u16string_view path) {
    if (path.empty())
        return Report({});
    std::u16string target(path.substr(0, files::kMaxPath - 1));
    const std::u16string folder = FolderOf(path);
    if (platform::EqualsNoCase(folder, ModWeaponsFolder())) {
        // Into the mod's own weapons folder the two files are always the mod's list files,
        // whatever name was typed.
        m_currentFilePath = kDefaultFilePath;
        target.clear();
        files::JoinPath(kDefaultFilePath, ModWeaponsFolder(), target);
    } else {
        m_currentFilePath = target;
        m_settings.saveAsDirectory = folder;
    }
    platform::FileError error;
    if (target.empty() || !weapons::WriteWeaponList(target, m_workspace.list, weapons::kWriteBoth, &error)) {
        // The path as the user can find it, and why, below the usual sentence.
        const std::u16string shown = target.empty() ? m_currentFilePath : HostText(target);
        std::u16string reason;
        if (error)
            reason = u"\n" + shown + u" " + platform::Utf8ToUtf16(platform::DescribeFileError(error));
        framework::ShowWarningBox(m_prompt.Owner(), kErrorCaption, u"Unable to create %s for writing!%s",
                                  shown, reason);
        return Report({.done = false});
    }
    return Report({});
}

ListChange WeaponDocument::ImportMerge(std::u16string_view path) {
    if (path.empty())
        return Report({});
    const std::u16string folder = FolderOf(path);
    if (!platform::EqualsNoCase(folder, ModWeaponsFolder()))
        m_settings.importDirectory = folder;
    weapons::WeaponList imported;
    if (!weapons::ReadWeaponList(imported, path))
        return Report({});
    // The rows are announced before they are added, so the new weapons are picked out first.
    const int first = Count();
    std::vector<std::unique_ptr<weapons::WeaponRecord>> fresh = TakeNewWeapons(List(), imported);
    if (fresh.empty()) {
        m_prompt.SetModified(true);
        return Report({});
    }
    const int added = static_cast<int>(fresh.size());
    return Apply({.kind = ListChange::Kind::Inserted, .first = first, .count = added}, [&] {
        for (auto& record : fresh)
            m_workspace.list.Insert(Count(), std::move(record));
    });
}

ListChange WeaponDocument::RestoreDefault() {
    weapons::WeaponList list;
    list.Reserve(m_workspace.stock.Count());
    for (const auto& record : m_workspace.stock.Records()) {
        if (record)
            list.Insert(list.Count(), weapons::CopyRecord(*record));
    }
    return Apply({.kind = ListChange::Kind::Reset}, [&] {
        ReplaceList(std::move(list));
        m_selection = -1;
    });
}

SaveOutcome WeaponDocument::SaveToMod() {
    if (!HasStockWeapons()) {
        framework::ShowWarningBox(m_prompt.Owner(), kErrorCaption, u"%s", std::u16string(kNoStockMessage));
        return {};
    }
    return SaveToModFolder(m_workspace, m_prompt, m_prompt.Owner(), m_saveProgress);
}

bool WeaponDocument::Close(SaveAnswer answer) {
    if (!SettleUnsavedChanges(answer))
        return false;
    WriteEditorSettings(m_settings);
    const bool big = Count() >= kBigList;
    ReplaceList({});
    m_selection = -1;
    // The editing run is over: what a big list held goes back to the system instead of staying
    // with the process until it ends.
    if (big)
        platform::ReturnFreedMemory();
    return true;
}

} // namespace sv2::mods
