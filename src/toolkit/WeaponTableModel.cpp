/*
 * Shows the document's weapons as a table without keeping a copy: each read goes straight to the
 * document. The row count therefore changes the moment the list does, and Qt must be told on both
 * sides of that moment. ListAboutToChange makes the begin call before the change and ListChanged
 * the matching end call after it, so the two must come in pairs with the same kind of change.
 */
#include "toolkit/WeaponTableModel.h"

#include "toolkit/QtText.h"
#include "weapons/WeaponRowText.h"

#include <QFont>

namespace sv2::toolkit {

using Kind = mods::ListChange::Kind;

WeaponTableModel::WeaponTableModel(mods::WeaponDocument& document, QObject* parent)
    : QAbstractTableModel(parent), m_document(document) {
    m_document.AddObserver(this);
}

// The document must still exist here, so it has to outlive the model.
WeaponTableModel::~WeaponTableModel() {
    m_document.RemoveObserver(this);
}

int WeaponTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_document.Count();
}

int WeaponTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant WeaponTableModel::data(const QModelIndex& index, int role) const {
    // A view may ask with an index from before a removal; such a row gets an empty answer instead
    // of reaching past the list.
    if (!index.isValid() || index.row() >= m_document.Count())
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        // Texts are made for the rows the view paints, never for the whole list up front.
        if (column == kStateColumn)
            return ToQString(mods::StockStateText(m_document.StateOf(index.row())));
        return ToQString(weapons::WeaponColumnText(m_document.At(index.row()), column));
    case Qt::TextAlignmentRole:
        // The state column is tested first, so kWeaponColumns is indexed only for the other
        // columns.
        return column != kStateColumn &&
                       weapons::kWeaponColumns[static_cast<std::size_t>(column)].alignment ==
                           weapons::ColumnAlignment::Left
                   ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                   : QVariant(Qt::AlignCenter);
    case Qt::FontRole:
        // Changed and New weapons are both bold; the State column's text tells them apart.
        if (m_document.StateOf(index.row()) != mods::StockState::Stock) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::ToolTipRole:
        if (column != kStateColumn)
            return {};
        switch (m_document.StateOf(index.row())) {
        case mods::StockState::Stock:
            return tr("Equal to the game's stock weapon of this name");
        case mods::StockState::Changed:
            return tr("Differs from the game's stock weapon of this name");
        case mods::StockState::New:
            return tr("The game has no stock weapon of this name");
        }
        return {};
    // Hands out the state as a number, so that code need not compare translated or displayed text.
    case kStockStateRole:
        return static_cast<int>(m_document.StateOf(index.row()));
    default:
        return {};
    }
}

QVariant WeaponTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The range is checked here because section is used as an array index below.
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == kStateColumn) {
        if (role == Qt::DisplayRole)
            return tr("State");
        if (role == Qt::TextAlignmentRole)
            return QVariant(Qt::AlignCenter);
        // Leaves for every other role too, so the state column never gets as far as the array.
        return {};
    }
    const weapons::WeaponColumn& column = weapons::kWeaponColumns[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole)
        return ToQString(column.heading);
    if (role == Qt::TextAlignmentRole)
        return column.alignment == weapons::ColumnAlignment::Left ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                                                  : QVariant(Qt::AlignCenter);
    return {};
}

// Qt takes the last row inclusive: first 3 with count 2 announces rows 3 to 4.
void WeaponTableModel::ListAboutToChange(const mods::ListChange& change) {
    switch (change.kind) {
    case Kind::Inserted:
        beginInsertRows({}, change.first, change.first + change.count - 1);
        break;
    case Kind::Removed:
        beginRemoveRows({}, change.first, change.first + change.count - 1);
        break;
    // Moving row 2 to row 5 passes 6, since the row itself still counts among those before its
    // goal; moving row 5 to row 2 passes 2 unchanged.
    case Kind::Moved:
        // Qt names the row before which the moved row lands, counted before the move.
        beginMoveRows({}, change.first, change.first, {},
                      change.to > change.first ? change.to + 1 : change.to);
        break;
    case Kind::Reset:
        beginResetModel();
        break;
    // The rows stay where they are, so there is nothing to announce until the new values are in
    // place.
    case Kind::Changed:
    case Kind::None:
        break;
    }
}

// Each end call closes the begin call made for the same kind in ListAboutToChange.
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
        // Covers whole rows, because an edit can alter the state text and the bold font as well as
        // the edited column.
        Q_EMIT dataChanged(index(change.first, 0), index(change.first + change.count - 1, columnCount() - 1));
        break;
    case Kind::None:
        break;
    }
}

} // namespace sv2::toolkit
