#pragma once

#include "weapons/RecordFields.h"
#include "weapons/WeaponRecord.h"

#include <nlohmann/json.hpp>

namespace sv2::cli {

// One field's value as `dump --json` writes it (defined with dump, used by diff too).
nlohmann::ordered_json FieldJsonValue(const weapons::WeaponRecord& record,
                                      const weapons::FieldDescriptor& field);

} // namespace sv2::cli
