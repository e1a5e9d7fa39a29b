#include "files/CatalogNameIndex.h"

#include "platform/CaseFolding.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace sv2::files {

namespace {

// Index of the first code unit where a and b differ within their common length (that length
// when none). Four units are compared at a time: names of one catalog share long folder prefixes.
std::size_t FirstDifference(std::u16string_view a, std::u16string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        std::uint64_t x;
        std::uint64_t y;
        std::memcpy(&x, a.data() + i, sizeof x);
        std::memcpy(&y, b.data() + i, sizeof y);
        if (x != y)
            break;
    }
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// Ordinal comparison of code units; a prefix sorts first.
int CompareOrdinal(std::u16string_view a, std::u16string_view b) {
    const std::size_t i = FirstDifference(a, b);
    if (i < a.size() && i < b.size())
        return a[i] < b[i] ? -1 : 1;
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

} // namespace

std::vector<std::int32_t> CatalogNameIndex::InsertionRanks(int n) {
    std::vector<std::int32_t> rank(static_cast<std::size_t>(std::max(n, 0)), -1);
    std::int32_t next = 0;
    for (int step = n / 2; step > 1; step /= 2) {
        for (int i = step; i < n; i += step) {
            if (rank[static_cast<std::size_t>(i)] < 0)
                rank[static_cast<std::size_t>(i)] = next++;
        }
    }
    for (int i = 0; i < n; ++i) {
        if (rank[static_cast<std::size_t>(i)] < 0)
            rank[static_cast<std::size_t>(i)] = next++;
    }
    return rank;
}

void CatalogNameIndex::Clear() {
    // The storage goes too: a closed catalog holds nothing.
    std::vector<std::u16string_view>().swap(m_names);
    std::vector<std::int32_t>().swap(m_left);
    std::vector<std::int32_t>().swap(m_right);
    m_root = -1;
}

void CatalogNameIndex::Build(std::span<const std::u16string_view> names) {
    Clear();
    const int n = static_cast<int>(names.size());
    m_names.assign(names.begin(), names.end());
    m_left.assign(names.size(), -1);
    m_right.assign(names.size(), -1);
    if (n == 0)
        return;
    const std::vector<std::int32_t> rank = InsertionRanks(n);

    // Keys in tree order: by name, namesakes by insertion rank (a later namesake is "greater").
    std::vector<std::int32_t> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    // sameAsPrevious[i]: name i equals name i-1 (meaningful for a sorted table).
    std::vector<std::uint8_t> sameAsPrevious(names.size(), 0);
    bool sorted = true;
    for (std::size_t i = 1; i < names.size() && sorted; ++i) {
        const int c = CompareOrdinal(m_names[i - 1], m_names[i]);
        sorted = c <= 0;
        sameAsPrevious[i] = c == 0 ? 1 : 0;
    }
    std::vector<std::int32_t> keys;
    keys.reserve(order.size());
    if (sorted) {
        // A run of namesakes: only the one inserted first goes into the tree (see the class comment).
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (sameAsPrevious[i] && rank[static_cast<std::size_t>(keys.back())] < rank[i])
                continue;
            if (sameAsPrevious[i])
                keys.back() = static_cast<std::int32_t>(i);
            else
                keys.push_back(static_cast<std::int32_t>(i));
        }
    } else {
        std::sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
            const int c =
                CompareOrdinal(m_names[static_cast<std::size_t>(a)], m_names[static_cast<std::size_t>(b)]);
            return c != 0 ? c < 0 : rank[static_cast<std::size_t>(a)] < rank[static_cast<std::size_t>(b)];
        });
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (i > 0 && m_names[order[i]] == m_names[order[i - 1]])
                continue;
            keys.push_back(order[i]);
        }
    }

    // Cartesian tree over keys in order, smallest rank at the root: exactly the tree that inserting
    // in rank order would build.
    std::vector<std::int32_t> stack;
    stack.reserve(64);
    for (std::int32_t k : keys) {
        std::int32_t last = -1;
        while (!stack.empty() && rank[stack.back()] > rank[k]) {
            last = stack.back();
            stack.pop_back();
        }
        m_left[k] = last;
        if (!stack.empty())
            m_right[stack.back()] = k;
        stack.push_back(k);
    }
    m_root = stack.empty() ? -1 : stack.front();
}

int CatalogNameIndex::Find(std::u16string_view name) const {
    std::int32_t node = m_root;
    while (node >= 0) {
        const std::u16string_view key = m_names[static_cast<std::size_t>(node)];
        const std::size_t n = std::min(key.size(), name.size());
        const std::size_t i = FirstDifference(key, name);
        if (i == n && key.size() == name.size())
            return node;
        // Differing code units may still be the same letter in another case; only then is the
        // rest compared ignoring case.
        if (i < n && key.size() == name.size() &&
            platform::ToUpperChar(key[i]) == platform::ToUpperChar(name[i]) &&
            platform::EqualsNoCase(key.substr(i), name.substr(i)))
            return node;
        const bool less = i < n ? name[i] < key[i] : name.size() < key.size();
        node = less ? m_left[static_cast<std::size_t>(node)] : m_right[static_cast<std::size_t>(node)];
    }
    return -1;
}

int CatalogNameIndex::Depth() const {
    if (m_root < 0)
        return 0;
    int best = 0;
    std::vector<std::pair<std::int32_t, int>> todo{{m_root, 1}};
    while (!todo.empty()) {
        auto [node, depth] = todo.back();
        todo.pop_back();
        best = std::max(best, depth);
        if (m_left[static_cast<std::size_t>(node)] >= 0)
            todo.emplace_back(m_left[static_cast<std::size_t>(node)], depth + 1);
        if (m_right[static_cast<std::size_t>(node)] >= 0)
            todo.emplace_back(m_right[static_cast<std::size_t>(node)], depth + 1);
    }
    return best;
}

} // namespace sv2::files
