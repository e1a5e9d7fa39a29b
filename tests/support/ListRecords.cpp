/*
 * Takes deep copies of a weapon list's records, compares them with a list later, and rewrites one
 * cell of CSV text for import tests.
 */
#include "support/ListRecords.h"

#include <gtest/gtest.h>

namespace sv2::testing {

Records CopyRecords(const weapons::WeaponList& list) {
    Records records;
    for (const weapons::WeaponRecord* r : list)
        records.push_back(weapons::CopyRecord(*r));
    return records;
}

bool SameRecords(const Records& records, const weapons::WeaponList& list) {
    // Comparing the counts first keeps every At call in range and catches a list that has grown.
    if (records.size() != static_cast<std::size_t>(list.Count()))
        return false;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!weapons::RecordsEqual(*records[i], list.At(static_cast<int>(i))))
            return false;
    }
    return true;
}

std::string WithCell(const std::string& csv, int row, const std::string& column, const std::string& cell) {
    std::vector<std::vector<std::string>> lines;
    std::size_t at = 0;
    // Each line, the last one included, must end in CR LF, since the next line is taken to start
    // at end + 2.
    while (at < csv.size()) {
        const std::size_t end = csv.find("\r\n", at);
        std::vector<std::string> cells;
        std::size_t start = at;
        while (true) {
            const std::size_t comma = csv.find(',', start);
            // A comma beyond the line's end belongs to a later line, so the current cell is the
            // last one.
            if (comma == std::string::npos || comma > end) {
                cells.push_back(csv.substr(start, end - start));
                break;
            }
            cells.push_back(csv.substr(start, comma - start));
            start = comma + 1;
        }
        lines.push_back(cells);
        at = end + 2;
    }
    std::size_t c = 0;
    while (c < lines[0].size() && lines[0][c] != column)
        ++c;
    // EXPECT_LT records the failure but does not return, hence the second check before indexing.
    // Row 0 lands in lines[1] because lines[0] holds the headings.
    EXPECT_LT(c, lines[0].size()) << column;
    if (c < lines[0].size())
        lines[static_cast<std::size_t>(row) + 1][c] = cell;
    std::string out;
    for (const auto& cells : lines) {
        for (std::size_t i = 0; i < cells.size(); ++i)
            out += (i ? "," : "") + cells[i];
        out += "\r\n";
    }
    return out;
}

} // namespace sv2::testing
