/*
 * Decides which weapons of the document the table view shows and translates row numbers between
 * view and list. SetFilter stores the settings and has Qt run filterAcceptsRow again, which reads
 * each record straight from the source model's document. ToListRow and ToViewRow then follow the
 * resulting proxy mapping, so their answers hold only until the filter or the list changes.
 */
#include "editor/WeaponFilter.h"

#include "toolkit/WeaponTableModel.h"
#include "weapons/WeaponRecord.h"
#include "weapons/WeaponTables.h"

#include <QStringView>

namespace sv2::editor {

namespace {

QStringView FieldView(std::u16string_view text) {
    // Shares the characters of text without copying, so the view must not outlive them.
    return QStringView(text.data(), static_cast<qsizetype>(text.size()));
}

bool CarriesStationClass(const weapons::WeaponRecord& record, int bit) {
    // A rack's StationClass names its rack type, and a rocket-pod missile shows "[RP]": neither is
    // a station the weapon hangs on.
    if (record.Type() == weapons::kTypeRack ||
        (record.Type() == weapons::kTypeMissile && (record.common.WeaponFlags & weapons::kFlagRocketPod)))
        return false;
    // Bit 3 tests mask 8; bit must stay within 0 to 31 for the shift to be defined.
    return (record.common.StationClass & (1u << bit)) != 0;
}

} // namespace

WeaponFilterModel::WeaponFilterModel(toolkit::WeaponTableModel& source, QObject* parent)
    : QSortFilterProxyModel(parent), m_source(source) {
    setSourceModel(&source);
    // Changed rows are filtered again as they change; nothing is ever sorted (sort column -1).
    setDynamicSortFilter(true);
}

void WeaponFilterModel::SetFilter(WeaponFilterSettings settings) {
    if (settings == m_settings)
        return;
    m_settings = std::move(settings);
    // Must follow the assignment, because filterAcceptsRow reads m_settings.
    invalidateRowsFilter();
}

bool WeaponFilterModel::HidesRows() const {
    return rowCount() < m_source.rowCount();
}

int WeaponFilterModel::ToListRow(int viewRow) const {
    if (viewRow < 0 || viewRow >= rowCount())
        return -1;
    // If only list rows 0, 2 and 5 pass, view row 1 gives 2.
    return mapToSource(index(viewRow, 0)).row();
}

int WeaponFilterModel::ToViewRow(int listRow) const {
    if (listRow < 0 || listRow >= m_source.rowCount())
        return -1;
    const QModelIndex mapped = mapFromSource(m_source.index(listRow, 0));
    // A filtered-out row maps to an invalid index; with rows 0, 2 and 5 passing, list row 5 gives
    // 2 and row 3 gives -1.
    return mapped.isValid() ? mapped.row() : -1;
}

bool WeaponFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (sourceParent.isValid() || m_settings.IsEmpty())
        return true;
    const mods::WeaponDocument& document = m_source.Document();
    const weapons::WeaponRecord& record = document.At(sourceRow);
    // The criteria combine with AND: the first one that fails hides the row.
    if (m_settings.type >= 0 && record.Type() != m_settings.type)
        return false;
    if (m_settings.stationClass >= 0 && !CarriesStationClass(record, m_settings.stationClass))
        return false;
    if (!m_settings.text.isEmpty()) {
        // Straight on the record's text fields: no string is made per row.
        const QStringView name = FieldView(weapons::FieldText(record.common.TypeName));
        const QStringView full = FieldView(weapons::FieldText(record.common.FullName));
        // One matching name is enough; the row goes only when both miss.
        if (!name.contains(m_settings.text, Qt::CaseInsensitive) &&
            !full.contains(m_settings.text, Qt::CaseInsensitive))
            return false;
    }
    if (m_settings.changedOnly && document.StateOf(sourceRow) == mods::StockState::Stock)
        return false;
    return true;
}

} // namespace sv2::editor
