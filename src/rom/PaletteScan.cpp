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

// The colour word at `i`, low byte first, bit 15 dropped, in one load.
inline std::uint16_t colourAt(const std::uint8_t *bytes, std::size_t i)
{
    std::uint16_t w;
    std::memcpy(&w, bytes + i, sizeof w);
    if constexpr (std::endian::native == std::endian::big)
        w = static_cast<std::uint16_t>((w >> 8) | (w << 8));
    return static_cast<std::uint16_t>(w & 0x7FFF);
}

// The picture's words: a byte per colour for the pass over every offset (32 KiB, in the
// first-level cache; a bit per colour, 4 KiB, took twice as long for its shift and mask per
// offset), and the pixels per word for the windows that pass.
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

// The shown words at the 16 offsets from `p` (the 17 bytes from there read): sixteen
// independent loads and a tree of sums, no chain through the bytes.
inline unsigned shownInBlock(const std::uint8_t *p, const std::uint8_t *shown)
{
    const auto four = [&](std::size_t k) {
        return unsigned { shown[colourAt(p, k)] } + shown[colourAt(p, k + 1)] + shown[colourAt(p, k + 2)]
            + shown[colourAt(p, k + 3)];
    };
    return four(0) + four(4) + four(8) + four(12);
}

// Calls `take` with the start of every window, in order, whose places 1 to window - 1 hold at
// least `atLeast` shown words (`shown`: a byte per 15-bit colour, 0 or 1), each place counted.
// Shown words are rare in a ROM, so the offsets are first counted a block of 16 at a time, both
// alignments together: a window's places lie in its own block and the two after it, so only
// the windows of a block whose three blocks hold `atLeast` shown words are counted one by one.
template <typename Take>
void forEachWindowHolding(ByteView data, const std::uint8_t *shown, std::size_t window, std::size_t atLeast, Take take)
{
    constexpr std::size_t Block = 16;
    constexpr std::size_t Blocks = 256; // blocks per chunk
    static_assert(2 * (MaxWindow - 1) + Block - 1 < 3 * Block);
    if (data.size() < 2 * window || atLeast >= window) // a window has window - 1 places
        return;
    const std::uint8_t *const bytes = data.data();
    const std::size_t lastStart = data.size() - 2 * window;
    const std::size_t lastWord = data.size() - 2; // the offset of the ROM's last whole word
    const auto shownAt = [&](std::size_t at) -> unsigned { return shown[colourAt(bytes, at)]; };
    // Each chunk's blocks and the two after them, and room for reading eight at once.
    std::array<std::uint8_t, Blocks + 2 + 8> counts {};
    std::array<std::uint8_t, Block> held {};
    std::array<std::size_t, Blocks> hot {};
    constexpr std::uint64_t Ones = 0x0101010101010101u;
    const std::uint64_t reached = (0x80 - atLeast) * Ones; // a byte's top bit: it holds atLeast or more
    for (std::size_t first = 0; first <= lastStart; first += Block * Blocks) {
        // Whole blocks without a bound to test, then the blocks at the end of the ROM.
        const std::size_t whole = std::min<std::size_t>(Blocks + 2, (lastWord + 1 - first) / Block);
        for (std::size_t b = 0; b < whole; ++b)
            counts[b] = static_cast<std::uint8_t>(shownInBlock(bytes + first + Block * b, shown));
        for (std::size_t b = whole; b < Blocks + 2; ++b) {
            unsigned count = 0;
            for (std::size_t k = first + Block * b; k <= lastWord; ++k)
                count += shownAt(k);
            counts[b] = static_cast<std::uint8_t>(count);
        }
        // The blocks whose three blocks hold enough, eight blocks at once (a sum never exceeds
        // 48, so no byte carries into the next).
        std::size_t hotCount = 0;
        for (std::size_t b = 0; b < Blocks; b += 8) {
            std::uint64_t x;
            std::uint64_t y;
            std::uint64_t z;
            std::memcpy(&x, counts.data() + b, sizeof x);
            std::memcpy(&y, counts.data() + b + 1, sizeof y);
            std::memcpy(&z, counts.data() + b + 2, sizeof z);
            for (std::uint64_t bits = (x + y + z + reached) & (0x80 * Ones); bits != 0; bits &= bits - 1) {
                const auto byte = static_cast<std::size_t>(std::countr_zero(bits)) / 8;
                hot[hotCount++] = b + (std::endian::native == std::endian::little ? byte : 7 - byte);
            }
        }
        for (std::size_t h = 0; h < hotCount; ++h) {
            // The block's windows one by one: a sum over the places of each alignment's first
            // window, then one place in and one out per step.
            const std::size_t at = first + Block * hot[h];
            if (at > lastStart)
                break;
            const std::size_t starts = std::min(Block, lastStart + 1 - at);
            for (std::size_t parity = 0; parity < 2 && parity < starts; ++parity) {
                unsigned count = 0;
                for (std::size_t k = 1; k < window; ++k)
                    count += shownAt(at + parity + 2 * k);
                for (std::size_t s = parity;;) {
                    held[s] = static_cast<std::uint8_t>(count);
                    if (s + 2 >= starts)
                        break;
                    count = count + shownAt(at + s + 2 * window) - shownAt(at + s + 2);
                    s += 2;
                }
            }
            for (std::size_t s = 0; s < starts; ++s)
                if (held[s] >= atLeast)
                    take(at + s);
        }
    }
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

std::vector<std::size_t> windowsHolding(
    ByteView data, std::span<const palette::WordCount> words, std::size_t window, std::size_t atLeast)
{
    std::vector<std::size_t> starts;
    const PictureTable table(words);
    forEachWindowHolding(data, table.bytes.data(), std::clamp<std::size_t>(window, 2, MaxWindow),
        std::max<std::size_t>(1, atLeast), [&](std::size_t s) { starts.push_back(s); });
    return starts;
}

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
    forEachWindowHolding(data, table.bytes.data(), window, atLeast, [&](std::size_t start) {
        const ScanHit hit = measure(bytes, start, window, table);
        if (hit.matched < atLeast)
            return;
        std::vector<ScanHit> &cluster = clusters[start & 1];
        if (!cluster.empty() && start - cluster.back().offset > span)
            resolve(bytes, atLeast, cluster, hits);
        cluster.push_back(hit);
    });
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
