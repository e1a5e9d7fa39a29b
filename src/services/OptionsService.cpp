/*
 * Owns a single options document that callers share by plain pointer, with a manual count of the
 * borrowers. Acquiring needs a document loaded first and raises the count; both kinds of release
 * lower it through one common check, and the saving kind writes the file before the last release
 * loads it anew. The read-only flag belongs to the service, so it also decides how the next
 * document is opened.
 */
#include "services/OptionsService.h"

#include "framework/DebugChannels.h"

#include <new>
#include <string>

namespace sv2::services {

IniFile* OptionsService::LoadOptions(std::u16string_view path) {
    const std::u16string name(path); // path may be the old document's own
    m_document.reset();
    m_document.reset(new (std::nothrow) IniFile);
    if (m_document)
        m_document->Open(name, m_readOnly ? 0 : 1, 0, IniFile::kReadExtraRoom);
    return m_document.get();
}

void OptionsService::ReloadOptions() {
    if (m_document)
        m_document->Reload();
}

int OptionsService::AcquireOptions(IniFile** out) {
    if (!m_document || !out)
        return 0;
    *out = m_document.get();
    ++m_references;
    return 1;
}

bool OptionsService::CheckRelease(IniFile** inout) {
    // A wrong pointer is only reported: the count alone decides the result, so the reference is
    // given back anyway.
    if (!inout || *inout != m_document.get())
        framework::dbgError(u"Invalid pOptionsIniFile!!");
    if (m_references == 0) {
        framework::dbgNotice(u"Unable to release OptionIniFile, reference count already at 0!");
        return false;
    }
    --m_references;
    return true;
}

int OptionsService::ReleaseOptions(IniFile** inout) {
    CheckRelease(inout);
    if (inout)
        *inout = nullptr;
    return m_references;
}

int OptionsService::ReleaseAndSaveOptions(IniFile** inout) {
    int saved = 0;
    if (CheckRelease(inout) && m_document) {
        saved = m_document->Save();
        // With a count of 1, a successful save arrives here at 0 and builds a new document from
        // the same path, which ends every pointer to the old one; a failed save keeps the
        // document.
        if (saved && m_references == 0) {
            LoadOptions(std::u16string(m_document->Path()));
            m_references = 0;
        }
    }
    if (inout)
        *inout = nullptr;
    return saved;
}

int OptionsService::SetOptionsReadOnly(int flag) {
    const int previous = m_readOnly;
    m_readOnly = flag;
    if (m_document)
        m_document->SetWriteDefaults(flag ? 0 : 1);
    return previous;
}

int OptionsService::StartService() {
    m_document.reset();
    m_references = 0;
    m_readOnly = 0;
    return 1;
}

void OptionsService::StopService() {
    if (m_references != 0)
        framework::dbgWarning(u"Reference count for OptionIniFile is %d!", m_references);
    m_document.reset();
}

OptionsService& ProgramOptionsService() {
    static OptionsService service;
    return service;
}

} // namespace sv2::services
