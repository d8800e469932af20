// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <cstddef>
#include <optional>

namespace rom {

// The part of a ROM's data that a palette view shows and the word selected in it: 8 lines of 16
// little-endian words (a palette a line) from start(), at any byte offset, since palettes stand
// at either alignment. Only the arithmetic: what shows it and what beeps is the caller's.
class PaletteView {
public:
    static constexpr std::size_t LineWords = 16;
    static constexpr std::size_t Lines = 8;
    static constexpr std::size_t Cells = LineWords * Lines;
    static constexpr std::size_t LineBytes = 2 * LineWords;
    static constexpr std::size_t ViewBytes = 2 * Cells;
    // Lines of the view above the one that holds a place shown.
    static constexpr std::size_t LinesAboveShown = 2;

    // What a move did: moved (the view or the selection changed), refused (there is no word
    // there: the user is to hear it), or nothing to do.
    enum class Outcome { Moved, Refused, Ignored };

    // A view of `dataSize` bytes of ROM data, from its start, nothing selected.
    explicit PaletteView(std::size_t dataSize = 0) : m_size(dataSize) { }
    // Another ROM (or none, 0 bytes): the view from the start, nothing selected, no place chosen.
    void reset(std::size_t dataSize);
    // The same ROM with another size (read again from disk); the view and selection stay.
    void setDataSize(std::size_t dataSize) { m_size = dataSize; }

    std::size_t start() const { return m_start; }
    std::optional<std::size_t> selected() const { return m_selected; }
    // A place was chosen (a cell, a move of the selection or a place shown) since the reset.
    bool placeChosen() const { return m_placeChosen; }
    // Whether a whole word stands at `offset`.
    bool hasWord(std::size_t offset) const { return offset < m_size && m_size - offset >= 2; }
    // Whether `offset` is a word of the view, at the view's parity.
    bool inView(std::size_t offset) const;
    // The selected word's cell in the view, -1 when it is out of view or none is selected.
    int selectedCell() const;

    // The view from `offset` (a word must stand there); a selection out of view is dropped.
    Outcome setStart(std::size_t offset);
    // The view by `bytes` (a word: 2, a palette: LineBytes, a page: ViewBytes, or back); the
    // selected word stays while it is in view, else it moves along while there is a word.
    Outcome moveView(long long bytes);
    // Selects a cell of the view (clicked); nothing where no word stands.
    Outcome selectCell(int index);
    // The selection by `words` (arrow keys: 1, a line: 16, a page: 128, or back); the view
    // follows by whole lines, and a page moves it with the selection where it can. With nothing
    // selected the first cell is selected.
    Outcome moveSelection(long long words);
    // A palette from its first word (a hit): `offset` at the start of a line (lines from there
    // on, a palette's length apart), with the lines above it that the ROM has, `offset` selected.
    Outcome showPaletteAt(std::size_t offset);

private:
    void select(std::size_t offset);

    std::size_t m_size = 0;
    std::size_t m_start = 0;
    std::optional<std::size_t> m_selected;
    bool m_placeChosen = false;
};

} // namespace rom
