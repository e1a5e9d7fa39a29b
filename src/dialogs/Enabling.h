#pragma once

// Enabled states of a dialog's controls. An enabling rule is a pure function of the dialog values
// that returns the states it decides (the controls it governs, each on or off); the dialog lays
// its rules over "everything enabled" in its own order, and the toolkit only applies the result.

#include "dialogs/DialogTemplate.h"

#include <array>
#include <bitset>
#include <initializer_list>
#include <span>

namespace sv2::dialogs {

class Enabling final {
public:
    Enabling() = default;

    // Decides the state of each control named.
    Enabling& Set(ControlId id, bool enabled) {
        if (id.number < kControlIdLimit) {
            m_governed.set(id.number);
            m_enabled.set(id.number, enabled);
            m_spaces[id.number] = id.space;
        }
        return *this;
    }
    Enabling& Set(std::span<const ControlId> ids, bool enabled) {
        for (const ControlId id : ids)
            Set(id, enabled);
        return *this;
    }
    Enabling& Set(std::initializer_list<ControlId> ids, bool enabled) {
        return Set(std::span<const ControlId>(ids.begin(), ids.size()), enabled);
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
        for (std::size_t n = 0; n < m_spaces.size(); ++n) {
            if (later.m_governed.test(n))
                m_spaces[n] = later.m_spaces[n];
        }
        return *this;
    }

    // A control of another dialog that has the number of one decided here is not governed.
    [[nodiscard]] bool Governs(ControlId id) const {
        return id.number < kControlIdLimit && m_governed.test(id.number) && m_spaces[id.number] == id.space;
    }
    [[nodiscard]] bool IsEnabled(ControlId id) const { return Governs(id) && m_enabled.test(id.number); }

private:
    std::bitset<kControlIdLimit> m_governed;
    std::bitset<kControlIdLimit> m_enabled;
    std::array<IdSpace, kControlIdLimit> m_spaces{}; // of each number governed
};

} // namespace sv2::dialogs
