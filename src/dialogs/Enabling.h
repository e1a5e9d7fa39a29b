#pragma once

// Enabled states of a dialog's controls. An enabling rule is a pure function of the dialog values
// that returns the states it decides (the controls it governs, each on or off); the dialog lays
// its rules over "everything enabled" in its own order, and the toolkit only applies the result.

#include "dialogs/DialogTemplate.h"

#include <bitset>
#include <initializer_list>
#include <span>

namespace sv2::dialogs {

class Enabling final {
public:
    Enabling() = default;

    // Decides the state of each control named.
    Enabling& Set(int id, bool enabled) {
        if (id >= 0 && id < kControlIdLimit) {
            m_governed.set(static_cast<std::size_t>(id));
            m_enabled.set(static_cast<std::size_t>(id), enabled);
        }
        return *this;
    }
    Enabling& Set(std::span<const int> ids, bool enabled) {
        for (const int id : ids)
            Set(id, enabled);
        return *this;
    }
    Enabling& Set(std::initializer_list<int> ids, bool enabled) {
        return Set(std::span<const int>(ids.begin(), ids.size()), enabled);
    }

    // Every control of a dialog enabled.
    static Enabling All(const DialogTemplate& dialog) {
        Enabling all;
        for (const ControlSpec* spec : dialog.Controls())
            all.Set(spec->id, true);
        return all;
    }

    // The later rule's decisions replace these for the controls it governs.
    Enabling& Apply(const Enabling& later) {
        m_enabled = (m_enabled & ~later.m_governed) | (later.m_enabled & later.m_governed);
        m_governed |= later.m_governed;
        return *this;
    }

    [[nodiscard]] bool Governs(int id) const {
        return id >= 0 && id < kControlIdLimit && m_governed.test(static_cast<std::size_t>(id));
    }
    [[nodiscard]] bool IsEnabled(int id) const {
        return Governs(id) && m_enabled.test(static_cast<std::size_t>(id));
    }

private:
    std::bitset<kControlIdLimit> m_governed;
    std::bitset<kControlIdLimit> m_enabled;
};

} // namespace sv2::dialogs
