#pragma once

#include "mods/ProblemChecker.h"
#include "mods/WeaponDocument.h"

#include <QAbstractTableModel>

#include <string>
#include <vector>

namespace sv2::toolkit {

// The problems of the document's weapons as a table, one row per problem in list order: severity,
// weapon, rule and message. The model listens to the document: each change is handed to the
// problem checker, which re-checks only the rows the change touched; the table then compares its
// rows with the checker's and announces exactly the run that differs (rows removed, rows inserted),
// so a change that trips or clears a rule adds or removes that row alone and a change that alters
// no problem sends nothing.
class ProblemTableModel final : public QAbstractTableModel, public mods::ListObserver {
    Q_OBJECT
public:
    enum Column { kSeverityColumn, kWeaponColumn, kRuleColumn, kMessageColumn, kColumnCount };

    explicit ProblemTableModel(mods::WeaponDocument& document, QObject* parent = nullptr);
    ~ProblemTableModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The list row of the weapon a problem row is about, and the problem itself.
    [[nodiscard]] int WeaponRow(int row) const;
    [[nodiscard]] const mods::Problem* ProblemAt(int row) const;
    [[nodiscard]] const mods::ProblemChecker& Checker() const { return m_checker; }
    // Checks every weapon, once: the model does so on its own when the event loop first runs.
    void CheckAll();
    [[nodiscard]] bool Checked() const { return m_checked; }

    void ListAboutToChange(const mods::ListChange& change) override;
    void ListChanged(const mods::ListChange& change) override;

    // While one lives, the checker follows every change of the list, but the table compares its
    // rows with the checker's once, when the last one ends. Comparing collects the problems of
    // every weapon: a command that changes thousands of rows one by one (a batch edit, a CSV
    // import, their undo) would otherwise collect them all after each row.
    class Hold final {
    public:
        explicit Hold(ProblemTableModel& model);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        ProblemTableModel& m_model;
    };

Q_SIGNALS:
    // The problems differ from before (rows came or went).
    void ProblemsChanged();

private:
    struct Entry {
        int weapon = -1;
        std::u16string name;
        mods::Problem problem;
        // Equal as the table shows them: a weapon that moved keeps its rows.
        [[nodiscard]] bool SameAs(const Entry& other) const {
            return name == other.name && problem == other.problem;
        }
    };
    [[nodiscard]] std::vector<Entry> Collect() const;
    void Refresh();

    mods::WeaponDocument& m_document;
    mods::ProblemChecker m_checker;
    std::vector<Entry> m_entries;
    bool m_checked = false;
    int m_holds = 0;
    bool m_heldChanges = false; // the list changed while held
};

} // namespace sv2::toolkit
