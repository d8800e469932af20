// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "savestate/StatePalettes.h"

#include "rom/PaletteSearch.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <set>
#include <thread>
#include <unordered_map>
#include <utility>

namespace savestate {

namespace {

constexpr std::uint16_t ColourBits = 0x7FFF;
constexpr std::size_t Blocks16 = ColorMemoryWords / 16;
constexpr std::size_t Blocks4 = ColorMemoryWords / 4;

inline std::uint16_t romWord(rom::ByteView data, std::size_t at)
{
    return static_cast<std::uint16_t>((data[at] | data[at + 1] << 8) & ColourBits);
}

// Two neighbouring words as the ROM's four bytes read at once on a little-endian machine give
// them, bit 15 of each cleared.
inline std::uint32_t pairKey(std::uint16_t first, std::uint16_t second)
{
    return static_cast<std::uint32_t>(second) << 16 | first;
}
static_assert(std::endian::native == std::endian::little, "the pass reads a pair of words as one 32-bit load");

// The filter's bit for a pair of words: most offsets of a ROM are dismissed by this one test.
inline std::uint32_t filterBit(std::uint32_t key)
{
    return (key * 0x9E3779B1u) >> 16;
}

struct Pattern {
    std::size_t cgram = 0;
    std::size_t length = 0;
    std::array<std::uint16_t, 16> words {};
    std::vector<std::uint16_t> distinct;
};

std::vector<std::uint16_t> distinctWords(const std::uint16_t *words, std::size_t length)
{
    std::vector<std::uint16_t> out(words, words + length);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

Pattern patternAt(const ColorMemory &memory, std::size_t cgram, std::size_t length)
{
    Pattern p;
    p.cgram = cgram;
    p.length = length;
    for (std::size_t i = 0; i < length; ++i)
        p.words[i] = memory[cgram + i] & ColourBits;
    p.distinct = distinctWords(p.words.data(), length);
    return p;
}

// Hits of blocks that stand one after the other in colour memory and in the ROM joined into
// groups: `found[b]` holds the offsets where block b (of `length` words) stands whole.
void addGroups(const std::vector<std::vector<std::size_t>> &found, std::size_t length, std::size_t firstBlock,
    std::vector<StatePaletteHit> &hits)
{
    const std::size_t bytes = 2 * length;
    auto has = [&](std::size_t block, std::size_t offset) {
        return block < found.size() && std::binary_search(found[block].begin(), found[block].end(), offset);
    };
    for (std::size_t b = 0; b < found.size(); ++b) {
        for (const std::size_t offset : found[b]) {
            if (b > 0 && offset >= bytes && has(b - 1, offset - bytes))
                continue; // inside a group that starts earlier
            std::size_t count = 1;
            while (has(b + count, offset + count * bytes))
                ++count;
            StatePaletteHit hit;
            hit.cgram = (firstBlock + b) * length;
            hit.words = count * length;
            hit.offset = offset;
            hit.matched = hit.words;
            hit.distinct = hit.words;
            hits.push_back(hit);
        }
    }
}

} // namespace

std::size_t partialThreshold(std::size_t distinct)
{
    return distinct - std::max<std::size_t>(1, distinct / 4);
}

StatePaletteResult findStatePalettes(rom::ByteView data, const ColorMemory &memory, const StatePaletteOptions &options)
{
    StatePaletteResult result;
    // The patterns: 16-word blocks first (index b), then the 4-word ones (index Blocks16 + q).
    std::vector<Pattern> patterns;
    std::array<bool, Blocks16> sought16 {};
    std::array<bool, Blocks4> sought4 {};
    for (std::size_t b = 0; b < Blocks16; ++b) {
        patterns.push_back(patternAt(memory, 16 * b, 16));
        sought16[b] = patterns.back().distinct.size() >= LeastDistinct16;
        if (!sought16[b])
            result.leftOut.push_back(16 * b);
    }
    for (std::size_t q = 0; q < Blocks4; ++q) {
        patterns.push_back(patternAt(memory, 4 * q, 4));
        sought4[q] = sought16[q / 4] && patterns.back().distinct.size() >= LeastDistinct4;
    }

    // Anchors: pairs of neighbouring words of a pattern, of two different words (a run of one
    // word, such as a ROM's padding, then starts no candidate). A 16-word block has one at about
    // each even place, so that some still stand when up to a quarter of its words changed; a
    // 4-word block, found only whole, needs one.
    std::unordered_map<std::uint32_t, std::vector<std::pair<std::uint32_t, std::uint32_t>>> anchors;
    std::vector<std::uint64_t> filter(65536 / 64, 0);
    std::vector<std::uint8_t> firsts(32768, 0); // 1 for a word that starts an anchor
    auto addAnchor = [&](std::size_t pattern, std::size_t k) {
        const Pattern &p = patterns[pattern];
        const std::uint32_t key = pairKey(p.words[k], p.words[k + 1]);
        anchors[key].emplace_back(static_cast<std::uint32_t>(pattern), static_cast<std::uint32_t>(k));
        filter[filterBit(key) / 64] |= std::uint64_t { 1 } << (filterBit(key) % 64);
        firsts[p.words[k]] = 1;
    };
    for (std::size_t b = 0; b < Blocks16; ++b) {
        if (!sought16[b])
            continue;
        // Each even place's pair, or where its two words are one the next place's: disjoint
        // enough that a changed word spoils at most two anchors.
        const std::array<std::uint16_t, 16> &w = patterns[b].words;
        for (std::size_t k = 0; k + 1 < 16; k += 2) {
            if (w[k] != w[k + 1])
                addAnchor(b, k);
            else if (k + 2 < 16 && w[k + 1] != w[k + 2])
                addAnchor(b, k + 1);
        }
    }
    for (std::size_t q = 0; q < Blocks4; ++q) {
        if (!sought4[q])
            continue;
        const Pattern &p = patterns[Blocks16 + q];
        std::size_t k = 0;
        while (p.words[k] == p.words[k + 1])
            ++k; // three distinct words: a pair of two stands within the first three
        addAnchor(Blocks16 + q, k);
    }

    // What one pass over a range of offsets found.
    struct Found {
        std::vector<std::vector<std::size_t>> exact16 = std::vector<std::vector<std::size_t>>(Blocks16);
        std::vector<std::vector<std::size_t>> exact4 = std::vector<std::vector<std::size_t>>(Blocks4);
        std::vector<std::vector<std::pair<std::size_t, std::size_t>>> partial16
            = std::vector<std::vector<std::pair<std::size_t, std::size_t>>>(Blocks16); // offset, matched
    };
    const std::uint8_t *bytes = data.data();
    const std::uint64_t *bits = filter.data();
    const auto pass = [&](std::size_t from, std::size_t to, Found &found) {
        std::set<std::pair<std::size_t, std::size_t>> tried; // (pattern, offset) of 16-word blocks measured
        const rom::SearchOptions oneToOne;
        const std::uint8_t *first = firsts.data();
        // Sixteen offsets at a time, their first words looked up without a branch: most runs of
        // sixteen hold no word that starts an anchor and are passed over whole.
        constexpr std::size_t Run = 16;
        for (std::size_t o = from; o < to; ++o) {
            if ((o - from) % Run == 0 && to - o >= Run) {
                unsigned any = 0;
                for (std::size_t i = 0; i < Run; ++i) {
                    std::uint16_t word;
                    std::memcpy(&word, bytes + o + i, 2);
                    any |= first[word & ColourBits];
                }
                if (!any) {
                    o += Run - 1;
                    continue;
                }
            }
            // Two words at once: the pair that starts at this byte, bit 15 of each cleared.
            std::uint32_t pair;
            std::memcpy(&pair, bytes + o, 4);
            const std::uint32_t key = pair & 0x7FFF7FFFu;
            const std::uint32_t bit = filterBit(key);
            if (!(bits[bit / 64] >> (bit % 64) & 1)) [[likely]]
                continue;
            const auto anchor = anchors.find(key);
            if (anchor == anchors.end())
                continue;
            for (const auto &[index, k] : anchor->second) {
                const Pattern &p = patterns[index];
                if (o < 2 * k || o - 2 * k + 2 * p.length > data.size())
                    continue;
                const std::size_t start = o - 2 * k;
                std::size_t same = 0;
                for (std::size_t i = 0; i < p.length; ++i)
                    same += romWord(data, start + 2 * i) == p.words[i];
                if (p.length == 4) {
                    if (same == 4)
                        found.exact4[index - Blocks16].push_back(start);
                    continue;
                }
                if (!tried.emplace(index, start).second)
                    continue;
                if (same == 16) {
                    found.exact16[index].push_back(start);
                    continue;
                }
                const std::size_t matched = rom::matchedIn(data, start, 16, p.distinct, oneToOne);
                if (p.distinct.size() >= LeastDistinctPartial && matched >= partialThreshold(p.distinct.size()))
                    found.partial16[index].emplace_back(start, matched);
            }
        }
    };
    // A large ROM in parts side by side: the pass is the scan's whole cost and each offset stands
    // alone (a block found from anchors in two parts is measured in both, and kept once).
    const std::size_t offsets = data.size() >= 4 ? data.size() - 3 : 0;
    const std::size_t parts
        = offsets < (1u << 20) ? 1 : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<Found> founds(parts);
    {
        std::vector<std::thread> threads;
        for (std::size_t t = 1; t < parts; ++t)
            threads.emplace_back(pass, offsets * t / parts, offsets * (t + 1) / parts, std::ref(founds[t]));
        pass(0, offsets / parts, founds[0]);
        for (std::thread &thread : threads)
            thread.join();
    }
    auto joined = [](auto &lists, auto &more) {
        for (std::size_t i = 0; i < lists.size(); ++i)
            lists[i].insert(lists[i].end(), more[i].begin(), more[i].end());
    };
    Found &all = founds[0];
    for (std::size_t t = 1; t < parts; ++t) {
        joined(all.exact16, founds[t].exact16);
        joined(all.exact4, founds[t].exact4);
        joined(all.partial16, founds[t].partial16);
    }
    const auto sortedOnce = [](auto &lists) {
        for (auto &list : lists) {
            std::sort(list.begin(), list.end());
            list.erase(std::unique(list.begin(), list.end()), list.end());
        }
    };
    sortedOnce(all.exact16);
    sortedOnce(all.exact4);
    sortedOnce(all.partial16);
    const auto &exact16 = all.exact16;
    const auto &exact4 = all.exact4;
    const auto &partial16 = all.partial16;

    std::vector<StatePaletteHit> hits;
    addGroups(exact16, 16, 0, hits);
    // The 4-word blocks of a 16-word block that was not found whole; a partial hit covers them
    // unless every one of them that was sought stands whole somewhere.
    std::vector<std::vector<std::size_t>> small(Blocks4);
    for (std::size_t b = 0; b < Blocks16; ++b) {
        if (!sought16[b] || !exact16[b].empty())
            continue;
        bool allSmallFound = true;
        bool anySought = false;
        for (std::size_t q = 4 * b; q < 4 * b + 4; ++q) {
            if (sought4[q]) {
                anySought = true;
                allSmallFound = allSmallFound && !exact4[q].empty();
            }
        }
        allSmallFound = allSmallFound && anySought;
        if (!partial16[b].empty() && !allSmallFound) {
            // The best: most matched, then the lowest offset.
            std::size_t best = 0;
            for (const auto &candidate : partial16[b])
                best = std::max(best, candidate.second);
            for (const auto &[offset, matched] : partial16[b]) {
                if (matched != best)
                    continue;
                StatePaletteHit hit;
                hit.cgram = 16 * b;
                hit.words = 16;
                hit.offset = offset;
                hit.matched = matched;
                hit.distinct = patterns[b].distinct.size();
                hit.partial = true;
                hits.push_back(hit);
            }
            continue;
        }
        bool any = false;
        for (std::size_t q = 4 * b; q < 4 * b + 4; ++q) {
            small[q] = exact4[q];
            any = any || !small[q].empty();
        }
        if (!any)
            result.notFound.push_back(16 * b);
    }
    addGroups(small, 4, 0, hits);
    std::sort(hits.begin(), hits.end(), [](const StatePaletteHit &a, const StatePaletteHit &b) {
        return std::tie(a.cgram, a.offset, a.words) < std::tie(b.cgram, b.offset, b.words);
    });
    result.total = hits.size();
    if (hits.size() > options.limit)
        hits.resize(options.limit);
    result.hits = std::move(hits);
    return result;
}

} // namespace savestate
