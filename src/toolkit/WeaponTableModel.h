#pragma once

#include "mods/WeaponDocument.h"
#include "weapons/WeaponRowText.h"

#include <QAbstractTableModel>

namespace sv2::toolkit {

// The weapon list as a table: row i is entry i of the document's list; the four columns of the
// main window, then the weapon's State against stock ("Stock", "Changed", "New"). The model never
// changes the list; it listens to the document and turns each change into exact row signals
// (inserted, removed, moved, one row's data changed), with a reset only when the whole list was
// replaced.
//
// Changed and new weapons stand out by more than colour: their whole row is bold (Qt::FontRole),
// and their State cell says which.
class WeaponTableModel final : public QAbstractTableModel, public mods::ListObserver {
    Q_OBJECT
public:
    static constexpr int kStateColumn = weapons::kWeaponColumnCount;
    static constexpr int kColumnCount = kStateColumn + 1;
    // The row's mods::StockState as an int, for the filter.
    static constexpr int kStockStateRole = Qt::UserRole + 1;

    explicit WeaponTableModel(mods::WeaponDocument& document, QObject* parent = nullptr);
    ~WeaponTableModel() override;

    [[nodiscard]] mods::WeaponDocument& Document() const { return m_document; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void ListAboutToChange(const mods::ListChange& change) override;
    void ListChanged(const mods::ListChange& change) override;

private:
    mods::WeaponDocument& m_document;
};

} // namespace sv2::toolkit
