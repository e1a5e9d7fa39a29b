#include "files/CatalogNameIndex.h"

#include "platform/CaseFolding.h"

#include <algorithm>
#include <numeric>

namespace sv2::files {

namespace {

// Ordinal comparison of code units; a prefix sorts first.
int CompareOrdinal(std::u16string_view a, std::u16string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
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
    m_names.clear();
    m_left.clear();
    m_right.clear();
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
    bool sorted = true;
    for (int i = 1; i < n && sorted; ++i)
        sorted = CompareOrdinal(m_names[static_cast<std::size_t>(i - 1)],
                                m_names[static_cast<std::size_t>(i)]) <= 0;
    auto byKey = [&](std::int32_t a, std::int32_t b) {
        const int c =
            CompareOrdinal(m_names[static_cast<std::size_t>(a)], m_names[static_cast<std::size_t>(b)]);
        return c != 0 ? c < 0 : rank[static_cast<std::size_t>(a)] < rank[static_cast<std::size_t>(b)];
    };
    if (sorted) {
        // Runs of namesakes still need rank order inside the run.
        for (std::size_t i = 0; i < order.size();) {
            std::size_t j = i + 1;
            while (j < order.size() && m_names[order[j]] == m_names[order[i]])
                ++j;
            if (j - i > 1)
                std::sort(order.begin() + static_cast<std::ptrdiff_t>(i),
                          order.begin() + static_cast<std::ptrdiff_t>(j),
                          [&](std::int32_t a, std::int32_t b) { return rank[a] < rank[b]; });
            i = j;
        }
    } else {
        std::sort(order.begin(), order.end(), byKey);
    }

    // Only the first-inserted of each run of namesakes enters the tree (see the class comment).
    std::vector<std::int32_t> keys;
    keys.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && m_names[order[i]] == m_names[order[i - 1]])
            continue;
        keys.push_back(order[i]);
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
        std::size_t i = 0;
        while (i < n && key[i] == name[i])
            ++i;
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
