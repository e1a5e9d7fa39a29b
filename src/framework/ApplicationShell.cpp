#include "framework/ApplicationShell.h"

#include "framework/DebugChannels.h"
#include "framework/ServicePointers.h"
#include "framework/UserBaseFolder.h"
#include "platform/FileSystem.h"
#include "platform/HostPaths.h"
#include "platform/SystemInfo.h"
#include "platform/TextEncoding.h"

#include <vector>

namespace sv2::framework {

namespace {

// The program follows the folder layout of current Windows versions (profile plus "Saved Games"),
// so it reports a major version of that family.
constexpr int kReportedSystemMajorVersion = 10;

// The program-wide rectangle record the shell hands out; nothing in the program fills it.
ShellRect gSharedRect;

} // namespace

appApplicationShellClass::~appApplicationShellClass() {
    const std::lock_guard lock(m_lock);
    FreeCallbacks();
}

std::u16string appApplicationShellClass::Bounded(std::u16string_view text, std::size_t capacity) {
    return std::u16string(text.substr(0, capacity - 1));
}

std::u16string appApplicationShellClass::ProgramTitle(std::u16string_view fullPath) {
    const std::size_t slash = fullPath.rfind(u'\\');
    std::u16string_view title = slash == std::u16string_view::npos ? fullPath : fullPath.substr(slash + 1);
    const std::size_t dot = title.rfind(u'.');
    if (dot != std::u16string_view::npos && title.size() - dot <= 5)
        title = title.substr(0, dot);
    return std::u16string(title);
}

void appApplicationShellClass::Start() {
    const std::lock_guard lock(m_lock);
    m_processorCount = 1;
    m_active = m_textStored = m_windowed = m_exitRequested = m_activationChanging = m_requestedActive = 0;
    m_activationRetries = 0;
    FreeCallbacks();
    m_window = nullptr;
    m_instance = nullptr;
    m_startFolder.clear();
    m_storedText.clear();

    const std::string exe = platform::GetProgramFilePath();
    if (!exe.empty())
        m_programName = Bounded(ProgramTitle(platform::ToInternalPath(exe)), kPathCapacity);

    // A start folder that would not fit the program's path buffers is left empty rather than cut:
    // a cut folder would name some other place.
    const std::u16string current = platform::GetProcessFolder();
    if (current.size() < kPathCapacity)
        m_startFolder = current;
    else
        dbgError(u"Start folder %s is too long!", current);

    m_systemMajorVersion = kReportedSystemMajorVersion;
    // Starting the services reads and writes nothing on its own: the folder is made by whoever
    // first writes into it (the editor's settings, a mod save).
    m_userFolder2 = ResolveUserBaseFolder(false);
    m_userFolder1 = m_userFolder2;
    m_userFolder3 = m_userFolder2;
    m_processorCount = platform::GetProcessorCount();
    m_userName = Bounded(platform::Utf8ToUtf16(platform::GetLogonUserName()), kPathCapacity);
    // The system keeps the display awake for a focused window on Linux desktops; nothing to ask.
}

void appApplicationShellClass::Stop() {
    const std::lock_guard lock(m_lock);
    FreeCallbacks();
}

void appApplicationShellClass::FreeCallbacks() {
    if (!m_callbacks)
        return;
    m_callbacks->Seek(0);
    while (CallbackEntry* entry = m_callbacks->RemoveCurrent()) {
        const std::unique_ptr<CallbackEntry> doomed(entry);
    }
    m_callbacks.reset();
}

void appApplicationShellClass::AttachMainWindow(const ShellRect* rect) {
    m_instance = gInstance;
    m_window = gMainWindow;
    m_sharedRect = &gSharedRect;
    const std::lock_guard lock(m_lock);
    if (rect)
        m_storedRect = *rect;
    else
        GetMainWindowRect(m_storedRect);
}

void appApplicationShellClass::DetachMainWindow() {
    m_window = nullptr;
    m_instance = nullptr;
}

int appApplicationShellClass::PumpMessages() {
    const std::lock_guard lock(m_lock);
    // The toolkit runs the event loop; the pump only reports whether the program should go on.
    return m_exitRequested ? 0 : 1;
}

void appApplicationShellClass::RequestExit() {
    const std::lock_guard lock(m_lock);
    m_exitRequested = 1;
}

int appApplicationShellClass::SetActive(int state) {
    const std::lock_guard lock(m_lock);
    m_activationChanging = 1;
    m_requestedActive = state;
    if (gMainWindow && state != m_active) {
        if (state) {
            ShowMainWindow(1);
            if (!m_windowed)
                ShowMouseCursor(0);
            // Without a window system binding the window counts as in the foreground.
            m_active = state;
            m_activationRetries = 0;
        } else {
            if (!m_windowed)
                MinimizeWindow();
            ShowMouseCursor(1);
            m_active = 0;
            m_activationRetries = 0;
        }
    }
    m_activationChanging = 0;
    return m_active == state ? 1 : 0;
}

void appApplicationShellClass::SetWindowed(int flag) {
    const std::lock_guard lock(m_lock);
    m_windowed = flag;
}

void appApplicationShellClass::ShowMainWindow(int) {
    const std::lock_guard lock(m_lock);
}

void appApplicationShellClass::SetWindowRect(int x, int y, int width, int height) {
    const std::lock_guard lock(m_lock);
    m_storedRect = ShellRect{x, y, x + width, y + height};
}

void appApplicationShellClass::GetMainWindowRect(ShellRect& rect) {
    const std::lock_guard lock(m_lock);
    rect = m_storedRect;
}

void appApplicationShellClass::GetStoredRect(ShellRect& rect) {
    const std::lock_guard lock(m_lock);
    rect = m_storedRect;
}

void appApplicationShellClass::MinimizeWindow() {
    const std::lock_guard lock(m_lock);
}

void appApplicationShellClass::RestoreWindow() {
    const std::lock_guard lock(m_lock);
    ShowMainWindow(1);
}

void appApplicationShellClass::GetScreenSize(int& width, int& height) {
    width = 0;
    height = 0;
}

void appApplicationShellClass::ShowMouseCursor(int) {
    const std::lock_guard lock(m_lock);
}

void appApplicationShellClass::SetStoredText(std::u16string_view text) {
    const std::lock_guard lock(m_lock);
    m_textStored = 1;
    m_storedText = Bounded(text, kTextCapacity);
}

void appApplicationShellClass::AddMessageCallback(std::uint32_t messageId, MessageCallback callback) {
    const std::lock_guard lock(m_lock);
    if (!m_callbacks)
        m_callbacks = std::make_unique<CursorList<CallbackEntry>>();
    for (const CallbackEntry* e : *m_callbacks) {
        if (e->messageId == messageId && e->callback == callback) {
            dbgNotice(u"Duplicate message callback! MsgID = %d", messageId);
            return;
        }
    }
    auto entry = std::make_unique<CallbackEntry>(CallbackEntry{messageId, callback});
    m_callbacks->Append(entry.release()); // the list owns its entries from here
}

void appApplicationShellClass::RemoveMessageCallback(std::uint32_t messageId, MessageCallback callback) {
    const std::lock_guard lock(m_lock);
    if (!m_callbacks)
        return;
    if (m_callbacks->Search(
            [&](const CallbackEntry& e) { return e.messageId == messageId && e.callback == callback; })) {
        const std::unique_ptr<CallbackEntry> doomed(m_callbacks->RemoveCurrent());
    }
    if (m_callbacks->Empty())
        m_callbacks.reset();
}

int appApplicationShellClass::MessageCallbackCount() {
    const std::lock_guard lock(m_lock);
    return m_callbacks ? m_callbacks->Count() : 0;
}

bool appApplicationShellClass::HasMessageCallbackList() {
    const std::lock_guard lock(m_lock);
    return m_callbacks != nullptr;
}

void appApplicationShellClass::DispatchToCallbacks(std::uint32_t messageId, std::uintptr_t wordParam,
                                                   std::intptr_t longParam) {
    const std::lock_guard lock(m_lock);
    if (!m_callbacks)
        return;
    // Collected first: a callback may add or remove callbacks while it runs.
    std::vector<MessageCallback> due;
    for (const CallbackEntry* e : *m_callbacks)
        if (e->messageId == messageId)
            due.push_back(e->callback);
    for (MessageCallback callback : due)
        callback(wordParam, longParam);
}

} // namespace sv2::framework
