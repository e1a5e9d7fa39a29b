#pragma once

#include <string_view>

namespace sv2::services {

// The optional update service the version service asks the registry for under "WEB". The program
// registers none, so the update check stays inactive; the interface fixes what the version service
// relies on, so that a plug-in could provide it.
class IUpdateService {
public:
    virtual ~IUpdateService() = default;
    // Operations 1 and 2: the service's own start and stop.
    virtual int Start() = 0;
    virtual void Stop() = 0;
    // Operation 3: non-zero when requests can be made now.
    virtual int IsAvailable() = 0;
    // Operation 4: opens a session on an address; its id, or -1.
    virtual int OpenSession(std::u16string_view address, int flags) = 0;
    // Operation 5: ends a session.
    virtual void CloseSession(int session) = 0;
    // Operation 6: starts a request in a session; the response is written into buffer (bytes long,
    // UTF-16). Its id, or -1.
    virtual int StartRequest(int session, std::u16string_view request, char16_t* buffer, int bytes) = 0;
    // Operation 7: bytes received so far by a request.
    virtual int ReceivedBytes(int request) = 0;
    // Operation 8: 0 while the request is running, 1 when it completed, another value on failure.
    virtual int PollRequest(int request) = 0;
    // Operation 9: ends a request.
    virtual void EndRequest(int request) = 0;
};

} // namespace sv2::services
