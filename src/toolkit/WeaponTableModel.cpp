#include "toolkit/WeaponTableModel.h"

#include "toolkit/QtText.h"
#include "weapons/WeaponRowText.h"

namespace sv2::toolkit {

using Kind = mods::ListChange::Kind;

WeaponTableModel::WeaponTableModel(mods::WeaponDocument& document, QObject* parent)
    : QAbstractTableModel(parent), m_document(document) {
    m_document.SetObserver(this);
}

WeaponTableModel::~WeaponTableModel() {
    m_document.SetObserver(nullptr);
}

int WeaponTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_document.Count();
}

int WeaponTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : weapons::kWeaponColumnCount;
}

QVariant WeaponTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_document.Count())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // Texts are made for the rows the view paints, never for the whole list up front.
        return ToQString(weapons::WeaponColumnText(m_document.At(index.row()), index.column()));
    case Qt::TextAlignmentRole:
        return weapons::kWeaponColumns[static_cast<std::size_t>(index.column())].alignment ==
                       weapons::ColumnAlignment::Left
                   ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                   : QVariant(Qt::AlignCenter);
    default:
        return {};
    }
}

QVariant WeaponTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= weapons::kWeaponColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    const weapons::WeaponColumn& column = weapons::kWeaponColumns[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole)
        return ToQString(column.heading);
    if (role == Qt::TextAlignmentRole)
        return column.alignment == weapons::ColumnAlignment::Left ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                                                  : QVariant(Qt::AlignCenter);
    return {};
}

void WeaponTableModel::ListAboutToChange(const mods::ListChange& change) {
    switch (change.kind) {
    case Kind::Inserted:
        beginInsertRows({}, change.first, change.first + change.count - 1);
        break;
    case Kind::Removed:
        beginRemoveRows({}, change.first, change.first + change.count - 1);
        break;
    case Kind::Moved:
        // Qt names the row before which the moved row lands, counted before the move.
        beginMoveRows({}, change.first, change.first, {},
                      change.to > change.first ? change.to + 1 : change.to);
        break;
    case Kind::Reset:
        beginResetModel();
        break;
    case Kind::Changed:
    case Kind::None:
        break;
    }
}

void WeaponTableModel::ListChanged(const mods::ListChange& change) {
    switch (change.kind) {
    case Kind::Inserted:
        endInsertRows();
        break;
    case Kind::Removed:
        endRemoveRows();
        break;
    case Kind::Moved:
        endMoveRows();
        break;
    case Kind::Reset:
        endResetModel();
        break;
    case Kind::Changed:
        Q_EMIT dataChanged(index(change.first, 0), index(change.first + change.count - 1, columnCount() - 1));
        break;
    case Kind::None:
        break;
    }
}

} // namespace sv2::toolkit
