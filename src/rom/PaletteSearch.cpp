// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "rom/PaletteSearch.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <queue>
#include <thread>

namespace rom {

namespace {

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
    // Takes in another collector's result: its listed hits and its count.
    void absorb(const SearchResult &other)
    {
        for (const SearchHit &hit : other.hits)
            add(hit);
        m_total += other.total - other.hits.size();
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

// The picks that each ROM word matches, by the word's value (bit 15 dropped when it is
// ignored): one flat list, as a table of where each word's picks begin. Picks are distinct.
class PickTable {
public:
    static constexpr std::uint32_t None = std::numeric_limits<std::uint32_t>::max();

    PickTable(const std::vector<std::uint16_t> &picks, const SearchOptions &options)
        : m_mask(options.ignoreBit15 ? 0x7FFF : 0xFFFF), m_begin(std::size_t { m_mask } + 2, 0)
    {
        // Counted first, then placed: each pick's cube of words within the tolerance.
        const auto eachWord = [&](std::uint16_t pick, const auto &visit) {
            const int t = options.tolerance;
            const int r = pick & 0x1F;
            const int g = (pick >> 5) & 0x1F;
            const int b = (pick >> 10) & 0x1F;
            const int top = options.ignoreBit15 ? 0 : (pick & 0x8000);
            for (int bb = std::max(0, b - t); bb <= std::min(31, b + t); ++bb)
                for (int gg = std::max(0, g - t); gg <= std::min(31, g + t); ++gg)
                    for (int rr = std::max(0, r - t); rr <= std::min(31, r + t); ++rr)
                        visit(static_cast<std::uint32_t>(top | (bb << 10) | (gg << 5) | rr));
        };
        for (const std::uint16_t pick : picks)
            eachWord(pick, [&](std::uint32_t key) { ++m_begin[key + 1]; });
        for (std::size_t k = 1; k < m_begin.size(); ++k)
            m_begin[k] += m_begin[k - 1];
        m_picks.resize(m_begin.back());
        std::vector<std::uint32_t> next(m_begin.begin(), m_begin.end() - 1);
        for (std::uint32_t p = 0; p < picks.size(); ++p)
            eachWord(picks[p], [&](std::uint32_t key) { m_picks[next[key]++] = p; });
    }

    std::uint32_t keyOf(std::uint16_t word) const { return word & m_mask; }
    std::size_t keys() const { return std::size_t { m_mask } + 1; }
    bool any(std::uint32_t key) const { return m_begin[key] != m_begin[key + 1]; }
    const std::uint32_t *begin(std::uint32_t key) const { return m_picks.data() + m_begin[key]; }
    const std::uint32_t *end(std::uint32_t key) const { return m_picks.data() + m_begin[key + 1]; }

private:
    std::uint32_t m_mask;
    std::vector<std::uint32_t> m_begin;
    std::vector<std::uint32_t> m_picks;
};

// A maximum matching of the picks to the words of a sliding window, each word for one pick at
// most and each pick for one word, kept as words enter (newest) and leave (oldest).
//
// The sets of words that can all be matched at once form a matroid (a transversal one), and the
// matching kept is always the greedy basis taken from the newest word back: a word enters by one
// augmenting path, or, when none is left, takes the place of the oldest word its alternating
// paths reach (the oldest of the circuit it closes). That basis has the property the search
// needs: for every start, the words of the basis from that start on are a maximum matching of
// the words from that start on. So the window's count is the basis's size, and the tightest run
// that keeps it starts at the oldest matched word. A word leaving from the old end takes its
// pick with it and nothing else changes (it came last in the greedy order).
class SlidingMatcher {
public:
    SlidingMatcher(const PickTable &table, std::size_t picks, std::size_t window)
        : m_table(table), m_wordOfPick(picks, None), m_seen(picks, 0), m_keySeen(table.keys(), 0), m_via(picks, 0)
    {
        std::size_t capacity = 1;
        while (capacity < window)
            capacity *= 2;
        m_slots.resize(capacity);
        m_mask = capacity - 1;
    }

    // Words at indices before `earliest` leave the window.
    void expire(std::size_t earliest)
    {
        while (m_tail != m_head && slot(m_tail).index < earliest) {
            Slot &s = slot(m_tail);
            if (s.pick != PickTable::None) {
                m_wordOfPick[s.pick] = None;
                --m_size;
            }
            ++m_tail;
        }
        m_oldest = std::max(m_oldest, m_tail);
    }

    // The word at `index` with table key `key` (one that matches some pick) enters the window,
    // which must hold fewer words than its capacity.
    void enter(std::size_t index, std::uint32_t key)
    {
        const std::uint64_t x = m_head++;
        slot(x) = { index, key, PickTable::None };
        if (m_size == m_wordOfPick.size()) {
            // Every pick taken, and the oldest matched word is of this value (a run of one
            // word): the entering word takes its pick.
            Slot &first = slot(oldestMatchedAt());
            if (first.key == key) {
                const std::uint32_t pick = first.pick;
                first.pick = PickTable::None;
                take(x, pick);
                return;
            }
        }
        for (const std::uint32_t *p = m_table.begin(key); p != m_table.end(key); ++p) {
            if (m_wordOfPick[*p] == None) {
                take(x, *p);
                ++m_size;
                return;
            }
        }
        // Every pick of the word is taken: a search over alternating paths, breadth first.
        if (++m_stamp == 0) {
            std::fill(m_seen.begin(), m_seen.end(), 0);
            std::fill(m_keySeen.begin(), m_keySeen.end(), 0);
            m_stamp = 1;
        }
        m_queue.clear();
        for (const std::uint32_t *p = m_table.begin(key); p != m_table.end(key); ++p) {
            m_seen[*p] = m_stamp;
            m_via[*p] = x;
            m_queue.push_back(*p);
        }
        // Words of one value match the same picks: each value's picks are looked at once (in
        // a run of one word, only the entering word's).
        m_keySeen[key] = m_stamp;
        // With every pick taken no path can end at a free one: the search ends as soon as it
        // reaches the oldest matched word, as none is older.
        const std::uint64_t stopAt = m_size == m_wordOfPick.size() ? oldestMatchedAt() : None;
        std::uint64_t oldest = None;
        std::uint32_t oldestPick = PickTable::None;
        for (std::size_t head = 0; head < m_queue.size(); ++head) {
            const std::uint32_t p = m_queue[head];
            const std::uint64_t y = m_wordOfPick[p];
            if (y < oldest) {
                oldest = y;
                oldestPick = p;
                if (y == stopAt)
                    break;
            }
            const std::uint32_t yKey = slot(y).key;
            if (m_keySeen[yKey] == m_stamp)
                continue;
            m_keySeen[yKey] = m_stamp;
            for (const std::uint32_t *q = m_table.begin(yKey); q != m_table.end(yKey); ++q) {
                if (m_seen[*q] == m_stamp)
                    continue;
                m_seen[*q] = m_stamp;
                m_via[*q] = y;
                if (m_wordOfPick[*q] == None) {
                    shiftAlong(*q);
                    ++m_size;
                    return;
                }
                m_queue.push_back(*q);
            }
        }
        // No free pick: the oldest word reached gives its pick up, and the path to it shifts.
        slot(oldest).pick = PickTable::None;
        shiftAlong(oldestPick);
    }

    // Picks matched in the window.
    std::size_t size() const { return m_size; }

    // The index of the oldest matched word; the window holds one.
    std::size_t oldestMatched() { return slot(oldestMatchedAt()).index; }

private:
    static constexpr std::uint64_t None = std::numeric_limits<std::uint64_t>::max();
    struct Slot {
        std::size_t index = 0;
        std::uint32_t key = 0;
        std::uint32_t pick = PickTable::None;
    };

    Slot &slot(std::uint64_t at) { return m_slots[at & m_mask]; }
    std::uint64_t oldestMatchedAt()
    {
        while (slot(m_oldest).pick == PickTable::None)
            ++m_oldest;
        return m_oldest;
    }
    void take(std::uint64_t word, std::uint32_t pick)
    {
        slot(word).pick = pick;
        m_wordOfPick[pick] = word;
    }
    // `pick` is free: each word on the path that reached it takes the pick after it.
    void shiftAlong(std::uint32_t pick)
    {
        for (;;) {
            const std::uint64_t word = m_via[pick];
            const std::uint32_t before = slot(word).pick;
            take(word, pick);
            if (before == PickTable::None)
                return; // the entering word
            pick = before;
        }
    }

    const PickTable &m_table;
    std::vector<Slot> m_slots; // a ring: words from m_tail to m_head, counted from the search's start
    std::uint64_t m_mask = 0;
    std::uint64_t m_head = 0;
    std::uint64_t m_tail = 0;
    std::uint64_t m_oldest = 0; // no matched word before it
    std::size_t m_size = 0;
    std::vector<std::uint64_t> m_wordOfPick;
    std::vector<std::uint32_t> m_seen; // by pick
    std::vector<std::uint32_t> m_keySeen; // by word value
    std::uint32_t m_stamp = 0;
    std::vector<std::uint64_t> m_via; // the word from which the search reached a pick
    std::vector<std::uint32_t> m_queue;
};

// Byte positions between two questions to the progress: a few milliseconds of work.
constexpr std::size_t ProgressStep = std::size_t { 1 } << 18;

// The rarest-looking byte of the sequence that a match must hold exactly: a low byte (the red
// and part of the green) other than $00 and $FF where there is one, so that memchr can find
// the places worth checking.
std::size_t anchorOf(const std::vector<std::uint16_t> &picks)
{
    for (std::size_t k = 0; k < picks.size(); ++k) {
        const auto low = static_cast<std::uint8_t>(picks[k] & 0xFF);
        if (low != 0x00 && low != 0xFF)
            return 2 * k;
    }
    return 0;
}

bool searchInOrder(ByteView data, const std::vector<std::uint16_t> &picks, const SearchOptions &options,
    HitCollector &hits, files::Progress *progress)
{
    const std::size_t length = 2 * picks.size();
    if (data.size() < length)
        return true;
    const std::uint8_t *bytes = data.data();
    const std::size_t last = data.size() - length;
    const auto check = [&](std::size_t i) {
        for (std::size_t k = 0; k < picks.size(); ++k) {
            if (!wordMatches(wordAt(bytes, i + 2 * k), picks[k], options))
                return;
        }
        hits.add({ i, picks.size(), picks.size() });
    };
    if (options.tolerance == 0) {
        // Exact low bytes: memchr finds each place where the anchor byte stands.
        const std::size_t anchor = anchorOf(picks);
        const auto value = static_cast<std::uint8_t>(picks[anchor / 2] & 0xFF);
        for (std::size_t from = 0; from <= last;) {
            const std::size_t to = std::min(last, from + ProgressStep - 1);
            const std::uint8_t *at = bytes + anchor + from;
            const std::uint8_t *stop = bytes + anchor + to + 1;
            while (at < stop) {
                const void *found = std::memchr(at, value, static_cast<std::size_t>(stop - at));
                if (!found)
                    break;
                at = static_cast<const std::uint8_t *>(found);
                check(static_cast<std::size_t>(at - bytes) - anchor);
                ++at;
            }
            from = to + 1;
            if (from <= last && files::stopRequested(progress, from, last + 1))
                return false;
        }
        return true;
    }
    WordFilter first;
    first.add(picks[0], options);
    for (std::size_t i = 0; i <= last; ++i) {
        if (first.has(wordAt(bytes, i)))
            check(i);
        if ((i + 1) % ProgressStep == 0 && files::stopRequested(progress, i + 1, last + 1))
            return false;
    }
    return true;
}

std::vector<std::uint16_t> distinctPicks(std::vector<std::uint16_t> picks)
{
    std::sort(picks.begin(), picks.end());
    picks.erase(std::unique(picks.begin(), picks.end()), picks.end());
    return picks;
}

// A window's best run, as the sliding matcher finds it: word indices of one alignment.
struct Candidate {
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t matched = 0;
};

// Of runs that overlap, only the best is a hit: each candidate either takes the held one's
// place or waits behind it; one that does not overlap sends the held one out as a hit.
struct HitChain {
    bool pending = false;
    Candidate held;

    template <typename Emit> void take(const Candidate &c, const Emit &emit)
    {
        if (pending && c.start <= held.end) {
            const SearchHit was { 0, held.end - held.start + 1, held.matched };
            const SearchHit here { 0, c.end - c.start + 1, c.matched };
            if (!ranksBefore(here, was))
                return;
        } else if (pending) {
            emit(held);
        }
        pending = true;
        held = c;
    }
    bool operator==(const HitChain &other) const
    {
        return pending == other.pending
            && (!pending
                || (held.start == other.held.start && held.end == other.held.end
                    && held.matched == other.held.matched));
    }
};

// What the pieces searched side by side share: stopping and the bytes done so far.
class SideBySide {
public:
    SideBySide(files::Progress *progress, std::uint64_t total, bool threaded)
        : m_progress(progress), m_total(total), m_threaded(threaded)
    { }
    // Called by a piece now and then; false when the search is to stop.
    bool advance(std::uint64_t bytes)
    {
        const std::uint64_t done = m_done.fetch_add(bytes, std::memory_order_relaxed) + bytes;
        if (!m_threaded && !stopped() && files::stopRequested(m_progress, std::min(done, m_total), m_total))
            m_stop.store(true, std::memory_order_relaxed);
        return !m_stop.load(std::memory_order_relaxed);
    }
    bool stopped() const { return m_stop.load(std::memory_order_relaxed); }

    // Runs `job(k)` for k below `jobs`, on threads when asked, the calling thread telling the
    // progress and passing on its request to stop.
    template <typename Job> void run(std::size_t jobs, std::size_t threads, const Job &job)
    {
        if (!m_threaded) {
            for (std::size_t k = 0; k < jobs && !stopped(); ++k)
                job(k);
            return;
        }
        std::atomic<std::size_t> next { 0 };
        std::atomic<std::size_t> finished { 0 };
        std::mutex lock;
        std::condition_variable allDone;
        std::vector<std::thread> workers;
        for (std::size_t t = 0; t < threads; ++t) {
            workers.emplace_back([&] {
                for (std::size_t k; (k = next.fetch_add(1)) < jobs && !stopped();)
                    job(k);
                const std::lock_guard<std::mutex> held(lock);
                finished.fetch_add(1);
                allDone.notify_one();
            });
        }
        {
            std::unique_lock<std::mutex> held(lock);
            while (finished.load() < threads) {
                allDone.wait_for(held, std::chrono::milliseconds(20));
                const std::uint64_t done = std::min(m_done.load(std::memory_order_relaxed), m_total);
                if (!stopped() && files::stopRequested(m_progress, done, m_total))
                    m_stop.store(true, std::memory_order_relaxed);
            }
        }
        for (std::thread &w : workers)
            w.join();
    }

private:
    files::Progress *m_progress;
    std::uint64_t m_total;
    bool m_threaded;
    std::atomic<std::uint64_t> m_done { 0 };
    std::atomic<bool> m_stop { false };
};

// The any-order search of one alignment over one piece of the data. Pieces are searched side by
// side and joined in order: a piece's chain of hits starts empty where the true chain may hold a
// run from the piece before, so the piece keeps its first candidates, and the join replays them
// from the true chain until both chains agree (from there on they stay alike); where they do
// not agree within those candidates, the join searches the piece again from the true chain.
struct Piece {
    std::size_t alignment = 0;
    std::size_t firstWord = 0; // the words whose windows end in this piece
    std::size_t endWord = 0;
    std::vector<Candidate> opening; // the first candidates, at most Opening
    std::size_t candidates = 0;
    HitChain chain; // as it stands at the piece's end, started empty
    HitCollector hits { 0 }; // what the chain sent out after the opening
};

class AnyOrderSearch {
public:
    AnyOrderSearch(ByteView data, const std::vector<std::uint16_t> &picks, const SearchOptions &options)
        : m_data(data), m_picks(distinctPicks(picks)), m_options(options), m_table(m_picks, options),
          m_window(std::max<std::size_t>(1, options.window))
    {
        std::size_t minimum = options.minimumMatched == 0 ? m_picks.size() : options.minimumMatched;
        m_minimum = std::clamp<std::size_t>(minimum, 1, m_picks.size());
        m_opening = 8 * m_window + 64;
        chooseAnchor();
    }

    bool run(HitCollector &hits, files::Progress *progress)
    {
        if (m_data.size() < 2)
            return true;
        const std::size_t words[2] = { m_data.size() / 2, (m_data.size() - 1) / 2 };
        std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
        std::size_t pieceWords = m_options.pieceBytes / 2;
        if (pieceWords == 0)
            pieceWords = std::max<std::size_t>(128 * 1024, words[0] / (4 * threads) + 1);
        std::vector<Piece> pieces;
        for (std::size_t alignment = 0; alignment < 2; ++alignment) {
            for (std::size_t first = 0; first < words[alignment]; first += pieceWords) {
                Piece &piece = pieces.emplace_back();
                piece.alignment = alignment;
                piece.firstWord = first;
                piece.endWord = std::min(words[alignment], first + pieceWords);
                piece.hits = HitCollector(m_options.limit);
            }
        }
        // Around the anchor's places the work is about memchr's: threads would cost more than
        // they save.
        threads = m_anchored ? 1 : std::min(threads, pieces.size());
        SideBySide side(progress, words[0] + words[1], threads > 1);
        side.run(pieces.size(), threads, [&](std::size_t k) { search(pieces[k], side); });
        if (side.stopped())
            return false;
        // Joined in order: the first piece of each alignment needs no replay.
        HitChain chain;
        const auto emitTo = [&](std::size_t alignment) {
            return [&hits, alignment](const Candidate &c) {
                hits.add({ alignment + 2 * c.start, c.end - c.start + 1, c.matched });
            };
        };
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            Piece &piece = pieces[k];
            const auto emit = emitTo(piece.alignment);
            if (k > 0 && pieces[k - 1].alignment != piece.alignment) {
                if (chain.pending)
                    emitTo(pieces[k - 1].alignment)(chain.held);
                chain = HitChain();
            }
            HitChain local;
            bool agreed = !chain.pending; // an empty chain is the piece's own start
            std::size_t i = 0;
            for (; i < piece.opening.size() && !agreed; ++i) {
                chain.take(piece.opening[i], emit);
                local.take(piece.opening[i], [](const Candidate &) {});
                agreed = chain == local;
            }
            if (agreed) {
                for (; i < piece.opening.size(); ++i)
                    local.take(piece.opening[i], emit); // what the piece sent out in its opening
                hits.absorb(piece.hits.result());
                chain = piece.chain;
            } else if (piece.candidates > piece.opening.size()) {
                // Never alike in the opening: searched again, one chain throughout.
                Piece redo;
                redo.alignment = piece.alignment;
                redo.firstWord = piece.firstWord;
                redo.endWord = piece.endWord;
                redo.hits = HitCollector(m_options.limit);
                SideBySide alone(nullptr, 0, false);
                scanPiece(redo, alone, [&](const Candidate &c) { chain.take(c, emit); });
            }
            // Otherwise the opening held every candidate, and the chain took them all.
        }
        if (chain.pending)
            emitTo(pieces.back().alignment)(chain.held);
        return true;
    }

private:
    // With no tolerance and every pick asked for, each hit holds the rarest pick: the search
    // looks only around the places where it stands, found by memchr of its low byte. Rarest as
    // a sample of the data shows it.
    void chooseAnchor()
    {
        if (m_options.tolerance != 0 || m_minimum != m_picks.size() || m_data.size() < 2)
            return;
        std::vector<std::size_t> seen(m_picks.size(), 0);
        const std::size_t samples = 32;
        const std::size_t sampleBytes = std::min<std::size_t>(1024, m_data.size() / samples + 2);
        for (std::size_t s = 0; s < samples; ++s) {
            const std::size_t from = (m_data.size() - 1) / samples * s;
            const std::size_t to = std::min(m_data.size() - 1, from + sampleBytes);
            for (std::size_t i = from; i < to; ++i) {
                const std::uint32_t key = m_table.keyOf(wordAt(m_data.data(), i));
                for (const std::uint32_t *p = m_table.begin(key); p != m_table.end(key); ++p)
                    ++seen[*p];
            }
        }
        std::size_t best = 0;
        const auto common = [&](std::size_t p) {
            const std::uint16_t low = m_picks[p] & 0xFF;
            // $00 and $FF fill whole runs: memchr would stop at every byte of them.
            return 2 * seen[p] + (low == 0x00 || low == 0xFF ? 1 : 0);
        };
        for (std::size_t p = 1; p < m_picks.size(); ++p) {
            if (common(p) < common(best))
                best = p;
        }
        m_anchor = static_cast<std::uint32_t>(best);
        m_anchored = true;
        // Its places, both alignments in one pass of memchr over its low byte.
        const auto low = static_cast<std::uint8_t>(m_picks[m_anchor] & 0xFF);
        const std::uint8_t *bytes = m_data.data();
        const std::uint8_t *at = bytes;
        const std::uint8_t *stop = bytes + m_data.size() - 1; // a word starts before the last byte
        while (at < stop) {
            const void *found = std::memchr(at, low, static_cast<std::size_t>(stop - at));
            if (!found)
                break;
            const auto offset = static_cast<std::size_t>(static_cast<const std::uint8_t *>(found) - bytes);
            at = static_cast<const std::uint8_t *>(found) + 1;
            if (wordMatches(wordAt(bytes, offset), m_picks[m_anchor], m_options))
                m_anchorWords[offset & 1].push_back(offset >> 1);
        }
    }

    void search(Piece &piece, SideBySide &side)
    {
        HitChain &chain = piece.chain;
        HitCollector &collected = piece.hits;
        const std::size_t alignment = piece.alignment;
        scanPiece(piece, side, [&](const Candidate &c) {
            if (piece.candidates++ < m_opening) {
                piece.opening.push_back(c);
                chain.take(c, [](const Candidate &) {});
            } else {
                chain.take(c, [&](const Candidate &h) {
                    collected.add({ alignment + 2 * h.start, h.end - h.start + 1, h.matched });
                });
            }
        });
    }

    // Feeds the sliding matcher the words of the piece's windows and hands each window's best
    // run that holds enough picks to `sink`.
    template <typename Sink> void scanPiece(const Piece &piece, SideBySide &side, const Sink &sink)
    {
        SlidingMatcher matcher(m_table, m_picks.size(), m_window);
        const std::uint8_t *bytes = m_data.data() + piece.alignment;
        std::size_t fed = 0; // the next word the matcher is to see
        std::size_t complete = 0; // the matcher has seen every word from here on
        bool started = false;
        // Progress counts words of both alignments.
        const auto feed = [&](std::size_t from, std::size_t to) {
            // Words from `from` to `to` (exclusive); a gap since the last empties the matcher.
            if (!started || from > fed) {
                matcher.expire(from);
                complete = from;
                started = true;
            } else {
                from = fed;
            }
            std::size_t sinceAsked = 0;
            for (std::size_t e = from; e < to; ++e) {
                if (++sinceAsked == ProgressStep && !m_anchored) {
                    sinceAsked = 0;
                    if (!side.advance(ProgressStep))
                        return false;
                }
                const std::uint32_t key = m_table.keyOf(wordAt(bytes, 2 * e));
                if (!m_table.any(key))
                    continue;
                const std::size_t earliest = e + 1 >= m_window ? e + 1 - m_window : 0;
                matcher.expire(earliest);
                matcher.enter(e, key);
                if (e < piece.firstWord || earliest < complete || matcher.size() < m_minimum)
                    continue;
                sink(Candidate { matcher.oldestMatched(), e, matcher.size() });
            }
            fed = std::max(fed, to);
            return true;
        };
        const std::size_t warm = piece.firstWord >= m_window - 1 ? piece.firstWord - (m_window - 1) : 0;
        const std::size_t words = piece.endWord - piece.firstWord;
        if (!m_anchored) {
            if (feed(warm, piece.endWord))
                side.advance(words % ProgressStep);
            return;
        }
        // Around each place of the anchor: the windows that hold it.
        const std::vector<std::size_t> &places = m_anchorWords[piece.alignment];
        std::size_t asked = 0;
        for (auto place = std::lower_bound(places.begin(), places.end(), piece.firstWord);
             place != places.end() && *place < piece.endWord; ++place) {
            const std::size_t e = *place;
            if (e + m_window <= fed)
                continue; // its windows were all seen
            const std::size_t from = e >= m_window - 1 ? e - (m_window - 1) : 0;
            if (!feed(std::max(from, warm), std::min(piece.endWord, e + m_window)))
                return;
            if (e - piece.firstWord - asked >= ProgressStep) {
                if (!side.advance(e - piece.firstWord - asked))
                    return;
                asked = e - piece.firstWord;
            }
        }
        side.advance(words - asked);
    }

    ByteView m_data;
    std::vector<std::uint16_t> m_picks;
    const SearchOptions &m_options;
    PickTable m_table;
    std::size_t m_window;
    std::size_t m_minimum = 1;
    std::size_t m_opening = 0;
    bool m_anchored = false;
    std::uint32_t m_anchor = 0;
    std::array<std::vector<std::size_t>, 2> m_anchorWords; // by alignment, word indices in order
};

bool searchAnyOrder(ByteView data, const std::vector<std::uint16_t> &picks, const SearchOptions &options,
    HitCollector &hits, files::Progress *progress)
{
    AnyOrderSearch search(data, picks, options);
    return search.run(hits, progress);
}

} // namespace

bool wordMatches(std::uint16_t word, std::uint16_t pick, const SearchOptions &options)
{
    if (!options.ignoreBit15 && ((word ^ pick) & 0x8000))
        return false;
    for (int shift = 0; shift <= 10; shift += 5) {
        const int a = (word >> shift) & 0x1F;
        const int b = (pick >> shift) & 0x1F;
        if (std::abs(a - b) > options.tolerance)
            return false;
    }
    return true;
}

bool ranksBefore(const SearchHit &hit, const SearchHit &other)
{
    if (hit.matched != other.matched)
        return hit.matched > other.matched;
    if (hit.span != other.span)
        return hit.span < other.span;
    if ((hit.offset & 1) != (other.offset & 1))
        return (hit.offset & 1) == 0;
    return hit.offset < other.offset;
}

SearchResult searchPalette(
    ByteView data, const std::vector<std::uint16_t> &picks, const SearchOptions &options, files::Progress *progress)
{
    HitCollector hits(options.limit);
    // Asked once before the work, so that a search stopped at once never starts.
    bool whole = !files::stopRequested(progress, 0, data.size());
    if (whole && !picks.empty()) {
        whole = options.anyOrder ? searchAnyOrder(data, picks, options, hits, progress)
                                 : searchInOrder(data, picks, options, hits, progress);
    }
    SearchResult result = hits.result();
    result.cancelled = !whole;
    return result;
}

std::size_t matchedIn(ByteView data, std::size_t offset, std::size_t span, const std::vector<std::uint16_t> &picks,
    const SearchOptions &options)
{
    // One to one, as the search counts: each word's picks, then Kuhn's augmenting paths (a hit
    // spans a window at most, so this stays small).
    const std::vector<std::uint16_t> distinct = distinctPicks(picks);
    std::vector<std::vector<std::uint32_t>> picksOf;
    for (std::size_t i = 0; i < span; ++i) {
        const std::size_t at = offset + 2 * i;
        if (at >= data.size() || data.size() - at < 2)
            break;
        const std::uint16_t word = wordAt(data.data(), at);
        std::vector<std::uint32_t> matching;
        for (std::uint32_t p = 0; p < distinct.size(); ++p) {
            if (wordMatches(word, distinct[p], options))
                matching.push_back(p);
        }
        if (!matching.empty())
            picksOf.push_back(std::move(matching));
    }
    constexpr std::size_t Free = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> wordOfPick(distinct.size(), Free);
    std::vector<std::uint8_t> seen;
    const auto augment = [&](const auto &self, std::size_t w) -> bool {
        for (const std::uint32_t p : picksOf[w]) {
            if (seen[p])
                continue;
            seen[p] = 1;
            if (wordOfPick[p] == Free || self(self, wordOfPick[p])) {
                wordOfPick[p] = w;
                return true;
            }
        }
        return false;
    };
    std::size_t matched = 0;
    for (std::size_t w = 0; w < picksOf.size() && matched < distinct.size(); ++w) {
        seen.assign(distinct.size(), 0);
        if (augment(augment, w))
            ++matched;
    }
    return matched;
}

} // namespace rom
