// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "rom/PaletteScan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

namespace rom {

namespace {

constexpr std::size_t MaxWindow = 16;

// The word at `i`, low byte first, all 16 bits, in one load.
inline std::uint16_t wordAt(const std::uint8_t *bytes, std::size_t i)
{
    std::uint16_t w;
    std::memcpy(&w, bytes + i, sizeof w);
    if constexpr (std::endian::native == std::endian::big)
        w = static_cast<std::uint16_t>((w >> 8) | (w << 8));
    return w;
}

// The picture's words: a byte per 16-bit word for the pass over every offset (64 KiB; a word
// with bit 15 set and $0000 are 0), and the pixels per colour for the palettes that pass. A
// word is strong evidence when the pixels that count for it (its support, else its pixels) are at
// least a 4096th of the picture's (14 pixels of 256 x 224), of a lossy copy's a 2560th (22
// pixels: its words gathered the pixels that its noise spread around them); a word with fewer
// (a stray colour) is weak.
constexpr std::uint64_t StrongShare = 4096;
constexpr std::uint64_t LossyStrongShare = 2560;

struct PictureTable {
    PictureTable(std::span<const palette::WordCount> words, bool lossy)
        : bytes(65536, 0), strong(65536, 0), pixels(32768, 0)
    {
        std::uint64_t total = 0;
        std::vector<std::uint64_t> support(32768, 0);
        for (const palette::WordCount &w : words) {
            total += w.pixels;
            if (w.word == 0 || (w.word & 0x8000) != 0)
                continue;
            bytes[w.word] = 1;
            pixels[w.word] += w.pixels;
            support[w.word] += std::max(w.support, w.pixels);
        }
        for (std::size_t w = 1; w < pixels.size(); ++w) {
            strong[w] = support[w] != 0 && support[w] * (lossy ? LossyStrongShare : StrongShare) >= total;
            if (pixels[w] > pixels[backdrop])
                backdrop = static_cast<std::uint16_t>(w);
        }
        // The colour shown where nothing is drawn: the word of the most pixels, when it holds
        // a fifth of the picture or more.
        if (pixels[backdrop] * 5 < total)
            backdrop = 0;
    }
    // 0 or 1: whether the picture shows the word `w` as a colour.
    unsigned shown(std::uint16_t w) const { return bytes[w]; }
    std::vector<std::uint8_t> bytes; // 64 KiB
    std::vector<std::uint8_t> strong;
    std::vector<std::uint64_t> pixels;
    std::uint16_t backdrop = 0; // none: 0
};

// Distinct words counted without a search: a word is seen in the current count when its stamp
// is the count's.
class DistinctWords {
public:
    DistinctWords() : m_stamps(65536, 0) { }
    void next()
    {
        if (++m_stamp == 0) {
            std::fill(m_stamps.begin(), m_stamps.end(), 0);
            m_stamp = 1;
        }
    }
    // True the first time `w` is seen since next().
    bool first(std::uint16_t w)
    {
        if (m_stamps[w] == m_stamp)
            return false;
        m_stamps[w] = m_stamp;
        return true;
    }

private:
    std::vector<std::uint32_t> m_stamps;
    std::uint32_t m_stamp = 0;
};

// The shown words at the 16 offsets from `p` (the 17 bytes from there read): sixteen
// independent loads and a tree of sums, no chain through the bytes.
inline unsigned shownInBlock(const std::uint8_t *p, const std::uint8_t *shown)
{
    const auto four = [&](std::size_t k) {
        return unsigned { shown[wordAt(p, k)] } + shown[wordAt(p, k + 1)] + shown[wordAt(p, k + 2)]
            + shown[wordAt(p, k + 3)];
    };
    return four(0) + four(4) + four(8) + four(12);
}

// Calls `take` with the start of every window, in order, whose places 1 to window - 1 hold at
// least `atLeast` shown words (`shown`: a byte per 16-bit word, 0 or 1), each place counted.
// Shown words are rare in a ROM, so the offsets are first counted a block of 16 at a time, both
// alignments together: a window's places lie in its own block and the two after it, so only
// the windows of a block whose three blocks hold `atLeast` shown words are counted one by one.
template <typename Take>
// False when `progress` asked it to stop.
bool forEachWindowHolding(ByteView data, const std::uint8_t *shown, std::size_t window, std::size_t atLeast, Take take,
    files::Progress *progress = nullptr)
{
    constexpr std::size_t Block = 16;
    constexpr std::size_t Blocks = 256; // blocks per chunk
    static_assert(2 * (MaxWindow - 1) + Block - 1 < 3 * Block);
    if (data.size() < 2 * window || atLeast >= window) // a window has window - 1 places
        return true;
    const std::uint8_t *const bytes = data.data();
    const std::size_t lastStart = data.size() - 2 * window;
    const std::size_t lastWord = data.size() - 2; // the offset of the ROM's last whole word
    const auto shownAt = [&](std::size_t at) -> unsigned { return shown[wordAt(bytes, at)]; };
    // Each chunk's blocks and the two after them, and room for reading eight at once.
    std::array<std::uint8_t, Blocks + 2 + 8> counts {};
    std::array<std::uint8_t, Block> held {};
    std::array<std::size_t, Blocks> hot {};
    constexpr std::uint64_t Ones = 0x0101010101010101u;
    const std::uint64_t reached = (0x80 - atLeast) * Ones; // a byte's top bit: it holds atLeast or more
    for (std::size_t first = 0; first <= lastStart; first += Block * Blocks) {
        if (first % (64 * Block * Blocks) == 0 && files::stopRequested(progress, first, lastStart + 1))
            return false;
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
    return true;
}

constexpr std::size_t RankPrior = 2;

// The ranking but for the offset: below 0 when `hit` ranks first, above 0 when `other` does.
int compareRank(const ScanHit &hit, const ScanHit &other)
{
    // Shares compared without division: matched / (distinct + 2), so that a few words all shown
    // (a small palette, or a few words of data that happen to be the picture's) rank beside a
    // large palette shown nearly whole, not above it.
    const std::uint64_t left = std::uint64_t { hit.matched } * (other.distinct + RankPrior);
    const std::uint64_t right = std::uint64_t { other.matched } * (hit.distinct + RankPrior);
    if (left != right)
        return left > right ? -1 : 1;
    if (hit.matched != other.matched)
        return hit.matched > other.matched ? -1 : 1;
    if (hit.pixels != other.pixels)
        return hit.pixels > other.pixels ? -1 : 1;
    if (hit.zeroFirst != other.zeroFirst)
        return hit.zeroFirst ? -1 : 1;
    return 0;
}

// What a palette at an offset is worth, in thousandths of a word. Each of its places 1 on that
// holds a shown word: a word (a quarter of one for a weak word; each place counts, as a palette
// may hold a colour twice); a shown colour 0 half a word (a colour that a window moved from its
// palette's place holds there, or a colour 0 the screen shows), but a whole word and a tenth
// when it is the picture's backdrop (the colour 0 a screen shows where nothing is drawn); 5 for
// following a palette taken right before it (on a tie, the palettes of a group keep their
// steps). Each palette
// costs two words, so that the words of a palette shown whole are not split between two
// windows to take in a few stray words of the data beside it (a lossy copy's picture reaches
// many); a palette of 3 strong words still pays. Then, for ties: 50 for a colour 0 of $0000
// (the transparent colour as palettes commonly store it), 40 less when the word after the
// palette is shown (its own last colour left out, as a window moved back by one leaves it) and
// is not the colour 0 of a palette taken right after it (one whose place 1 holds no $0000), 1
// less for each place before its first shown word (a partly shown palette stands nearest its
// words). No palette starts at a word with bit 15 set, which is no colour.
constexpr std::int64_t Word = 1000;
constexpr std::int64_t WeakWord = 250;
constexpr std::int64_t PaletteCost = 2000;
constexpr std::int64_t ZeroWorth = 50;
constexpr std::int64_t BackdropWorth = 100;
constexpr std::int64_t ChainWorth = 5;
constexpr std::int64_t DanglingCost = 40;
constexpr std::int64_t PlaceCost = 1;
constexpr std::int64_t NoPalette = -1;

// The hits of the offsets of one alignment (in order, each `window` words or fewer from the one
// before, the windows that forEachWindowHolding took) and the scan's state.
class Resolver {
public:
    Resolver(const std::uint8_t *bytes, std::size_t size, std::size_t window, std::size_t atLeast,
        const PictureTable &table, std::vector<ScanHit> &hits)
        : m_bytes(bytes), m_size(size), m_window(window), m_atLeast(atLeast), m_table(table), m_hits(hits)
    { }

    // The palettes among the windows from `starts`: of every set of them that do not overlap, the
    // one worth the most (a palette moved from its place gives up its colour 0, or one of its
    // words, or both; a window straddling two palettes gives up the words of both that it cannot
    // hold), found in one pass over the offsets.
    void resolve(std::vector<std::size_t> &starts)
    {
        if (starts.empty())
            return;
        // A palette whose colour 0 is the backdrop holds fewer shown words at places 1 on than
        // the window a word before it, which the pass over the offsets took.
        if (m_table.backdrop != 0) {
            const std::size_t taken = starts.size();
            for (std::size_t k = 0; k < taken; ++k) {
                const std::size_t s = starts[k] + 2;
                if (s + 2 * m_window <= m_size && word(s) == m_table.backdrop)
                    starts.push_back(s);
            }
            if (starts.size() != taken) {
                std::sort(starts.begin(), starts.end());
                starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
            }
        }
        const std::size_t first = starts.front();
        const std::size_t n = (starts.back() - first) / 2 + 1;
        m_worth.assign(n, NoPalette);
        m_zeroShown.assign(n, 0);
        m_following.assign(n, 0);
        for (const std::size_t s : starts) {
            const std::size_t i = (s - first) / 2;
            m_worth[i] = worth(s);
            const std::uint16_t zero = word(s);
            // A palette whose colour 0 is a colour (shown, or hidden under the picture, but not
            // the $0000 of a transparent colour 0) may open a run of a 256-colour palette.
            m_zeroShown[i] = static_cast<std::uint8_t>(m_table.shown(zero) || zero != 0);
            // The other half of a shown colour 0 whose word before is shown too, or is $0000 (a
            // colour, but never counted): a palette of 8-bit graphics, whose colours run on from
            // palette to palette.
            if (m_table.shown(zero) && zero != m_table.backdrop && s >= 2
                && (m_table.shown(word(s - 2)) || word(s - 2) == 0))
                m_following[i] = wordWorth(zero) - wordWorth(zero) / 2;
        }
        starts.clear();
        // best[j][state]: the most the palettes ending at place j or before are worth; in state
        // Free no palette ends at j; in Ends one does; in Runs + k one does that is the k-th of
        // a run of palettes, each right after the one before, started at a palette whose colour
        // 0 is a colour (a 256-colour palette: its colour 0 is no $0000), where a palette
        // following one whose last word is shown takes its colour 0 in full; a run holds 256
        // colours at most.
        constexpr std::size_t Free = 0;
        constexpr std::size_t Ends = 1;
        constexpr std::size_t Runs = 2;
        const std::size_t states = Runs + std::max<std::size_t>(1, MaxHitWords / 16);
        const std::size_t places = n + m_window;
        m_best.assign(states * places, std::numeric_limits<std::int64_t>::min() / 4);
        m_from.assign(states * places, 0);
        m_best[Free] = 0;
        for (std::size_t j = 1; j < places; ++j) {
            std::int64_t *best = &m_best[states * j];
            std::uint8_t *from = &m_from[states * j];
            const std::int64_t *before = &m_best[states * (j - 1)];
            for (std::size_t st = 0; st < states; ++st) {
                if (before[st] > best[Free]) {
                    best[Free] = before[st];
                    from[Free] = static_cast<std::uint8_t>(st);
                }
            }
            if (j < m_window)
                continue;
            const std::size_t i = j - m_window;
            if (i >= n || m_worth[i] == NoPalette)
                continue;
            const std::int64_t *at = &m_best[states * i];
            const auto offer = [&](std::size_t was, std::size_t to, std::int64_t worth) {
                if (at[was] + worth > best[to]) {
                    best[to] = at[was] + worth;
                    from[to] = static_cast<std::uint8_t>(was);
                }
            };
            offer(Free, m_zeroShown[i] ? Runs : Ends, m_worth[i]);
            // A palette taken right after another holds the word after that one: its shown colour
            // 0 left nothing of the palette before out, unless its own place 1 holds $0000 (the
            // transparent colour 0 of a palette a window moved back by one word takes there).
            const std::size_t s = first + 2 * i;
            const std::int64_t chained
                = m_worth[i] + ChainWorth + (m_table.shown(word(s)) && word(s + 2) != 0 ? DanglingCost : 0);
            offer(Ends, Ends, chained);
            for (std::size_t k = Runs; k + 1 < states; ++k)
                offer(k, k + 1, chained + m_following[i]);
            offer(states - 1, Ends, m_worth[i]);
        }
        m_chosen.clear();
        std::size_t state = Free;
        for (std::size_t st = Ends; st < states; ++st)
            if (m_best[states * (places - 1) + st] > m_best[states * (places - 1) + state])
                state = st;
        for (std::size_t j = places - 1; j > 0;) {
            const std::size_t was = m_from[states * j + state];
            if (state == Free) {
                --j;
            } else {
                j -= m_window;
                m_chosen.push_back(first + 2 * j);
            }
            state = was;
        }
        std::reverse(m_chosen.begin(), m_chosen.end());
        // Palettes one after another, each showing at least half of its words by strong ones, are one
        // hit (a palette that shows less, a neighbour sharing a few colours, stands alone).
        const std::size_t step = 2 * m_window;
        const auto strong = [&](std::size_t at) {
            const Measured one = measure(at, m_window, 1);
            return 2 * one.strongMatched >= one.distinct;
        };
        for (std::size_t k = 0; k < m_chosen.size();) {
            const std::size_t at = m_chosen[k];
            std::size_t next = k + 1;
            if (strong(at)) {
                while (next < m_chosen.size() && m_chosen[next] == m_chosen[next - 1] + step
                    && m_chosen[next] + step - at <= 2 * MaxHitWords && strong(m_chosen[next]))
                    ++next;
            }
            addHit(at, next - k);
            k = next;
        }
    }

private:
    std::uint16_t word(std::size_t at) const { return wordAt(m_bytes, at); }

    std::int64_t wordWorth(std::uint16_t w) const { return m_table.strong[w] ? Word : WeakWord; }

    std::int64_t worth(std::size_t start)
    {
        const std::uint16_t zero = word(start);
        if (zero & 0x8000)
            return NoPalette;
        m_distinct.next();
        std::size_t shown = 0; // distinct words, for the fewest asked
        std::int64_t worth = -PaletteCost;
        std::size_t firstShown = 0;
        if (zero != 0 && zero == m_table.backdrop)
            shown += m_distinct.first(zero);
        for (std::size_t k = 1; k < m_window; ++k) {
            const std::uint16_t w = word(start + 2 * k);
            if (!m_table.shown(w))
                continue;
            shown += m_distinct.first(w);
            worth += wordWorth(w);
            if (firstShown == 0)
                firstShown = k;
        }
        if (shown < m_atLeast)
            return NoPalette;
        if (zero != 0 && zero == m_table.backdrop)
            worth += wordWorth(zero) + BackdropWorth;
        else
            worth += m_table.shown(zero) ? wordWorth(zero) / 2 : zero == 0 ? ZeroWorth : 0;
        const std::size_t after = start + 2 * m_window;
        if (after + 1 < m_size && m_table.shown(word(after)))
            worth -= DanglingCost;
        return worth - PlaceCost * static_cast<std::int64_t>(firstShown - 1);
    }

    struct Measured : ScanHit {
        std::size_t strongMatched = 0; // the words matched that are strong evidence
    };

    Measured measure(std::size_t start, std::size_t palette, std::size_t palettes)
    {
        Measured hit;
        hit.offset = start;
        hit.palette = palette;
        hit.window = palette * palettes;
        hit.zeroFirst = word(start) == 0;
        hit.shown.assign(palettes, 0);
        m_distinct.next();
        for (std::size_t p = 0; p < palettes; ++p) {
            for (std::size_t k = 0; k < palette; ++k) {
                const std::uint16_t w = word(start + 2 * (p * palette + k));
                const bool shown = m_table.shown(w) != 0;
                // A colour 0 the picture does not show is the transparent colour: not counted.
                if (w == 0 || (k == 0 && !shown))
                    continue;
                if (shown)
                    hit.shown[p] |= 1u << k;
                if (!m_distinct.first(w))
                    continue;
                ++hit.distinct;
                if (shown) {
                    ++hit.matched;
                    hit.strongMatched += m_table.strong[w];
                    hit.pixels += m_table.pixels[w];
                }
            }
        }
        hit.matchedMask = hit.shown.front();
        return hit;
    }

    // A lone palette whose shown words all stand in its first `small` places, and whose rest is
    // no part of it: the word after them $0000 or its colour 0 again (the next small palette's).
    bool endsEarly(const ScanHit &hit, std::size_t small) const
    {
        if (small >= hit.palette || (hit.matchedMask >> small) != 0)
            return false;
        bool restHolds = false;
        for (std::size_t k = small; k < hit.palette; ++k)
            restHolds = restHolds || word(hit.offset + 2 * k) != 0;
        if (!restHolds)
            return false;
        const std::uint16_t after = word(hit.offset + 2 * small);
        return after == 0 || after == word(hit.offset);
    }

    void addHit(std::size_t start, std::size_t palettes)
    {
        ScanHit hit = measure(start, m_window, palettes);
        if (palettes == 1) {
            for (const std::size_t small : { std::size_t { 4 }, std::size_t { 8 } }) {
                if (endsEarly(hit, small)) {
                    hit = measure(start, small, 1);
                    break;
                }
            }
        }
        if (hit.matched >= m_atLeast)
            m_hits.push_back(std::move(hit));
    }

    const std::uint8_t *m_bytes;
    std::size_t m_size;
    std::size_t m_window;
    std::size_t m_atLeast;
    const PictureTable &m_table;
    std::vector<ScanHit> &m_hits;
    DistinctWords m_distinct;
    std::vector<std::int64_t> m_worth;
    std::vector<std::uint8_t> m_zeroShown;
    std::vector<std::int64_t> m_following; // added to m_worth in a run of a 256-colour palette
    std::vector<std::int64_t> m_best;
    std::vector<std::uint8_t> m_from;
    std::vector<std::size_t> m_chosen;
};

} // namespace

std::vector<std::size_t> windowsHolding(
    ByteView data, std::span<const palette::WordCount> words, std::size_t window, std::size_t atLeast)
{
    std::vector<std::size_t> starts;
    const PictureTable table(words, false);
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

ScanResult scanPalettes(
    ByteView data, std::span<const palette::WordCount> words, const ScanOptions &options, files::Progress *progress)
{
    ScanResult result;
    const std::size_t window = std::clamp<std::size_t>(options.window, 2, MaxWindow);
    const std::size_t atLeast = std::max<std::size_t>(1, options.atLeast);
    if (data.size() < 2 * window || atLeast > window - 1)
        return result;
    const PictureTable table(words, options.lossy);
    std::vector<ScanHit> hits;
    Resolver resolver(data.data(), data.size(), window, atLeast, table, hits);
    // The windows of each alignment in runs that overlap; a run is cut after this many windows
    // (a picture of every colour makes the whole ROM one run), where its palettes are resolved
    // apart from the next run's.
    constexpr std::size_t MaxRun = std::size_t { 1 } << 16;
    std::array<std::vector<std::size_t>, 2> runs;
    const bool whole = forEachWindowHolding(
        data, table.bytes.data(), window, atLeast,
        [&](std::size_t start) {
            std::vector<std::size_t> &run = runs[start & 1];
            if (!run.empty() && (start - run.back() >= 2 * window || run.size() >= MaxRun))
                resolver.resolve(run);
            run.push_back(start);
        },
        progress);
    if (!whole) {
        result.cancelled = true;
        return result;
    }
    for (std::vector<std::size_t> &run : runs)
        resolver.resolve(run);

    result.total = hits.size();
    const std::size_t keep = std::min(hits.size(), options.limit);
    std::partial_sort(hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(keep), hits.end(), scanRanksBefore);
    hits.resize(keep);
    result.hits = std::move(hits);
    return result;
}

PictureReading readPicture(const palette::PixelView &picture, const PictureScanOptions &options)
{
    PictureReading reading;
    const palette::PictureSurvey survey(picture);
    reading.colors = survey.colors();
    reading.betweenColors = survey.colors() - survey.keptColors();
    reading.pixels = survey.pixels();
    const palette::ScreenCurve *curve = options.curve;
    if (curve) {
        reading.guess.colors = survey.keptColors();
        reading.guess.exact = palette::exactColors(survey, *curve);
    } else {
        reading.guess = palette::guessCurve(survey);
        reading.curveGuessed = true;
        curve = &palette::builtInCurve(reading.guess.curve);
    }
    reading.tolerance = options.tolerance ? std::clamp(*options.tolerance, 0, palette::MaxPictureTolerance)
                                          : palette::toleranceFor(reading.guess);
    palette::SurveyWords counted = palette::wordsUnder(*curve, picture, survey, reading.tolerance);
    reading.exactPixels = counted.exactPixels;
    reading.droppedPixels = counted.droppedPixels;
    reading.gathered = counted.gathered;
    reading.words = std::move(counted.words.words);
    return reading;
}

namespace {

// How well a scan's best hits explain the picture: the words matched by its best palettes, each
// weighed by the share of its words shown.
double explained(const ScanResult &result)
{
    double sum = 0;
    for (std::size_t k = 0; k < std::min<std::size_t>(result.hits.size(), 16); ++k) {
        const ScanHit &h = result.hits[k];
        sum += static_cast<double>(h.matched) * static_cast<double>(h.matched)
            / static_cast<double>(h.distinct + RankPrior);
    }
    return sum;
}

} // namespace

bool chooseCurveByScan(ByteView data, const palette::PixelView &picture, const PictureScanOptions &options,
    PictureScan &scan, files::Progress *progress)
{
    if (!scan.curveGuessed || !scan.fewExact() || scan.result.cancelled || scan.colors > MaxColorsForCurveScan)
        return false;
    double best = explained(scan.result);
    bool changed = false;
    for (const palette::BuiltInCurve which : palette::BuiltInCurves) {
        if (which == scan.guess.curve)
            continue;
        PictureScanOptions own = options;
        own.curve = &palette::builtInCurve(which);
        own.tolerance = scan.tolerance;
        PictureScan other;
        static_cast<PictureReading &>(other) = readPicture(picture, own);
        other.result = scanPalettes(data, other.words, other.scanOptions(options.scan), progress);
        if (other.result.cancelled) {
            scan.result = std::move(other.result);
            return false;
        }
        const double score = explained(other.result);
        if (score > best) {
            best = score;
            other.guess.curve = which;
            other.curveGuessed = true;
            scan = std::move(other);
            changed = true;
        }
    }
    return changed;
}

PictureScan scanPicture(
    ByteView data, const palette::PixelView &picture, const PictureScanOptions &options, files::Progress *progress)
{
    PictureScan scan;
    static_cast<PictureReading &>(scan) = readPicture(picture, options);
    scan.result = scanPalettes(data, scan.words, scan.scanOptions(options.scan), progress);
    chooseCurveByScan(data, picture, options, scan, progress);
    return scan;
}

} // namespace rom
