/*
 * Keeps the table's rows in step with the problems found in the document's weapons. A change
 * reaches ListChanged, which lets the checker follow it and then calls Refresh, or leaves that to
 * the last Hold. Refresh collects a fresh list and edits m_entries until it matches. Views read
 * m_entries and never the checker, so between refreshes they see the old rows whole. None of this
 * starts until CheckAll has run once.
 */
#include "toolkit/ProblemTableModel.h"

#include "toolkit/QtText.h"
#include "weapons/WeaponList.h"
#include "weapons/WeaponRecord.h"

#include <QApplication>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <utility>

namespace sv2::toolkit {

namespace {

QString SeverityText(mods::ProblemSeverity severity) {
    return severity == mods::ProblemSeverity::Error ? ProblemTableModel::tr("Error")
                                                    : ProblemTableModel::tr("Warning");
}

} // namespace

// The timer has this object as its context, so a model destroyed before the event loop runs is not
// called back.
ProblemTableModel::ProblemTableModel(mods::WeaponDocument& document, QObject* parent)
    : QAbstractTableModel(parent), m_document(document) {
    m_document.AddObserver(this);
    // Checking every weapon of a big list takes a while: the window shows its list first, and the
    // table fills in as soon as the event loop runs.
    QTimer::singleShot(0, this, [this] { CheckAll(); });
}

// May be called early by whoever needs the problems at once; the timer's later call then finds
// m_checked set and returns.
void ProblemTableModel::CheckAll() {
    if (m_checked)
        return;
    m_checker.CheckAll(m_document.List());
    m_checked = true;
    Refresh();
}

// The document must outlive the model: it is still used here to unregister.
ProblemTableModel::~ProblemTableModel() {
    m_document.RemoveObserver(this);
}

int ProblemTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

int ProblemTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

// Gives -1 for a row outside the table. While a Hold lives the answer may be out of date, as
// m_entries is not touched until it ends.
int ProblemTableModel::WeaponRow(int row) const {
    return row >= 0 && row < rowCount() ? m_entries[static_cast<std::size_t>(row)].weapon : -1;
}

// The pointer leads into m_entries, so the next Refresh that removes or inserts rows can leave it
// dangling. Use it at once or copy the problem.
const mods::Problem* ProblemTableModel::ProblemAt(int row) const {
    return row >= 0 && row < rowCount() ? &m_entries[static_cast<std::size_t>(row)].problem : nullptr;
}

QVariant ProblemTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Entry& entry = m_entries[static_cast<std::size_t>(index.row())];
    // Severity, id and summary belong to the rule and are looked up on each call; only the message
    // is the problem's own.
    const mods::ProblemRule& rule = mods::RuleOf(entry.problem.rule);
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case kSeverityColumn:
            return SeverityText(rule.severity);
        case kWeaponColumn:
            return ToQString(entry.name);
        case kRuleColumn:
            // The length is passed along, so the id needs no terminator.
            return QString::fromLatin1(rule.id.data(), static_cast<qsizetype>(rule.id.size()));
        case kMessageColumn:
            return ToQString(entry.problem.message);
        default:
            return {};
        }
    case Qt::DecorationRole:
        // Severity is said in words too; the icon only helps the eye find the errors.
        if (index.column() == kSeverityColumn)
            return QApplication::style()->standardIcon(rule.severity == mods::ProblemSeverity::Error
                                                           ? QStyle::SP_MessageBoxCritical
                                                           : QStyle::SP_MessageBoxWarning);
        return {};
    case Qt::ToolTipRole:
        if (index.column() == kRuleColumn)
            return ToQString(rule.summary);
        if (index.column() == kMessageColumn)
            return ToQString(entry.problem.message);
        return {};
    default:
        return {};
    }
}

QVariant ProblemTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The base class numbers the rows in the vertical header.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case kSeverityColumn:
        return tr("Severity");
    case kWeaponColumn:
        return tr("Weapon");
    case kRuleColumn:
        return tr("Rule");
    case kMessageColumn:
        return tr("Message");
    default:
        return {};
    }
}

// Builds the rows as they should be now, in list order. If weapon 0 has no problem and weapon 1
// has two, the result is two neighbouring entries, both with weapon 1 and the same name.
std::vector<ProblemTableModel::Entry> ProblemTableModel::Collect() const {
    std::vector<Entry> entries;
    const weapons::WeaponList& list = m_document.List();
    // The smaller count bounds the loop, so neither the checker nor the list is asked for a row it
    // lacks.
    const int rows = std::min(m_checker.RowCount(), list.Count());
    for (int row = 0; row < rows; ++row) {
        std::vector<mods::Problem> problems = m_checker.ProblemsOf(list, row);
        if (problems.empty())
            continue;
        // The name is copied into the entry, so a row can still be drawn after its weapon has
        // changed or left the list.
        const std::u16string name(weapons::FieldText(list.At(row).common.TypeName));
        for (mods::Problem& problem : problems)
            entries.push_back(Entry{row, name, std::move(problem)});
    }
    return entries;
}

void ProblemTableModel::ListAboutToChange(const mods::ListChange&) {
    // The checker follows the change once it is made; the rows are compared then.
}

void ProblemTableModel::ListChanged(const mods::ListChange& change) {
    // Before the first check the checker knows no rows to follow; that check sees the change.
    if (!m_checked)
        return;
    // The checker must see every change, even while held, because each one describes the list
    // relative to the change before it. Only the comparison of rows can wait.
    m_checker.Follow(m_document.List(), change);
    if (m_holds > 0) {
        m_heldChanges = true;
        return;
    }
    Refresh();
}

// Holds are counted, so they may nest.
ProblemTableModel::Hold::Hold(ProblemTableModel& model) : m_model(model) {
    ++m_model.m_holds;
}

ProblemTableModel::Hold::~Hold() {
    // The flag is tested and cleared only when the count reaches 0. With two holds alive, the
    // first to end takes the count from 2 to 1 and leaves the flag for the other.
    if (--m_model.m_holds == 0 && std::exchange(m_model.m_heldChanges, false))
        m_model.Refresh();
}

// Finds the one run that differs and replaces it. With old rows A B C D and fresh rows A X C D,
// head is 1 and tail is 2, so one row is removed and one inserted, both at row 1.
void ProblemTableModel::Refresh() {
    std::vector<Entry> fresh = Collect();
    const auto same = [](const Entry& a, const Entry& b) { return a.SameAs(b); };
    // The run that differs lies between the rows both start with and the rows both end with.
    const std::size_t head = static_cast<std::size_t>(
        std::mismatch(m_entries.begin(), m_entries.end(), fresh.begin(), fresh.end(), same).first -
        m_entries.begin());
    // Keeps the tail from overlapping the head when rows repeat. Going from A A to A, head is 1
    // and the limit 0, so one row is removed; without the limit the tail would count the same A
    // again and the inserted count would come to -1. It also keeps the backward comparison inside
    // both lists.
    const std::size_t tailLimit = std::min(m_entries.size(), fresh.size()) - head;
    const std::size_t tail = static_cast<std::size_t>(
        std::mismatch(m_entries.rbegin(), m_entries.rbegin() + static_cast<std::ptrdiff_t>(tailLimit),
                      fresh.rbegin(), same)
            .first -
        m_entries.rbegin());
    const int first = static_cast<int>(head);
    const int removed = static_cast<int>(m_entries.size() - head - tail);
    const int inserted = static_cast<int>(fresh.size() - head - tail);
    // Removing first leaves the insertion point at the same row. Qt wants each edit of m_entries
    // between its begin and end calls, with the last row inclusive.
    if (removed > 0) {
        beginRemoveRows({}, first, first + removed - 1);
        m_entries.erase(m_entries.begin() + first, m_entries.begin() + first + removed);
        endRemoveRows();
    }
    if (inserted > 0) {
        beginInsertRows({}, first, first + inserted - 1);
        // Moves the run's entries out of fresh; the loop below reads only weapon numbers from
        // fresh, and skips this run.
        m_entries.insert(m_entries.begin() + first, std::make_move_iterator(fresh.begin() + first),
                         std::make_move_iterator(fresh.begin() + first + inserted));
        endInsertRows();
    }
    // The rows both kept may name their weapons by other list rows now (a weapon moved or one
    // before it came or went); what they show is the same.
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (i < head || i >= head + static_cast<std::size_t>(inserted))
            m_entries[i].weapon = fresh[i].weapon;
    }
    // Sent last, when the weapon numbers are up to date. A change that only shifts those numbers
    // sends nothing.
    if (removed > 0 || inserted > 0)
        Q_EMIT ProblemsChanged();
}

} // namespace sv2::toolkit
