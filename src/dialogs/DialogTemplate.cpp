#include "dialogs/DialogTemplate.h"

#include <cassert>

namespace sv2::dialogs {

DialogTemplate& DialogTemplate::Group(std::u16string_view title, int column, int gridColumns) {
    m_groups.push_back(DialogGroup{title, column, gridColumns, {}, {}});
    return *this;
}

DialogTemplate& DialogTemplate::Heads(std::span<const std::u16string_view> heads) {
    assert(!m_groups.empty() && "a group comes before its heads");
    m_groups.back().columnHeads = heads;
    return *this;
}

DialogTemplate& DialogTemplate::Add(std::span<const ControlSpec> controls) {
    assert(!m_groups.empty() && "a group comes before its controls");
    for (const ControlSpec& spec : controls) {
        // A template is built from constant tables at start-up; an id used twice or out of range is a
        // mistake in a table, never something a user can cause.
        assert(spec.id.number > 0 && spec.id.number < kControlIdLimit && IndexOfNumber(spec.id.number) < 0);
        m_index[spec.id.number] = static_cast<std::int16_t>(m_controls.size());
        m_controls.push_back(&spec);
        m_groups.back().controls.push_back(&spec);
    }
    return *this;
}

} // namespace sv2::dialogs
