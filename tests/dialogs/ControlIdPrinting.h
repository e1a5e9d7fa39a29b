#pragma once

// Control ids in failure messages: the number, as the command line shows it, and the id space.

#include "dialogs/DialogTemplate.h"

#include <ostream>

namespace sv2::dialogs {

inline std::ostream& operator<<(std::ostream& out, ControlId id) {
    return out << id.number << " (space " << static_cast<int>(id.space) << ")";
}

} // namespace sv2::dialogs
