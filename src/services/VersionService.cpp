/*
 * Shares one version document by reference count and, separately, runs an update check that moves
 * forward only when polled. The document opens at the first acquire after a path is set, is saved
 * at each counted release and closes at the last. For the check, StartUpdateCheck keeps two texts
 * and tries to open a session and a request; PollUpdateCheck tries again while there is no
 * request, then compares the version in the finished response with this release's label. A result
 * other than -1 stands until the next start or stop.
 */
#include "services/VersionService.h"

#include "framework/DebugChannels.h"
#include "framework/InterfaceManager.h"
#include "framework/ServicePointers.h"
#include "framework/ServiceStartup.h"
#include "ini/IniText.h"
#include "ini/NameIndex.h"
#include "services/UpdateServiceInterface.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace sv2::services {

namespace {

constexpr std::u16string_view kWeb = u"WEB";

// The update service while it is held; given back to the registry when this goes.
class HeldUpdateService {
public:
    // Without an interface manager the pointer stays null, so users test get() first and the
    // destructor has nothing to give back.
    HeldUpdateService() {
        if (framework::gInterfaceManager)
            framework::gInterfaceManager->GetInterfaceAs(kWeb, m_web);
    }
    ~HeldUpdateService() {
        if (m_web)
            framework::gInterfaceManager->ReleaseInterfaceAs(kWeb, m_web);
    }
    HeldUpdateService(const HeldUpdateService&) = delete;
    HeldUpdateService& operator=(const HeldUpdateService&) = delete;
    IUpdateService* get() const { return m_web; }

private:
    IUpdateService* m_web = nullptr;
};

// A plain space is not among the delimiters, so a version text may contain spaces.
bool IsTokenDelimiter(char16_t c) {
    return c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
}

} // namespace

void VersionService::SetVersionFile(std::u16string_view path) {
    m_fileName = path;
}

IniFile* VersionService::AcquireVersionFile() {
    // A path set while a document is open takes effect only once the last release has closed it.
    if (!m_document && !m_fileName.empty()) {
        m_document.reset(new (std::nothrow) IniFile);
        if (m_document)
            m_document->Open(m_fileName, 1, 0, IniFile::kReadExtraRoom);
    }
    if (!m_document)
        return nullptr;
    ++m_references;
    return m_document.get();
}

int VersionService::ReleaseVersionFile() {
    if (m_references == 0) {
        framework::dbgNotice(u"Unable to release VersionIniFile, reference count already at 0!");
        return m_references;
    }
    --m_references;
    if (m_document) {
        m_document->Save();
        if (m_references == 0)
            m_document.reset();
    }
    return m_references;
}

void VersionService::StartRequests(IUpdateService& web) {
    // A session can be left over from a try in which it opened but its request gave -1; it is
    // closed before a new one replaces its id.
    if (m_firstRequest != -1)
        web.CloseSession(m_firstRequest);
    std::fill(std::begin(m_response), std::end(m_response), u'\0');
    m_firstRequest = web.OpenSession(m_requestText1, 0);
    if (m_firstRequest != -1)
        m_secondRequest = web.StartRequest(m_firstRequest, m_requestText2, m_response, kResponseBytes);
}

int VersionService::StartUpdateCheck(std::u16string_view address, std::u16string_view request) {
    m_requestText1 = address;
    m_requestText2 = request;
    m_firstRequest = m_secondRequest = m_updateResult = -1;
    HeldUpdateService web;
    if (!web.get())
        return 0;
    // The result is 1 even when no request can be made now: the texts are kept, and a later poll
    // makes the requests from them.
    if (web.get()->IsAvailable())
        StartRequests(*web.get());
    return 1;
}

int VersionService::PollUpdateCheck() {
    if (m_updateResult != -1)
        return m_updateResult;
    HeldUpdateService web;
    if (!web.get() || !web.get()->IsAvailable())
        return m_updateResult;
    if (m_secondRequest == -1) {
        StartRequests(*web.get());
        return m_updateResult;
    }
    const int status = web.get()->PollRequest(m_secondRequest);
    if (status == 0)
        return m_updateResult;
    web.get()->EndRequest(m_secondRequest);
    web.get()->CloseSession(m_firstRequest);
    // With both ids back at -1, a response that yields no result makes the next poll start a new
    // request.
    m_firstRequest = m_secondRequest = -1;
    // For example, "xABC 2.1" followed by a line feed passes, with the space at index 4 and the 2
    // at index 5, and gives "ABC 2.1". A response that does not pass leaves the result at -1.
    if (status == 1 && m_response[4] == u' ' && m_response[5] == u'2') {
        // The response's first line after its first character names the latest version.
        const std::u16string_view response(m_response, sizeof m_response / sizeof m_response[0]);
        std::size_t begin = 1;
        while (begin < response.size() && response[begin] != 0 && IsTokenDelimiter(response[begin]))
            ++begin;
        std::size_t end = begin;
        while (end < response.size() && response[end] != 0 && !IsTokenDelimiter(response[end]))
            ++end;
        // At most 23 units are copied, which keeps the last of the 24 for the zero that
        // GetLatestVersionText needs to find the end.
        const std::size_t length = std::min<std::size_t>(end - begin, kLatestUnits - 1);
        std::memcpy(m_latest, response.data() + begin, length * sizeof(char16_t));
        m_latest[length] = 0;
        const std::u16string_view latest(m_latest, length);
        const std::u16string_view label = framework::ModuleReleaseLabel();
        m_updateResult = (latest.empty() && label.empty()) || ini::NamesEqual(latest, label) ? 0 : 1;
    }
    return m_updateResult;
}

std::u16string_view VersionService::GetLatestVersionText() {
    return std::u16string_view(m_latest);
}

int VersionService::StartService() {
    m_versionCheck = 1;
    m_firstRequest = m_secondRequest = m_updateResult = -1;
    m_references = 0;
    m_document.reset();
    m_fileName.clear();
    std::fill(std::begin(m_response), std::end(m_response), u'\0');
    std::fill(std::begin(m_latest), std::end(m_latest), u'\0');
    m_requestText1.clear();
    m_requestText2.clear();
    return 1;
}

void VersionService::StopService() {
    m_firstRequest = m_secondRequest = m_updateResult = -1;
    m_fileName.clear();
    m_requestText1.clear();
    m_requestText2.clear();
    // References still out are only reported; the document closes regardless, and the pointers
    // their holders keep end with it.
    if (m_references != 0)
        framework::dbgWarning(u"Reference count for VersionIniFile is %d!", m_references);
    m_document.reset();
}

VersionService& ProgramVersionService() {
    static VersionService service;
    return service;
}

} // namespace sv2::services
