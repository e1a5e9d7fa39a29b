/*
 * Mounts and unmounts catalogs, sets their search priority and passes folder listings on to them.
 * A mount reads the directory, checks it against the number and protection settings, and enters
 * the catalog in both m_mounted, which owns it, and m_catalogs, which holds bare pointers in
 * search order. The two lists and the count m_pinned have to change together under the lock. The
 * lock is re-entrant, which lets one public method call another.
 */
#include "files/FileManager.h"

#include "files/Crc32.h"
#include "files/FileManagerHelpers.h"
#include "files/FolderUtils.h"
#include "files/PackedStringList.h"
#include "files/PathUtils.h"
#include "files/StringUtils.h"
#include "framework/DebugChannels.h"
#include "platform/CaseFolding.h"
#include "platform/FileIo.h"
#include "platform/FileSystem.h"
#include "platform/HostPaths.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <limits>
#include <new>
#include <optional>
#include <set>
#include <vector>

namespace sv2::files {

using framework::dbgError;
using framework::dbgNotice;
using namespace detail;

// ---- catalogs -------------------------------------------------------------------------------

int fmgFileManagerClass::MountCatalog(std::u16string_view path, int priority) {
    const Lock lock(m_lock);
    if (Catalog* mounted = MountedByFileName(path)) {
        // A repeated mount only raises the count: the priority argument is ignored, and the number
        // and protection settings are not checked again.
        dbgNotice(u"Catalog file %s already opened...", path);
        mounted->SetMountCount(mounted->MountCount() + 1);
        return 1;
    }
    std::shared_ptr<Catalog> catalog;
    try {
        catalog = std::make_shared<Catalog>();
    } catch (const std::bad_alloc&) {
        dbgError(u"Unable to allocate memory for catalog file %s!", path);
        return 0;
    }
    // Kept by its absolute path: the catalog reopens its file on demand, wherever the current
    // directory has gone meanwhile.
    if (!catalog->ReadDirectory(Absolute(path))) {
        dbgError(u"Error opening catalog file %s!", path);
        return 0;
    }
    const int number = catalog->CatalogNumber();
    if ((m_requiredNumber != -1 && number != m_requiredNumber) ||
        (m_refusedNumber != -1 && number == m_refusedNumber)) {
        dbgError(u"Catalog %s is wrong version %d!", path, number);
        return 0;
    }
    // Unlike the refusals above, this one reports nothing.
    if (m_protectedOnly && !catalog->IsScrambled())
        return 0;
    // Either append can throw. The handler erases the catalog from m_mounted, which does nothing
    // if the first append failed and undoes it if the second did, so the lists still agree.
    try {
        m_mounted.push_back(catalog);
        m_catalogs.Append(catalog.get());
    } catch (const std::bad_alloc&) {
        m_mounted.erase(std::remove(m_mounted.begin(), m_mounted.end(), catalog), m_mounted.end());
        dbgError(u"Unable to append catalog %s to the catalog list!", path);
        return 0;
    }
    catalog->SetMountCount(1);
    // Narrowed to 16 bits, so 65538 is stored as 2. The test below therefore reads the stored
    // value, not the argument.
    catalog->SetPriority(static_cast<std::int16_t>(priority));
    if (catalog->Priority() >= 2) {
        MoveToFront(catalog.get());
        ++m_pinned;
    }
    return 1;
}

// Takes the catalog out of both lists whatever its mount count. It leaves m_pinned alone, so the
// caller has to correct that.
void fmgFileManagerClass::RemoveCatalog(Catalog* catalog) {
    const int index = IndexOf(catalog);
    if (index >= 0) {
        m_catalogs.Seek(index);
        m_catalogs.RemoveCurrent();
    }
    // Refused while entries are open (reported); the open handles then keep the object alive.
    catalog->Reset();
    // This may drop the last owner and destroy the object, so it comes after the search list has
    // let go of its bare pointer. The caller's pointer must not be used afterwards.
    m_mounted.erase(
        std::remove_if(m_mounted.begin(), m_mounted.end(),
                       [catalog](const std::shared_ptr<Catalog>& c) { return c.get() == catalog; }),
        m_mounted.end());
}

void fmgFileManagerClass::UnmountCatalog(std::u16string_view path) {
    const Lock lock(m_lock);
    Catalog* catalog = MountedByFileName(path);
    if (!catalog)
        return;
    // After two mounts, the first unmount leaves 1 and only reports; the second reaches 0 and
    // removes the catalog.
    catalog->SetMountCount(catalog->MountCount() - 1);
    if (catalog->MountCount() > 0) {
        dbgNotice(u"Catalog file %s still in use...", path);
        return;
    }
    // The pinned count follows the catalogs actually pinned in the list, so it falls only when a
    // pinned catalog leaves it.
    if (catalog->Priority() > 1)
        --m_pinned;
    RemoveCatalog(catalog);
}

void fmgFileManagerClass::UnmountAllCatalogs() {
    const Lock lock(m_lock);
    // Mount counts are ignored here. Each pass erases the last element of m_mounted, so the loop
    // ends.
    while (!m_mounted.empty())
        RemoveCatalog(m_mounted.back().get());
    m_catalogs.Clear();
    m_pinned = 0;
}

// Returns the previous priority, or -1 when the catalog is not mounted.
int fmgFileManagerClass::SetCatalogPriority(std::u16string_view path, int priority) {
    const Lock lock(m_lock);
    Catalog* catalog = MountedByFileName(path);
    if (!catalog)
        return -1;
    const int old = catalog->Priority();
    // Narrowed before the comparison, so that it is compared in the form in which it will be
    // stored.
    const auto wanted = static_cast<std::int16_t>(priority);
    if (old == wanted)
        return old;
    // Examples of the cases: 3 to 2 changes only the value; 2 to 1 unpins and moves to the back; 0
    // to 2 pins and moves to the front; 1 to 0 moves to the back. 0 to 1 matches no branch, so the
    // catalog keeps its place.
    if (old >= 2 && wanted >= 2) {
        // Still pinned: only the value changes.
    } else if (old >= 2) {
        --m_pinned;
        MoveToBack(catalog);
    } else if (wanted > 1) {
        ++m_pinned;
        MoveToFront(catalog);
    } else if (wanted <= 0) {
        MoveToBack(catalog);
    }
    catalog->SetPriority(wanted);
    return old;
}

int fmgFileManagerClass::GetCatalogNumber(std::u16string_view path) {
    const Lock lock(m_lock);
    const Catalog* catalog = MountedByFileName(path);
    return catalog ? catalog->CatalogNumber() : -1;
}

void fmgFileManagerClass::CloseCatalogFile(std::u16string_view path) {
    const Lock lock(m_lock);
    if (Catalog* catalog = MountedByFileName(path))
        catalog->CloseArchiveFile();
}

// Reaches mounted catalogs only; one that was unmounted but is kept alive by open handles is not
// touched.
void fmgFileManagerClass::CloseAllCatalogFiles() {
    const Lock lock(m_lock);
    for (const std::shared_ptr<Catalog>& c : m_mounted)
        c->CloseArchiveFile();
}

// -1 switches the test off. Only later mounts are tested; catalogs already mounted stay.
void fmgFileManagerClass::SetRequiredCatalogNumber(int number) {
    const Lock lock(m_lock);
    m_requiredNumber = number;
}

void fmgFileManagerClass::SetRefusedCatalogNumber(int number) {
    const Lock lock(m_lock);
    m_refusedNumber = number;
}

// Returns the old flag so that a caller can put it back. Like the number settings, it acts on
// later mounts only.
int fmgFileManagerClass::SetProtectedOnly(int flag) {
    const Lock lock(m_lock);
    const int old = m_protectedOnly;
    m_protectedOnly = flag;
    return old;
}

int fmgFileManagerClass::SetCatalogsOnly(int flag) {
    const Lock lock(m_lock);
    const int old = m_catalogsOnly;
    m_catalogsOnly = flag;
    return old;
}

int fmgFileManagerClass::CountCatalogFiles(std::u16string_view folder, std::u16string_view extension) {
    const Lock lock(m_lock);
    std::u16string f;
    std::u16string e;
    // The views cannot be changed in place, so upper-case copies are made for the catalogs to
    // compare with.
    BoundedCopy(f, folder, kMaxPath);
    BoundedCopy(e, extension, kMaxPath);
    ToUpperInPlace(f);
    ToUpperInPlace(e);
    // The catalogs' counts are simply added, so a name present in two of them counts twice.
    int count = 0;
    for (const Catalog* c : m_catalogs)
        count += c->CountEntries(f, e);
    return count;
}

void fmgFileManagerClass::ListCatalogFiles(PackedStringList& list, std::u16string_view folder,
                                           std::u16string_view extension, int strip) {
    const Lock lock(m_lock);
    std::u16string f;
    std::u16string e;
    BoundedCopy(f, folder, kMaxPath);
    BoundedCopy(e, extension, kMaxPath);
    ToUpperInPlace(f);
    ToUpperInPlace(e);
    for (const Catalog* c : m_catalogs)
        c->ListEntries(list, f, e, strip);
}

int fmgFileManagerClass::WriteCatalogListing(std::u16string_view catalogPath,
                                             std::u16string_view listingPath) {
    const Lock lock(m_lock);
    // True when the catalog was not mounted before this call. It is then mounted for the listing
    // alone, at priority 0 so that it is not pinned, and must still pass the number and protection
    // settings. A catalog that was already mounted keeps its count.
    const bool mountedHere = MountedByFileName(catalogPath) == nullptr;
    if (mountedHere && !MountCatalog(catalogPath, 0))
        return 0;
    const Catalog* catalog = MountedByFileName(catalogPath);
    const int result = catalog ? catalog->WriteListing(Absolute(listingPath)) : 0;
    if (mountedHere)
        UnmountCatalog(catalogPath);
    return result;
}

} // namespace sv2::files
