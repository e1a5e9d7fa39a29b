/*
 * Keeps the current prompt implementation in one process-wide atomic pointer, so setting and
 * reading it need no lock.
 */
#include "framework/UserPrompts.h"

#include <atomic>

namespace sv2::framework {

namespace {
std::atomic<IUserPrompts*> gActivePrompts{nullptr};
}

void SetUserPrompts(IUserPrompts* prompts) {
    gActivePrompts.store(prompts);
}

IUserPrompts* GetUserPrompts() {
    return gActivePrompts.load();
}

} // namespace sv2::framework
