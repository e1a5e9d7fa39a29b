#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace sv2::files {

// The name index of a catalog: an unbalanced binary search tree of entry indices ordered by ordinal
// comparison of the (upper-case) names, where a name equal to or greater than a node's goes to its
// greater side.
//
// The entries are inserted in a spreading order, so that a table sorted by name gives a balanced
// tree: for step = n/2, n/4, ... while the step is above 1, the indices step, 2*step, 3*step, ...
// below n that are not in the tree yet; then every remaining index in ascending order.
//
// The tree that a sequence of insertions produces is fully determined by the keys and their
// insertion ranks (it is the Cartesian tree of the sorted keys with the rank as heap priority), so
// it is built from the sorted order in linear time instead of by n walks from the root: a table
// that is already sorted - what producers write - costs one pass; any other table one sort. A hostile
// table therefore cannot make the build quadratic.
//
// Among entries of the same name the one inserted first is the one a search finds (a later one
// lies in its greater subtree, behind it on every search path), so later namesakes are left out of
// the tree altogether.
class CatalogNameIndex final {
public:
    // names[i] is the name of entry i; the views must stay valid while the index is used.
    void Build(std::span<const std::u16string_view> names);
    // Empties the index and frees its storage.
    void Clear();
    // The entry whose name equals name ignoring case (platform::EqualsNoCase), found by walking
    // from the root; -1 when there is none.
    [[nodiscard]] int Find(std::u16string_view name) const;
    // Depth of the tree (0 when empty); for tests and measurements.
    [[nodiscard]] int Depth() const;
    // The insertion rank of each index for n entries (rank[i] = when entry i is inserted).
    static std::vector<std::int32_t> InsertionRanks(int n);

private:
    std::vector<std::u16string_view> m_names;
    std::vector<std::int32_t> m_left;
    std::vector<std::int32_t> m_right;
    std::int32_t m_root = -1;
};

} // namespace sv2::files
