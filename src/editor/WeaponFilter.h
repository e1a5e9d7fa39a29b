#pragma once

#include <QSortFilterProxyModel>
#include <QString>

#include <cstdint>

namespace sv2::toolkit {
class WeaponTableModel;
}

namespace sv2::editor {

// What the filter bar asks for; an empty text, type -1 and station class -1 mean any.
struct WeaponFilterSettings {
    QString text;             // found anywhere in TypeName or FullName, ignoring case
    std::int32_t type = -1;   // a WeaponDataType code
    int stationClass = -1;    // a StationClass bit the weapon carries (racks and rocket pods excepted)
    bool changedOnly = false; // only weapons that differ from stock or are new

    [[nodiscard]] bool IsEmpty() const {
        return text.isEmpty() && type < 0 && stationClass < 0 && !changedOnly;
    }
    bool operator==(const WeaponFilterSettings&) const = default;
};

// The rows of the weapon table the filter bar lets through, in the document's order: the view is
// never sorted, so row order is always list order. Every mapping between a row the user sees and
// a row of the list goes through this model (ToListRow, ToViewRow).
class WeaponFilterModel final : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit WeaponFilterModel(toolkit::WeaponTableModel& source, QObject* parent = nullptr);

    void SetFilter(WeaponFilterSettings settings);
    [[nodiscard]] const WeaponFilterSettings& Filter() const { return m_settings; }
    // True while the filter hides some row.
    [[nodiscard]] bool HidesRows() const;

    // The list row of a view row, -1 for none; the view row of a list row, -1 when it is hidden.
    [[nodiscard]] int ToListRow(int viewRow) const;
    [[nodiscard]] int ToViewRow(int listRow) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    toolkit::WeaponTableModel& m_source;
    WeaponFilterSettings m_settings;
};

} // namespace sv2::editor
