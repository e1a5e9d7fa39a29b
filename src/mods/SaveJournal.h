#pragma once

#include "platform/FileError.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sv2::mods {

// The bookkeeping that makes a mod save all or nothing. A save first writes every new file into a
// staging folder inside the mod's weapons folder (the same file system, so that moving a file
// into place is one rename), flushed to the disk. Then it writes a journal: the renames that turn
// the old mod into the new one, in order. The journal is written whole or not at all, and from
// the moment it exists the save counts as decided. The renames follow; when one fails, those done
// are undone in reverse order. At the end the journal is moved into the staging folder, which is
// then removed.
//
// A save that was killed leaves these behind. The next opening of that saved game finishes the
// journal (or, when a rename cannot be made, undoes the renames done), or, without a journal,
// removes the staging folder: the renames had not begun, or had all been made.
//
// Every rename moves a file between a place of the mod and a name of the staging folder that no
// other rename uses, so whether it was made can be told from the staging name alone: a file
// taken out of the mod is there, a file put into the mod is gone. Two renames stay inside the
// mod. Retiring a weapon folder's INI file: its source is never written again by the same save.
// And giving a weapon folder its weapon's spelling (a weapon renamed in case only): the folder's
// old and new names differ only in case, so the listing of the weapons folder tells which one it
// bears; these come last, after every rename that names the folder as it was spelt.

// The staging folder and the journal file in a mod's weapons folder. The loader passes over both,
// and no weapon can be named like them.
inline constexpr std::u16string_view kSaveStagingFolder = u".sv2-save";
inline constexpr std::u16string_view kSaveJournalFile = u".sv2-save.journal";
// True for both names, ignoring case.
[[nodiscard]] bool IsSaveBookkeepingName(std::u16string_view name);

// One rename of a save. Paths are relative to the weapons folder, with their on-disk spelling.
struct JournalStep {
    enum class Kind : char {
        TakeOut = 'T', // from: a file of the mod, to: its keeping place in the staging folder
        PutIn = 'P',   // from: a staged file or folder, to: its place in the mod
        Retire = 'R',  // from: a weapon folder's INI file, to: its retired name in the same folder
        Respell = 'C', // from: a weapon folder, to: the same name spelt otherwise (in case only)
    };
    Kind kind = Kind::PutIn;
    std::u16string from;
    std::u16string to;
    friend bool operator==(const JournalStep&, const JournalStep&) = default;
};

// The journal's text, and back; nullopt for a journal that is not whole.
std::vector<std::uint8_t> EncodeJournal(const std::vector<JournalStep>& steps);
std::optional<std::vector<JournalStep>> ParseJournal(std::span<const std::uint8_t> bytes);

// What went wrong with a step, for a message: the step, and why.
struct JournalFailure {
    int step = -1; // -1 when the journal itself or the final bookkeeping failed
    platform::FileError error;
};

// The outcome of carrying a journal out.
struct CommitResult {
    bool done = false;   // every rename was made: the mod is the new one
    bool undone = false; // not done, and every rename made was undone: the mod is the old one
    JournalFailure failure;
};

// Writes the journal of steps into weaponsFolder (whose staging folder holds every staged file,
// flushed), then carries it out; see above. With neither done nor undone, the journal stays for
// the next opening to settle.
CommitResult CommitSaveJournal(std::u16string_view weaponsFolder, const std::vector<JournalStep>& steps);

// What the opening of a saved game found of an interrupted save.
struct RecoveryResult {
    enum class Kind {
        Nothing,    // no trace of a save
        Finished,   // a journal was carried out to its end: the mod is as that save meant
        RolledBack, // the save's changes were undone: the mod is as it was before it
        Failed,     // a journal could be neither finished nor undone; it stays
    };
    Kind kind = Kind::Nothing;
    // One line for the user, naming the weapons folder; empty for Nothing.
    std::u16string message;
};

// Settles what an interrupted save left in weaponsFolder (an internal path).
RecoveryResult RecoverInterruptedSave(std::u16string_view weaponsFolder);

// Removes the staging folder and all it holds; true when it is gone.
bool RemoveSaveStaging(std::u16string_view weaponsFolder);

// The internal path of name inside weaponsFolder's staging folder (name empty: the folder).
std::u16string StagingPath(std::u16string_view weaponsFolder, std::u16string_view name = {});

} // namespace sv2::mods
