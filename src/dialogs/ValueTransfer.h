#pragma once

// The toolkit's rules for the text of a box: how a number is shown and how a typed text is read.
// They are the record fields' own value rules (weapons/FieldValues), so a box, the CSV import and
// the batch edit show, read and refuse values alike.

#include "weapons/FieldValues.h"

namespace sv2::dialogs {

using weapons::kEnterInteger;
using weapons::kEnterInteger16;
using weapons::kEnterNumber;

using weapons::FormatInteger;
using weapons::FormatNumber;
using weapons::ParseInteger;
using weapons::ParseNumber;

} // namespace sv2::dialogs
