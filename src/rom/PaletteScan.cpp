// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "rom/PaletteScan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <map>

namespace rom {

namespace {

constexpr std::size_t MaxWindow = 16;

inline std::uint16_t colourAt(const std::uint8_t *bytes, std::size_t i)
{
    return static_cast<std::uint16_t>((bytes[i] | (bytes[i + 1] << 8)) & 0x7FFF);
}

// The picture's words: a byte per colour for the pass over every offset (32 KiB, in the
// first-level cache), and the pixels per word for the windows that pass.
struct PictureTable {
    explicit PictureTable(std::span<const palette::WordCount> words) : bytes(32768, 0), pixels(32768, 0)
    {
        for (const palette::WordCount &w : words) {
            const std::uint16_t colour = w.word & 0x7FFF;
            if (colour == 0)
                continue;
            bytes[colour] = 1;
            pixels[colour] += w.pixels;
        }
    }
    // 0 or 1: whether the picture shows the colour of the word `w` (any 16 bits).
    std::uint64_t shown(std::uint64_t w) const { return bytes[w & 0x7FFF]; }
    std::vector<std::uint8_t> bytes; // 32 KiB
    std::vector<std::uint64_t> pixels;
};

ScanHit measure(const std::uint8_t *bytes, std::size_t start, std::size_t window, const PictureTable &table)
{
    ScanHit hit;
    hit.offset = start;
    hit.window = window;
    hit.zeroFirst = colourAt(bytes, start) == 0;
    std::array<std::uint16_t, MaxWindow> seen {};
    std::size_t seenCount = 0;
    for (std::size_t k = 1; k < window; ++k) {
        const std::uint16_t w = colourAt(bytes, start + 2 * k);
        if (w == 0)
            continue;
        const bool shown = table.shown(w) != 0;
        if (shown)
            hit.matchedMask |= 1u << k;
        if (std::find(seen.begin(), seen.begin() + static_cast<std::ptrdiff_t>(seenCount), w)
            != seen.begin() + static_cast<std::ptrdiff_t>(seenCount))
            continue;
        seen[seenCount++] = w;
        ++hit.distinct;
        if (shown) {
            ++hit.matched;
            hit.pixels += table.pixels[w];
        }
    }
    return hit;
}

// The ranking but for the offset: below 0 when `hit` ranks first, above 0 when `other` does.
int compareRank(const ScanHit &hit, const ScanHit &other)
{
    // Shares compared without division: matched / distinct.
    const std::uint64_t left = std::uint64_t { hit.matched } * other.distinct;
    const std::uint64_t right = std::uint64_t { other.matched } * hit.distinct;
    if (left != right)
        return left > right ? -1 : 1;
    if (hit.pixels != other.pixels)
        return hit.pixels > other.pixels ? -1 : 1;
    if (hit.matched != other.matched)
        return hit.matched > other.matched ? -1 : 1;
    if (hit.zeroFirst != other.zeroFirst)
        return hit.zeroFirst ? -1 : 1;
    return 0;
}

// Of two windows that explain the same words at the same places, the one the hit stands at: a
// colour 0 of $0000 first (a partly shown palette slides back over the data before it
// otherwise, trading its unshown colours for fewer words there), then the better ranked, then
// the one nearer its words (the last $0000 of a run of them before a palette).
bool betterStart(const ScanHit &hit, const ScanHit &other)
{
    if (hit.zeroFirst != other.zeroFirst)
        return hit.zeroFirst;
    if (const int order = compareRank(hit, other))
        return order < 0;
    return hit.offset > other.offset;
}

// The distinct words at the places of `mask` in the window of `hit`.
std::size_t newWords(const std::uint8_t *bytes, const ScanHit &hit, std::uint32_t mask)
{
    std::array<std::uint16_t, MaxWindow> seen {};
    std::size_t count = 0;
    for (std::size_t k = 0; k < hit.window; ++k) {
        if (!((mask >> k) & 1))
            continue;
        const std::uint16_t w = colourAt(bytes, hit.offset + 2 * k);
        if (std::find(seen.begin(), seen.begin() + static_cast<std::ptrdiff_t>(count), w)
            == seen.begin() + static_cast<std::ptrdiff_t>(count))
            seen[count++] = w;
    }
    return count;
}

// The windows of one run of overlapping candidates (one alignment), made hits best first: the
// windows whose shown words stand at the same places are one, at its best start, and a window
// that overlaps better hits is one only with the fewest words asked beyond theirs.
void resolve(const std::uint8_t *bytes, std::size_t atLeast, std::vector<ScanHit> &cluster, std::vector<ScanHit> &hits)
{
    // The places of a window's shown words: the first one's offset and the mask from there.
    std::map<std::pair<std::size_t, std::uint32_t>, std::size_t> groups;
    std::vector<ScanHit> starts;
    for (const ScanHit &c : cluster) {
        const int first = std::countr_zero(c.matchedMask);
        const auto key = std::make_pair(c.offset + 2 * static_cast<std::size_t>(first), c.matchedMask >> first);
        const auto [it, added] = groups.emplace(key, starts.size());
        if (added)
            starts.push_back(c);
        else if (betterStart(c, starts[it->second]))
            starts[it->second] = c;
    }
    cluster.clear();
    std::sort(starts.begin(), starts.end(), scanRanksBefore);
    std::map<std::size_t, std::uint32_t> taken; // start -> matched mask
    for (const ScanHit &c : starts) {
        const std::size_t reach = 2 * (c.window - 1);
        const std::uint32_t all = (std::uint32_t { 1 } << c.window) - 1;
        std::uint32_t covered = 0;
        for (auto it = taken.lower_bound(c.offset >= reach ? c.offset - reach : 0);
             it != taken.end() && it->first <= c.offset + reach; ++it) {
            if (it->first >= c.offset)
                covered |= (it->second << ((it->first - c.offset) / 2)) & all;
            else
                covered |= it->second >> ((c.offset - it->first) / 2);
        }
        // A hit holds at least the fewest words asked of its own, beyond those of better hits.
        if (covered != 0 && newWords(bytes, c, c.matchedMask & ~covered) < atLeast)
            continue;
        taken.emplace(c.offset, c.matchedMask);
        hits.push_back(c);
    }
}

} // namespace

bool scanRanksBefore(const ScanHit &hit, const ScanHit &other)
{
    if (const int order = compareRank(hit, other))
        return order < 0;
    return hit.offset < other.offset;
}

ScanResult scanPalettes(ByteView data, std::span<const palette::WordCount> words, const ScanOptions &options)
{
    ScanResult result;
    const std::size_t window = std::clamp<std::size_t>(options.window, 2, MaxWindow);
    const std::size_t atLeast = std::max<std::size_t>(1, options.atLeast);
    const std::size_t span = 2 * (window - 1); // bytes from a window's colour 0 to its last word
    if (data.size() < 2 * window || atLeast > window - 1)
        return result;
    const PictureTable table(words);
    const std::uint8_t *bytes = data.data();

    std::vector<ScanHit> hits;
    std::array<std::vector<ScanHit>, 2> clusters;
    const auto consider = [&](std::size_t start) {
        const ScanHit hit = measure(bytes, start, window, table);
        if (hit.matched < atLeast)
            return;
        std::vector<ScanHit> &cluster = clusters[start & 1];
        if (!cluster.empty() && start - cluster.back().offset > span)
            resolve(bytes, atLeast, cluster, hits);
        cluster.push_back(hit);
    };

    // The windows are taken a chunk of starts at a time. For each byte offset whether its word
    // is shown (0 or 1), then sums of 2, 4 and 8 of those at one alignment, from which the count
    // of shown words at each window's places 1 to window - 1 is a few additions; all of it on
    // eight bytes at once (a count never reaches 16, so no byte carries into the next). Plain
    // pointers, as a byte store may alias anything that is read through a vector.
    constexpr std::size_t Chunk = 4 * 1024;
    constexpr std::size_t Size = Chunk + 2 * MaxWindow + 24;
    std::vector<std::uint8_t> buffers(4 * Size, 0);
    std::uint8_t *const m = buffers.data();
    std::uint8_t *const t2 = m + Size;
    std::uint8_t *const t4 = t2 + Size;
    std::uint8_t *const t8 = t4 + Size;
    const auto load = [](const std::uint8_t *at) {
        std::uint64_t x;
        std::memcpy(&x, at, sizeof x);
        return x;
    };
    const auto store = [](std::uint8_t *at, std::uint64_t x) { std::memcpy(at, &x, sizeof x); };
    constexpr std::uint64_t Ones = 0x0101010101010101u;
    const std::uint64_t reached = (0x80 - atLeast) * Ones; // a byte's top bit: it holds atLeast or more
    const std::size_t lastStart = data.size() - 2 * window;
    // Places 1 to window - 1 of a window: the binary digits of window - 1 say which sums of 8,
    // 4, 2 and 1 cover them, and from which place each starts.
    const std::array<const std::uint8_t *, 4> sums { m, t2, t4, t8 };
    std::array<const std::uint8_t *, 4> parts {};
    std::array<std::size_t, 4> places {};
    std::size_t partCount = 0;
    for (std::size_t level = 4, at = 2; level-- > 0;) {
        if (((window - 1) >> level) & 1) {
            parts[partCount] = sums[level];
            places[partCount++] = at;
            at += std::size_t { 2 } << level;
        }
    }
    const std::uint8_t *const shownBytes = table.bytes.data();
    for (std::size_t base = 0; base <= lastStart; base += Chunk) {
        const std::size_t starts = std::min(Chunk, lastStart + 1 - base);
        const std::size_t need = starts + span; // offsets whose words the windows read
        // Eight offsets from nine bytes; the last word of the ROM stands at size - 2.
        std::size_t j = 0;
        for (; j + 8 <= need && base + j + 9 <= data.size(); j += 8) {
            const std::uint8_t *at = bytes + base + j;
            const std::uint64_t x = load(at);
            const auto bit
                = [&](unsigned k) { return std::uint64_t { shownBytes[(x >> (8 * k)) & 0x7FFF] } << (8 * k); };
            const std::uint64_t packed = bit(0) | bit(1) | bit(2) | bit(3) | bit(4) | bit(5) | bit(6)
                | std::uint64_t { shownBytes[((x >> 56) | (std::uint64_t { at[8] } << 8)) & 0x7FFF] } << 56;
            store(m + j, packed);
        }
        for (; j < need; ++j)
            m[j] = static_cast<std::uint8_t>(table.shown(colourAt(bytes, base + j)));
        std::memset(m + need, 0, Size - need);
        for (std::size_t i = 0; i < need; i += 8)
            store(t2 + i, load(m + i) + load(m + i + 2));
        for (std::size_t i = 0; i < need; i += 8)
            store(t4 + i, load(t2 + i) + load(t2 + i + 4));
        for (std::size_t i = 0; i < need; i += 8)
            store(t8 + i, load(t4 + i) + load(t4 + i + 8));
        for (std::size_t i = 0; i < starts; i += 8) {
            std::uint64_t c = 0;
            switch (window) {
            case 16: // 8 + 4 + 2 + 1
                c = load(t8 + i + 2) + load(t4 + i + 18) + load(t2 + i + 26) + load(m + i + 30);
                break;
            case 8: // 4 + 2 + 1
                c = load(t4 + i + 2) + load(t2 + i + 10) + load(m + i + 14);
                break;
            case 4: // 2 + 1
                c = load(t2 + i + 2) + load(m + i + 6);
                break;
            default:
                for (std::size_t p = 0; p < partCount; ++p)
                    c += load(parts[p] + i + places[p]);
                break;
            }
            std::uint64_t hot = (c + reached) & (0x80 * Ones);
            while (hot != 0) {
                const std::size_t k = static_cast<std::size_t>(std::countr_zero(hot)) / 8;
                hot &= hot - 1;
                if (i + k < starts)
                    consider(base + i + k);
            }
        }
    }
    for (std::vector<ScanHit> &cluster : clusters)
        resolve(bytes, atLeast, cluster, hits);

    result.total = hits.size();
    const std::size_t keep = std::min(hits.size(), options.limit);
    std::partial_sort(hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(keep), hits.end(), scanRanksBefore);
    hits.resize(keep);
    result.hits = std::move(hits);
    return result;
}

} // namespace rom
