#pragma once

#include "framework/CursorList.h"
#include "ini/IniEntry.h"
#include "ini/IniSection.h"
#include "ini/NameIndex.h"
#include "ini/ObjectArena.h"
#include "ini/TextPool.h"
#include "platform/FileError.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sv2::ini {

// Case conversion of GetString.
enum IniCaseMode : int { kKeepCase = 0, kUpperCase = 1, kLowerCase = 2 };

// A whole INI text file in memory: an ordered list of sections, each an ordered list of keys.
//
// Loading reads UTF-16 LE text that starts with a byte order mark, and anything else as
// Windows-1252 (so UTF-8 and unmarked UTF-16 are read as ANSI). Lines are trimmed; "[name" or
// "[name]" opens a section; ';' lines are comments; "#include file" (quoted or not) loads that file
// after the including one, other '#' lines are ignored and end the key lines of their section;
// "key = value" lines add keys. The first section and the first key of a name win; later ones are
// dropped with a notice. Section and key names compare ignoring case; an empty name never matches.
//
// Saving writes UTF-16 LE with a byte order mark and CR LF: "[name]", then each key by its Kind,
// then an empty line. Comments, directives and spacing are not kept; included sections are written
// into the saved file. Line breaks in names and values (CR LF, CR or LF) are written as single
// blanks, so that no value can start a line of its own. The old file is replaced only when the
// whole new file was written.
//
// Section and key look-ups go through hash indexes, then make the hit the current node of its
// list (searching from the current node), so walking a document in order costs one step per
// look-up. Results follow the program's convention: 1 success, 0 failure.
class IniFile final {
public:
    // The extra room callers pass for documents they read.
    static constexpr int kReadExtraRoom = 61440;

    IniFile();
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // ---- Document ----

    // Relative names (the document's, its includes' and a new path given to Save) are taken in
    // folder, an absolute internal path, instead of the current directory: readers on several
    // threads each name their own folder. Empty (the default): the current directory. Kept
    // across Open and Close.
    void SetFolder(std::u16string_view folder);

    // Starts the document on name: a name without a backslash becomes ".\name", and "INI" is
    // appended when the file name has no extension. With noLoad 0 the file is loaded (NotLoaded()
    // 0 on success, 1 when it could not be opened or was empty); with noLoad 1 the document starts
    // empty (NotLoaded() 1). writeDefaults 1 makes a getter that misses its key add it with the
    // default it returns. extraRoom is the expected room for text added later (a hint; the text
    // store grows as needed). Returns 1 when the file was loaded, else 0.
    int Open(std::u16string_view name, int writeDefaults = 0, int noLoad = 0, int extraRoom = kReadExtraRoom);
    // As Open, but the file itself is taken from disk only: mounted catalogs are not searched for
    // it (its includes are found as usual). Reload keeps to the same rule.
    int OpenFromDisk(std::u16string_view name, int writeDefaults = 0, int noLoad = 0,
                     int extraRoom = kReadExtraRoom);
    // Frees every section, key and text; the document is unusable until opened again.
    void Close();
    // Writes the document to Path(), or to newPath (resolved as by Open), which then becomes
    // Path(). The file is written beside the target and renamed over it, so a failed save leaves
    // the old file as it was. 1 when the file was written completely, else 0.
    int Save(std::u16string_view newPath = {});
    // The bytes Save would write, for a caller that puts them on disk itself.
    [[nodiscard]] std::vector<std::uint8_t> SavedBytes() const;
    // Frees every section and key and all text.
    void RemoveAllSections();
    // Removes all sections and loads Path() again. 1 when the file was loaded.
    int Reload();

    [[nodiscard]] bool IsOpen() const { return m_open; }
    [[nodiscard]] const std::u16string& Path() const { return m_path; }
    [[nodiscard]] int NotLoaded() const { return m_notLoaded; }
    // Whether the last load found no file of the document's name at all (where it looked: disk,
    // catalogs), as against one that was there but empty or refused.
    [[nodiscard]] bool Missing() const { return m_missing; }
    // What loading had to leave out, one sentence each naming the files by their host paths:
    // includes that were missing, refused (not a regular file, no permission), already being
    // loaded or nested too deeply, and the document's own file when it exists but was refused.
    // Kept until the next Open, Reload or Close. (Each is also reported on the debug channels.)
    [[nodiscard]] const std::vector<std::u16string>& Warnings() const { return m_warnings; }
    // The files among those warnings that exist but were refused (not a regular file, no
    // permission, an I/O error), named as the document and its include lines name them: a relative
    // name stands for a file in the current directory of the load. A reader that keeps what it
    // read needs them: their contents are unknown, not empty. Kept as Warnings are.
    [[nodiscard]] const std::vector<std::u16string>& UnreadFiles() const { return m_unreadFiles; }
    // Why the last Save failed (read-only target, no space, ...); empty after a successful one.
    [[nodiscard]] const platform::FileError& SaveError() const { return m_saveError; }
    [[nodiscard]] int WriteDefaults() const { return m_writeDefaults; }
    void SetWriteDefaults(int writeDefaults) { m_writeDefaults = writeDefaults ? 1 : 0; }

    // ---- Sections ----

    // The sections in document order. (The section cursor is kept by the document: read it with
    // GetSectionIndex / CurrentSectionName rather than from this list.)
    [[nodiscard]] const framework::CursorList<IniSection>& Sections() const { return m_sections; }
    // The section of that name (it becomes current), null when missing.
    IniSection* FindSection(std::u16string_view section);

    int HasSection(std::u16string_view section);
    [[nodiscard]] int SectionCount() const { return m_sections.Count(); }
    // How many of the sections pattern%1, pattern%2, ... exist in an unbroken run from 1
    // ("WeaponData%03d": WeaponData001, WeaponData002, ...).
    int CountNumberedSections(std::u16string_view pattern);
    // The first section becomes current: 0, or -1 when there is none.
    int FirstSection();
    // The next section becomes current: its index, or -1 when there is none.
    int NextSection();
    // Bounded copy (max units with terminator) of the current section's name; out untouched when
    // there is no current section.
    void GetSectionName(char16_t* out, int max) const;
    // The current section's name; empty when there is none.
    [[nodiscard]] std::u16string_view CurrentSectionName() const;
    // Index of the current section, -1 when none.
    int GetSectionIndex();
    // Makes the section at index current: 1 when 0 <= index < count, else 0.
    int SeekSection(int index);
    // The section's name becomes newName. 0 when the section is missing.
    int RenameSection(std::u16string_view newName, std::u16string_view section);
    // The section becomes the first of the document. 0 when it is missing.
    int MoveSectionToFront(std::u16string_view section);
    // Removes the section and its keys. 0 when it is missing.
    int DeleteSection(std::u16string_view section);

    // ---- Keys ----

    int HasKey(std::u16string_view section, std::u16string_view key);
    // Number of keys of the section (0 when missing).
    int KeyCount(std::u16string_view section);
    // The section's first key becomes current: 1, or 0 when the section is missing or empty.
    int FirstKey(std::u16string_view section);
    // The section's next key becomes current: 1, or 0 when the section is missing or there is no
    // next key.
    int NextKey(std::u16string_view section);
    // Bounded copy of the section's current key name; out untouched when there is none.
    void GetKeyName(std::u16string_view section, char16_t* out, int max);
    // The section's current key name; empty when there is none.
    std::u16string_view CurrentKeyName(std::u16string_view section);
    // As CountNumberedSections, over the keys of one section.
    int CountNumberedKeys(std::u16string_view section, std::u16string_view pattern);
    // The entry (it becomes the section's current key), null when missing.
    IniEntry* FindEntry(std::u16string_view section, std::u16string_view key);
    // Appends a copy of entry (key, kind, text and numbers) to the section, creating the section
    // at the end of the document when missing. 1 when added; 0 when the key already exists there.
    int AddEntry(std::u16string_view section, const IniEntry& entry);
    // Removes the key. 0 when missing.
    int DeleteKey(std::u16string_view section, std::u16string_view key);
    // Copies every key of the source's section into the target with SetString (values up to
    // 61440 units, key names up to 259), in order. 0 when the source lacks the section or it has
    // no keys.
    static int CopySection(IniFile& target, IniFile& source, std::u16string_view section);

    // ---- Typed values ----
    // A getter that finds its key returns its value and sets its Kind (see IniKind); one that does
    // not returns the default, and with WriteDefaults() 1 adds the key with that default.

    std::int32_t GetInt(std::u16string_view section, std::u16string_view key, std::int32_t defaultValue);
    float GetFloat(std::u16string_view section, std::u16string_view key, float defaultValue);
    // Copies the value (or defaultValue) into out, cut to max - 1 units and terminated; caseMode
    // 1 upper-cases, 2 lower-cases the copy. With out null the key is only looked up. Returns the
    // entry, null when missing.
    const IniEntry* GetString(std::u16string_view section, std::u16string_view key,
                              std::u16string_view defaultValue, char16_t* out, int max,
                              int caseMode = kKeepCase);
    // The value (or defaultValue) as a string, uncut.
    std::u16string GetString(std::u16string_view section, std::u16string_view key,
                             std::u16string_view defaultValue = {}, int caseMode = kKeepCase);
    // TRUE/FALSE (any case) give 1/0; any other text its integer value != 0.
    int GetBool(std::u16string_view section, std::u16string_view key, int defaultValue);
    // The text as an unsigned number with base prefix (0x hexadecimal, leading 0 octal).
    std::uint32_t GetHex(std::u16string_view section, std::u16string_view key, std::uint32_t defaultValue);

    // Setters change an existing key's value of their own kind only (SetInt leaves the text and
    // the float value) and set its Kind; a new key is appended to the section (the section is
    // appended when missing) with both numbers set. They return 1 (SetString 0 for a text longer
    // than kMaxValueUnits, which is not stored).
    int SetInt(std::u16string_view section, std::u16string_view key, std::int32_t value);
    int SetFloat(std::u16string_view section, std::u16string_view key, float value);
    int SetString(std::u16string_view section, std::u16string_view key, std::u16string_view text);
    int SetBool(std::u16string_view section, std::u16string_view key, int flag);
    // Stores the text "0x%08lx" of value.
    int SetHex(std::u16string_view section, std::u16string_view key, std::uint32_t value);

    // Longest value text an entry holds (about 268 million units); SetString refuses longer ones.
    static constexpr std::size_t kMaxValueUnits = (std::size_t{1} << 28) - 1;

    // Deepest include nesting that is followed; deeper includes are skipped with a warning.
    static constexpr int kMaxIncludeDepth = 16;

private:
    struct LoadContext;
    // Hands the saved text to sink piece by piece; false as soon as sink returns false.
    bool WriteText(const std::function<bool(const void* data, std::size_t size)>& sink) const;
    template <typename Ch> void ParseText(const Ch* begin, const Ch* end, LoadContext& ctx);
    enum class LoadOutcome { Loaded, Empty, Unreadable };
    // why receives the reason of an Unreadable outcome; it stays empty when the file is missing.
    LoadOutcome LoadFile(std::u16string_view name, std::vector<std::u16string>& chain, int source,
                         platform::FileError& why);
    // Loads the document's own file; 1 when it was loaded.
    int LoadDocument();
    void Warn(std::u16string text);
    int OpenFrom(int source, std::u16string_view name, int writeDefaults, int noLoad, int extraRoom);

    IniSection* LookUpSection(std::u16string_view name, std::uint32_t hash);
    // hash is HashName(key) when the caller has it; otherwise it is computed only when the
    // file-order shortcut misses.
    IniEntry* LookUpKey(IniSection& section, std::u16string_view key,
                        std::optional<std::uint32_t> hash = std::nullopt);
    static void IndexKeys(IniSection& section);
    // The key found by walking the section's list from its current node (see LookUpKey).
    static IniEntry* ScanKeys(IniSection& section, std::u16string_view key, std::uint32_t hash);
    // List steps a section may spend on walks, per key it holds, before it is indexed.
    static constexpr std::uint32_t kScanBudgetPerKey = 8;
    IniSection* NewSection(std::u16string_view name, std::uint32_t hash);
    IniSection* FindOrAppendSection(std::u16string_view section);
    IniEntry* NewEntry(IniSection& section, std::u16string_view key, std::uint32_t hash);
    void FreeSection(IniSection* section);
    void SetText(IniEntry& entry, std::u16string_view text);
    static void KeepNumbers(const IniEntry& entry);
    std::u16string_view Intern(std::u16string_view text);
    void ResetContent();
    void SyncSectionCursor();
    static void SyncKeyCursor(IniSection& section);

    std::u16string m_path;
    std::u16string m_folder;
    std::vector<std::u16string> m_warnings;
    std::vector<std::u16string> m_unreadFiles;
    platform::FileError m_saveError;
    framework::CursorList<IniSection> m_sections;
    NameIndex<IniSection> m_sectionIndex;
    TextPool m_pool;
    ObjectArena<IniSection> m_sectionStore;
    ObjectArena<IniEntry> m_entryStore;
    // The section cursor; like the key cursors it is set by look-ups without walking the list.
    IniSection* m_cursor = nullptr;
    // Set once a rename gave two sections the same name; look-ups then follow the list order.
    bool m_sharedNames = false;
    int m_writeDefaults = 0;
    int m_notLoaded = 1;
    bool m_missing = false;
    // Where the document's own file is looked for (the file manager's source selector).
    int m_source = 0;
    bool m_open = false;
};

} // namespace sv2::ini
