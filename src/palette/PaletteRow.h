// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "color/ColorCodes.h"
#include "palette/ScreenCurve.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace palette {

// One colour of the row, kept as it came: a colour picked on the screen (0x00BBGGRR), whose
// word follows the screen curve in use, or a word (taken from a ROM, a palette file of words,
// typed or pasted), which stays that word under every curve; only its shown colour follows the
// curve.
class RowEntry {
public:
    static RowEntry picked(ColorValue color) { return RowEntry(false, color & 0xFFFFFF); }
    static RowEntry ofWord(SnesWord word) { return RowEntry(true, word & 0x7FFF); }

    bool isWord() const { return m_word; }
    // The picked colour, or the word, as kept.
    ColorValue pickedColor() const { return m_word ? 0 : m_value; }
    SnesWord word() const { return m_word ? static_cast<SnesWord>(m_value) : 0; }

    // The word it stands for, and the colour it shows, with `curve`.
    SnesWord wordUnder(const ScreenCurve &curve) const
    {
        return m_word ? static_cast<SnesWord>(m_value) : curve.wordOf(m_value);
    }
    ColorValue colorUnder(const ScreenCurve &curve) const
    {
        return m_word ? curve.colorOf(static_cast<SnesWord>(m_value)) : m_value;
    }

    bool operator==(const RowEntry &) const = default;

private:
    RowEntry(bool word, ColorValue value) : m_word(word), m_value(value) { }
    bool m_word;
    ColorValue m_value;
};

using RowEntries = std::vector<RowEntry>;

// Picked colours as entries.
RowEntries pickedEntries(const std::vector<ColorValue> &colors);
// Words as entries.
RowEntries wordEntries(const std::vector<SnesWord> &words);
// The picked colours among entries, in order (what tells which curve a screen used).
std::vector<ColorValue> pickedColorsOf(const RowEntries &entries);
// The words and the shown colours of entries with `curve`.
std::vector<SnesWord> wordsUnder(const RowEntries &entries, const ScreenCurve &curve);
std::vector<ColorValue> colorsUnder(const RowEntries &entries, const ScreenCurve &curve);

// A place of the row where its word now differs from the word it had when last seen; an index
// past the end of either row has no word there.
struct WordChange {
    std::size_t index = 0;
    std::optional<SnesWord> seen;
    std::optional<SnesWord> now;
    bool operator==(const WordChange &) const = default;
};
// Index by index, where `now` differs from `seen`, in order; none when they are the same.
std::vector<WordChange> wordChanges(const std::vector<SnesWord> &seen, const std::vector<SnesWord> &now);

// A row of up to 16 entries (one SNES palette), with undo and redo of this program's own
// changes. The row may be shared with other programs: their row is taken in as it is
// (takeIn), never as a step of this one's, and an undo or redo applies this program's step to
// the row as it is now, finding the entries the step put in or took out where they now stand,
// so that what the others did stays. A change that would leave the row as it was, or that does
// not fit, changes nothing and is not recorded.
class PaletteRow {
public:
    static constexpr std::size_t Capacity = 16;

    const RowEntries &entries() const { return m_entries; }
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    bool full() const { return m_entries.size() >= Capacity; }
    std::size_t room() const { return Capacity - m_entries.size(); }

    // Each returns whether the row changed.
    bool append(RowEntry entry);
    // All of `entries` or nothing.
    bool appendAll(const RowEntries &entries);
    bool remove(std::size_t index);
    // Takes the entry at `from` out and puts it in at `to` (an index of the row after).
    bool move(std::size_t from, std::size_t to);
    bool clear();
    // The whole row at once (a palette file opened); more than Capacity is refused.
    bool replace(const RowEntries &entries);
    // Replaces `count` entries from `first` by `entries` (the row may grow or shrink).
    bool splice(std::size_t first, std::size_t count, const RowEntries &entries);

    // The row as another program left it (what fits of it): no step of this program's, and its
    // steps stay to be undone on it.
    bool takeIn(RowEntries entries);

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    // Each returns whether the row changed. A step whose entries another program has taken
    // out (or that no longer fits) cannot be applied: it is dropped, and nothing changes.
    bool undo();
    bool redo();
    // Forgets the history, keeping the entries (a row read at start-up has none).
    void resetHistory();

private:
    // One replacement within a step: at `at`, `removed` gave way to `inserted`; `before` is the
    // entry just before them, which places an insertion when the row has changed meanwhile.
    struct Splice {
        std::size_t at = 0;
        RowEntries removed;
        RowEntries inserted;
        std::optional<RowEntry> before;
    };
    using Step = std::vector<Splice>;

    bool commit(Step step);
    // Applies a step forward (or backward) to the row as it is; false, the row unchanged, when
    // it cannot be.
    bool apply(const Step &step, bool backward);
    bool replay(std::vector<Step> &from, std::vector<Step> &to, bool backward);
    Splice spliceOf(std::size_t first, std::size_t count, RowEntries inserted) const;

    RowEntries m_entries;
    std::vector<Step> m_undo;
    std::vector<Step> m_redo;
};

} // namespace palette
