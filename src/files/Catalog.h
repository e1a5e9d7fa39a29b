#pragma once

#include "files/CatalogArchive.h"
#include "files/CatalogEntryHandle.h"
#include "files/CatalogFormat.h"
#include "files/CatalogNameIndex.h"
#include "files/CatalogScramble.h"
#include "platform/MemoryBlock.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sv2::files {

class PackedStringList;

// Hash and equality that let maps keyed by std::u16string be searched with a view (no copy).
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>{}(s); }
};
struct TextEqual {
    using is_transparent = void;
    bool operator()(std::u16string_view a, std::u16string_view b) const { return a == b; }
};
using TextMap = std::unordered_map<std::u16string, int, TextHash, TextEqual>;

// One entry of a loaded catalog. Its name (upper case) lives in the catalog's name pool.
struct CatalogEntry {
    std::int32_t offset = 0;
    std::int32_t size = 0;
    std::uint32_t flags = 0; // kEntryShared, kEntryBytesScrambled
    std::uint32_t nameStart = 0;
    std::uint32_t nameLength = 0;
    std::uint32_t fileNameOffset = 0; // where the file name starts: after the last backslash
};

// A catalog archive: a read-only archive of named files. ReadDirectory loads the directory into
// memory (entries, extensions, folders, the name index and the name-range filter) and closes the
// archive again; entries are then found by name and read through entry handles, which reopen the
// archive on demand.
//
// A mount checks every record (what can make it fail), then takes the entries and their names from
// the directory bytes and builds the folders, the name index and the name-range filter. A loaded
// catalog is not changed by const use, so const members may be called from several threads; the
// other members want the caller's lock.
//
// Failures are reported through the framework's debug channels (dbgError) with the texts of the
// catalog format and leave the catalog unloaded. A damaged or hostile archive never makes the
// reader read or write outside its buffers: every length is checked before it is used, a count
// only reserves as much room as the archive's bytes could fill, and a short read either ends the
// directory read with its error text or makes an entry read return fewer bytes.
class Catalog final {
public:
    Catalog();
    ~Catalog();
    Catalog(const Catalog&) = delete;
    Catalog& operator=(const Catalog&) = delete;

    // Loads the directory of the archive at path (an internal path, resolved against the current
    // directory). Returns the loaded flag: 1 on success, 0 after a reported failure.
    int ReadDirectory(std::u16string_view path);
    // The same for an archive held in memory; fileName stands for the archive's file name (the
    // identity of the catalog and what a scrambled catalog's own name is checked against).
    int ReadDirectoryFromMemory(std::vector<std::uint8_t> bytes, std::u16string_view fileName);

    // Looks up name (upper case, possibly with folders) whose extension (upper case, no dot) is
    // given. withFolder set: the name's folder part is matched against the catalog's folders (the
    // first catalog folder that is a suffix of it) and only that candidate is looked up; else the
    // bare file name is. 1 when found; the entry is remembered for OpenEntry and EntrySize.
    int FindFile(std::u16string_view name, std::u16string_view extension, int withFolder);
    // Makes entry index (table order) the found entry, for callers that walk the table; false
    // when out of range.
    bool SelectEntry(int index);
    // Opens the entry found last under the given handle number; null when nothing was found or
    // the archive cannot be opened.
    std::unique_ptr<CatalogEntryHandle> OpenEntry(int handleNumber);
    // Size of the entry found last (0 when none).
    [[nodiscard]] int EntrySize() const;
    // Reads up to count logical bytes of the entry at the handle's position; returns the bytes read.
    int ReadEntry(CatalogEntryHandle& handle, void* buffer, int count);
    // origin 0: start + offset; 1: position + offset; others keep the position. Returns the new
    // absolute archive position.
    int SeekEntry(CatalogEntryHandle& handle, int offset, int origin);
    // Releases a handle made by OpenEntry.
    void CloseEntry(std::unique_ptr<CatalogEntryHandle> handle);
    // Closes the archive file unless entries are open; it reopens on the next OpenEntry.
    void CloseArchiveFile();

    // Entries (table order) in folder with extension, both compared ignoring case; 0 unless the
    // catalog has that extension and that folder. Entries without a folder part never match.
    [[nodiscard]] int CountEntries(std::u16string_view folder, std::u16string_view extension) const;
    // Appends their file names (file titles when strip is set) to list.
    void ListEntries(PackedStringList& list, std::u16string_view folder, std::u16string_view extension,
                     int strip) const;

    // Writes the catalog listing as UTF-16 text with a byte-order mark and CR LF line ends.
    // 0 for an empty path or when the file cannot be written.
    int WriteListing(std::u16string_view listingPath) const;
    // The listing's lines (each ending in "\n"); dateTime is the 24-character date and time.
    [[nodiscard]] std::u16string ListingText(std::u16string_view dateTime) const;
    // The local date and time in the C library's 24-character form ("Tue Dec 15 11:14:55 2026").
    static std::u16string CurrentDateTimeText();

    // Forgets the directory and closes the archive, unless entries are open: then it reports
    // "Catalog file %s is still in use! (OpenFileCount = %d)", keeps everything and returns false.
    bool Reset();

    // State, for the file manager, the command line and tests.
    [[nodiscard]] bool IsLoaded() const { return m_loaded; }
    [[nodiscard]] const std::u16string& FileName() const { return m_fileName; }
    [[nodiscard]] const std::u16string& Path() const { return m_path; }
    [[nodiscard]] const CatalogHeader& Header() const { return m_header; }
    [[nodiscard]] bool IsScrambled() const { return m_scrambled; }
    [[nodiscard]] bool IsAnsiLayout() const { return m_ansi; }
    [[nodiscard]] std::int32_t CatalogNumber() const { return m_catalogNumber; }
    [[nodiscard]] int EntryCount() const { return m_entryCount; }
    [[nodiscard]] const CatalogEntry& Entry(int index) const {
        return m_entries[static_cast<std::size_t>(index)];
    }
    [[nodiscard]] std::u16string_view EntryName(int index) const;
    [[nodiscard]] const std::vector<std::u16string>& Extensions() const { return m_extensions; }
    [[nodiscard]] const std::vector<std::u16string>& Folders() const { return m_folders; }
    [[nodiscard]] int LargestEntry() const { return m_largestEntry; }
    [[nodiscard]] bool RangeFilterActive() const { return (m_header.flags & kCatalogFlagRangeFilter) != 0; }
    [[nodiscard]] std::u16string_view LowestPrefix() const { return {m_lowPrefix, 4}; }
    [[nodiscard]] std::u16string_view HighestPrefix() const { return {m_highPrefix, 4}; }
    [[nodiscard]] const CatalogScramble& Scramble() const { return m_scramble; }
    [[nodiscard]] int OpenEntryCount() const { return m_openEntries; }
    [[nodiscard]] bool Found() const { return m_found; }
    [[nodiscard]] int FoundEntry() const { return m_foundEntry; }
    [[nodiscard]] bool ArchiveOpen() const { return m_archive && m_archive->IsOpen(); }

    // Kept for the file manager.
    [[nodiscard]] int MountCount() const { return m_mountCount; }
    void SetMountCount(int count) { m_mountCount = count; }
    [[nodiscard]] std::int16_t Priority() const { return m_priority; }
    void SetPriority(std::int16_t priority) { m_priority = priority; }

private:
    class DirectoryReader;

    int Load(std::unique_ptr<CatalogArchive> archive, std::u16string_view fileName, std::u16string_view path);
    // Closes the archive and frees everything the mount made, storage included; after a big
    // catalog the freed memory is handed back to the system.
    void Discard();
    // Takes the entries and their names from the directory bytes and builds what depends on them.
    // Running out of memory there throws std::bad_alloc.
    void DecodeNames();
    void BuildIndexes();
    int Lookup(std::u16string_view name) const;
    bool FolderAndExtensionKnown(std::u16string_view folder, std::u16string_view extension) const;
    template <typename Visit>
    void ForEachInFolder(std::u16string_view folder, std::u16string_view extension, Visit&& visit) const;

    std::u16string m_fileName;
    std::u16string m_path;
    CatalogHeader m_header; // flags: the name-range filter's bit is set with the names
    bool m_loaded = false;
    bool m_scrambled = false;
    bool m_ansi = false;
    std::unique_ptr<CatalogArchive> m_archive;
    int m_mountCount = 0;
    int m_openEntries = 0;
    int m_lastReader = -1;
    bool m_found = false;
    int m_foundEntry = -1;
    std::int32_t m_catalogNumber = -1;
    std::int16_t m_priority = 0;
    CatalogScramble m_scramble;

    std::vector<std::u16string> m_extensions;
    TextMap m_extensionKeys;    // case-folded extension -> index
    std::u16string m_candidate; // scratch for FindFile

    int m_entryCount = 0;         // records checked by the mount
    std::size_t m_entryTable = 0; // where the entry records start in the directory bytes
    // The directory bytes as read, until the entries are taken from them.
    platform::MemoryBlock m_directory;
    // Taken from the directory bytes with the names (DecodeNames).
    std::vector<CatalogEntry> m_entries;
    int m_largestEntry = 0;
    // Built from the names at the mount.
    std::u16string m_namePool;
    bool m_anyComma = false;                    // some name carries a ",levels" suffix
    std::vector<std::u16string> m_folders;      // upper case, first-seen order
    TextMap m_folderKeys;                       // case-folded folder -> index
    TextMap m_folderExact;                      // folder as listed -> index
    std::vector<std::uint32_t> m_folderLengths; // distinct folder lengths
    CatalogNameIndex m_index;
    char16_t m_lowPrefix[4] = {};
    char16_t m_highPrefix[4] = {};
};

} // namespace sv2::files
