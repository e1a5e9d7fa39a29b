#pragma once

#include "framework/CursorList.h"
#include "framework/Handles.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace sv2::framework {

struct ShellRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    bool operator==(const ShellRect&) const = default;
};

// Called with a message's two parameters.
using MessageCallback = void (*)(std::uintptr_t wordParam, std::intptr_t longParam);

// Interface of the application shell ("APP"): the program's surroundings (its name, start folder,
// per-user folder, user, processors), the main window's placement and activation, a message pump
// with per-message callbacks, and stored values.
class appIApplicationShellClass {
public:
    virtual ~appIApplicationShellClass() = default;
    virtual int PumpMessages() = 0;
    virtual void RequestExit() = 0;
    virtual int IsActive() = 0;
    virtual int SetActive(int state) = 0;
    virtual int IsChangingActivation() = 0;
    virtual std::u16string_view GetProgramName() = 0;
    virtual std::u16string_view GetStartFolder() = 0;
    virtual std::u16string_view GetUserFolder1() = 0;
    virtual std::u16string_view GetUserFolder2() = 0;
    virtual std::u16string_view GetUserFolder3() = 0;
    virtual void SetUserFolder1(std::u16string_view path) = 0;
    virtual void SetUserFolder2(std::u16string_view path) = 0;
    virtual void SetUserFolder3(std::u16string_view path) = 0;
    virtual void SetWindowed(int flag) = 0;
    virtual int IsWindowed() = 0;
    virtual void ShowMainWindow(int force) = 0;
    virtual void SetWindowRect(int x, int y, int width, int height) = 0;
    virtual void GetMainWindowRect(ShellRect& rect) = 0;
    virtual void GetStoredRect(ShellRect& rect) = 0;
    virtual void MinimizeWindow() = 0;
    virtual void RestoreWindow() = 0;
    virtual void GetScreenSize(int& width, int& height) = 0;
    virtual void ShowMouseCursor(int show) = 0;
    virtual int GetProcessorCount() = 0;
    virtual std::u16string_view GetLogonUserName() = 0;
    virtual int GetSystemMajorVersion() = 0;
    virtual void SetStoredText(std::u16string_view text) = 0;
    virtual int HasStoredText() = 0;
    virtual WindowHandle GetWindowHandle() = 0;
    virtual InstanceHandle GetInstanceHandle() = 0;
    virtual ShellRect* GetSharedRect() = 0;
    virtual void NoOperation1() = 0;
    virtual void NoOperation2() = 0;
    virtual void AddMessageCallback(std::uint32_t messageId, MessageCallback callback) = 0;
    virtual void RemoveMessageCallback(std::uint32_t messageId, MessageCallback callback) = 0;
    virtual void NoOperation3() = 0;
};

// The shell on Linux. Window placement, activation, the mouse cursor and the message queue belong
// to the toolkit's windows: here those operations keep their stored state and do nothing to a
// window.
class appApplicationShellClass final : public appIApplicationShellClass {
public:
    static constexpr std::size_t kPathCapacity = 260;
    static constexpr std::size_t kTextCapacity = 1024;

    appApplicationShellClass() = default;
    ~appApplicationShellClass() override;
    appApplicationShellClass(const appApplicationShellClass&) = delete;
    appApplicationShellClass& operator=(const appApplicationShellClass&) = delete;

    int PumpMessages() override;
    void RequestExit() override;
    int IsActive() override { return m_active; }
    int SetActive(int state) override;
    int IsChangingActivation() override { return m_activationChanging; }
    std::u16string_view GetProgramName() override { return m_programName; }
    std::u16string_view GetStartFolder() override { return m_startFolder; }
    std::u16string_view GetUserFolder1() override { return m_userFolder1; }
    std::u16string_view GetUserFolder2() override { return m_userFolder2; }
    std::u16string_view GetUserFolder3() override { return m_userFolder3; }
    void SetUserFolder1(std::u16string_view path) override { m_userFolder1 = Bounded(path, kPathCapacity); }
    void SetUserFolder2(std::u16string_view path) override { m_userFolder2 = Bounded(path, kPathCapacity); }
    void SetUserFolder3(std::u16string_view path) override { m_userFolder3 = Bounded(path, kPathCapacity); }
    void SetWindowed(int flag) override;
    int IsWindowed() override { return m_windowed; }
    void ShowMainWindow(int force) override;
    void SetWindowRect(int x, int y, int width, int height) override;
    void GetMainWindowRect(ShellRect& rect) override;
    void GetStoredRect(ShellRect& rect) override;
    void MinimizeWindow() override;
    void RestoreWindow() override;
    void GetScreenSize(int& width, int& height) override;
    void ShowMouseCursor(int show) override;
    int GetProcessorCount() override { return m_processorCount; }
    std::u16string_view GetLogonUserName() override { return m_userName; }
    int GetSystemMajorVersion() override { return m_systemMajorVersion; }
    void SetStoredText(std::u16string_view text) override;
    int HasStoredText() override { return m_textStored; }
    WindowHandle GetWindowHandle() override { return m_window; }
    InstanceHandle GetInstanceHandle() override { return m_instance; }
    ShellRect* GetSharedRect() override { return m_sharedRect; }
    void NoOperation1() override {}
    void NoOperation2() override {}
    void AddMessageCallback(std::uint32_t messageId, MessageCallback callback) override;
    void RemoveMessageCallback(std::uint32_t messageId, MessageCallback callback) override;
    void NoOperation3() override {}

    // Start step: learns the program's surroundings and creates the per-user base folder.
    void Start();
    // Stop step: drops every message callback.
    void Stop();
    // Called by the main window when it opens, after it stored itself in gMainWindow: copies
    // gInstance and gMainWindow, and stores rect (null: the window's current rectangle).
    void AttachMainWindow(const ShellRect* rect);
    // First part of the shutdown: forgets the window and instance handles.
    void DetachMainWindow();

    [[nodiscard]] std::u16string_view GetStoredText() const { return m_storedText; }
    [[nodiscard]] int MessageCallbackCount();
    [[nodiscard]] bool HasMessageCallbackList();
    // Calls the callbacks registered for messageId, in registration order (what the pump does for
    // each message before dispatching it).
    void DispatchToCallbacks(std::uint32_t messageId, std::uintptr_t wordParam, std::intptr_t longParam);

    // The program name rule: the part after the last backslash, cut at the last "." found within
    // its last five characters.
    static std::u16string ProgramTitle(std::u16string_view fullPath);

private:
    struct CallbackEntry {
        std::uint32_t messageId = 0;
        MessageCallback callback = nullptr;
    };

    static std::u16string Bounded(std::u16string_view text, std::size_t capacity);
    void FreeCallbacks();

    std::recursive_mutex m_lock;
    int m_active = 0;
    int m_activationChanging = 0;
    int m_requestedActive = 0;
    int m_activationRetries = 0;
    int m_windowed = 0;
    int m_textStored = 0;
    WindowHandle m_window = nullptr;
    InstanceHandle m_instance = nullptr;
    ShellRect* m_sharedRect = nullptr;
    std::u16string m_programName;
    std::u16string m_startFolder;
    std::u16string m_userFolder1;
    std::u16string m_userFolder2;
    std::u16string m_userFolder3;
    ShellRect m_storedRect;
    int m_exitRequested = 0;
    int m_processorCount = 0;
    std::u16string m_userName;
    int m_systemMajorVersion = 0;
    std::unique_ptr<CursorList<CallbackEntry>> m_callbacks; // owns its payloads
    std::u16string m_storedText;
};

} // namespace sv2::framework
