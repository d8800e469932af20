// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once
// The palette search as it was first written, kept to hold the fast one to its answers: in any
// order it matches the picks to the words of every window afresh (Kuhn's augmenting paths) and
// finds the tightest run by halving, one full matching per step. Slow, plainly right.
#include "rom/PaletteSearch.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <queue>

namespace reference {

using namespace rom;

// One bit per 16-bit word: set when the word matches some pick. 8 KiB, so it stays in the
// first-level cache while the scan reads every byte position.
class WordFilter {
public:
    void add(std::uint16_t pick, const SearchOptions &options)
    {
        const int t = options.tolerance;
        const int r = pick & 0x1F;
        const int g = (pick >> 5) & 0x1F;
        const int b = (pick >> 10) & 0x1F;
        for (int bb = std::max(0, b - t); bb <= std::min(31, b + t); ++bb) {
            for (int gg = std::max(0, g - t); gg <= std::min(31, g + t); ++gg) {
                for (int rr = std::max(0, r - t); rr <= std::min(31, r + t); ++rr) {
                    const auto word = static_cast<std::uint16_t>((bb << 10) | (gg << 5) | rr);
                    if (options.ignoreBit15) {
                        set(word);
                        set(static_cast<std::uint16_t>(word | 0x8000));
                    } else {
                        set(static_cast<std::uint16_t>(word | (pick & 0x8000)));
                    }
                }
            }
        }
    }
    bool has(std::uint16_t word) const { return (m_bits[word >> 6] >> (word & 63)) & 1; }

private:
    void set(std::uint16_t word) { m_bits[word >> 6] |= std::uint64_t { 1 } << (word & 63); }
    std::array<std::uint64_t, 65536 / 64> m_bits {};
};

// Keeps the best `limit` hits and counts them all.
class HitCollector {
public:
    explicit HitCollector(std::size_t limit) : m_limit(limit) { }

    void add(const SearchHit &hit)
    {
        ++m_total;
        if (m_worstFirst.size() < m_limit) {
            m_worstFirst.push(hit);
        } else if (m_limit > 0 && ranksBefore(hit, m_worstFirst.top())) {
            m_worstFirst.pop();
            m_worstFirst.push(hit);
        }
    }
    SearchResult result()
    {
        SearchResult out;
        out.total = m_total;
        out.hits.reserve(m_worstFirst.size());
        while (!m_worstFirst.empty()) {
            out.hits.push_back(m_worstFirst.top());
            m_worstFirst.pop();
        }
        std::reverse(out.hits.begin(), out.hits.end());
        return out;
    }

private:
    struct Ranks {
        bool operator()(const SearchHit &a, const SearchHit &b) const { return ranksBefore(a, b); }
    };
    std::size_t m_limit;
    std::priority_queue<SearchHit, std::vector<SearchHit>, Ranks> m_worstFirst;
    std::size_t m_total = 0;
};

inline std::uint16_t wordAt(const std::uint8_t *bytes, std::size_t i)
{
    return static_cast<std::uint16_t>(bytes[i] | (bytes[i + 1] << 8));
}

inline void searchInOrder(
    ByteView data, const std::vector<std::uint16_t> &picks, const SearchOptions &options, HitCollector &hits)
{
    const std::size_t length = 2 * picks.size();
    if (data.size() < length)
        return;
    WordFilter first;
    first.add(picks[0], options);
    const std::uint8_t *bytes = data.data();
    const std::size_t last = data.size() - length;
    for (std::size_t i = 0; i <= last; ++i) {
        if (!first.has(wordAt(bytes, i)))
            continue;
        bool all = true;
        for (std::size_t k = 1; k < picks.size() && all; ++k)
            all = wordMatches(wordAt(bytes, i + 2 * k), picks[k], options);
        if (all && wordMatches(wordAt(bytes, i), picks[0], options))
            hits.add({ i, picks.size(), picks.size() });
    }
}

// A maximum matching between the distinct picks and the ROM words at some places: each word
// stands for at most one pick and each pick for at most one word, as a tolerance or an ignored
// bit 15 can let one word match several picks. The buffers are kept from one call to the next.
class PickMatcher {
public:
    PickMatcher(const std::vector<std::uint16_t> &picks, const SearchOptions &options)
        : m_picks(picks), m_options(options)
    { }

    // The size of a maximum matching of the picks to `words`.
    std::size_t match(const std::uint16_t *words, std::size_t count)
    {
        m_words = words;
        m_count = count;
        m_pickOf.assign(count, None);
        std::size_t matched = 0;
        for (std::size_t p = 0; p < m_picks.size() && matched < count; ++p) {
            m_visited.assign(count, 0);
            if (augment(p))
                ++matched;
        }
        return matched;
    }

private:
    static constexpr std::size_t None = std::numeric_limits<std::size_t>::max();

    // Kuhn's augmenting path from pick `p`; the depth is bounded by the picks.
    bool augment(std::size_t p)
    {
        for (std::size_t q = 0; q < m_count; ++q) {
            if (m_visited[q] || !wordMatches(m_words[q], m_picks[p], m_options))
                continue;
            m_visited[q] = 1;
            if (m_pickOf[q] == None || augment(m_pickOf[q])) {
                m_pickOf[q] = p;
                return true;
            }
        }
        return false;
    }

    const std::vector<std::uint16_t> &m_picks;
    const SearchOptions &m_options;
    const std::uint16_t *m_words = nullptr;
    std::size_t m_count = 0;
    std::vector<std::size_t> m_pickOf;
    std::vector<std::uint8_t> m_visited;
};

// The any-order state of one byte alignment: word indices count words of that alignment.
struct AlignmentScan {
    // The words of the last window that match some pick, oldest first, and their indices.
    std::vector<std::uint16_t> words;
    std::vector<std::size_t> indices;
    std::size_t first = 0; // the oldest still inside the window
    bool pending = false;
    std::size_t pendingStart = 0; // word index
    std::size_t pendingEnd = 0;
    std::size_t pendingMatched = 0;
};

inline void searchAnyOrder(
    ByteView data, std::vector<std::uint16_t> picks, const SearchOptions &options, HitCollector &hits)
{
    std::sort(picks.begin(), picks.end());
    picks.erase(std::unique(picks.begin(), picks.end()), picks.end());
    const std::size_t window = std::max<std::size_t>(1, options.window);
    std::size_t minimum = options.minimumMatched == 0 ? picks.size() : options.minimumMatched;
    minimum = std::clamp<std::size_t>(minimum, 1, picks.size());
    if (data.size() < 2)
        return;

    WordFilter filter;
    for (const std::uint16_t pick : picks)
        filter.add(pick, options);
    PickMatcher matcher(picks, options);

    std::array<AlignmentScan, 2> scans;
    const auto emit = [&](std::size_t alignment, const AlignmentScan &scan) {
        hits.add({ alignment + 2 * scan.pendingStart, scan.pendingEnd - scan.pendingStart + 1, scan.pendingMatched });
    };

    const std::uint8_t *bytes = data.data();
    const std::size_t last = data.size() - 2;
    for (std::size_t i = 0; i <= last; ++i) {
        const std::uint16_t word = wordAt(bytes, i);
        if (!filter.has(word))
            continue;
        const std::size_t alignment = i & 1;
        const std::size_t end = i >> 1;
        AlignmentScan &scan = scans[alignment];
        const std::size_t earliest = end + 1 >= window ? end + 1 - window : 0;
        while (scan.first < scan.indices.size() && scan.indices[scan.first] < earliest)
            ++scan.first;
        if (scan.first > 4 * window) {
            scan.words.erase(scan.words.begin(), scan.words.begin() + static_cast<std::ptrdiff_t>(scan.first));
            scan.indices.erase(scan.indices.begin(), scan.indices.begin() + static_cast<std::ptrdiff_t>(scan.first));
            scan.first = 0;
        }
        scan.words.push_back(word);
        scan.indices.push_back(end);
        const std::size_t count = scan.words.size() - scan.first;
        const std::uint16_t *inWindow = scan.words.data() + scan.first;
        const std::size_t matched = matcher.match(inWindow, count);
        if (matched < minimum)
            continue;
        // The tightest run ending here that keeps the whole matching: the matching only shrinks
        // as the run's start moves on, so the latest start that keeps it is found by halving.
        std::size_t low = 0; // keeps it
        std::size_t high = count - 1; // the word here alone
        while (low < high) {
            const std::size_t mid = (low + high + 1) / 2;
            if (matcher.match(inWindow + mid, count - mid) == matched)
                low = mid;
            else
                high = mid - 1;
        }
        const std::size_t start = scan.indices[scan.first + low];
        if (scan.pending && start <= scan.pendingEnd) {
            const SearchHit held { 0, scan.pendingEnd - scan.pendingStart + 1, scan.pendingMatched };
            const SearchHit here { 0, end - start + 1, matched };
            if (!ranksBefore(here, held))
                continue;
        } else if (scan.pending) {
            emit(alignment, scan);
        }
        scan.pending = true;
        scan.pendingStart = start;
        scan.pendingEnd = end;
        scan.pendingMatched = matched;
    }
    for (std::size_t alignment = 0; alignment < 2; ++alignment) {
        if (scans[alignment].pending)
            emit(alignment, scans[alignment]);
    }
}

inline SearchResult searchPalette(ByteView data, const std::vector<std::uint16_t> &picks, const SearchOptions &options)
{
    HitCollector hits(options.limit);
    if (!picks.empty()) {
        if (options.anyOrder)
            searchAnyOrder(data, picks, options, hits);
        else
            searchInOrder(data, picks, options, hits);
    }
    return hits.result();
}

} // namespace reference
