// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "rom/PaletteView.h"

#include <algorithm>

namespace rom {

// Keeps a window onto ROM words and an optional selected word, both as byte offsets. Cells are
// counted in two-byte steps from the window's start, so an odd start shows the other byte
// alignment. Moves check their target before changing anything, so an ignored or refused one
// leaves start and selection as they were.
void PaletteView::reset(std::size_t dataSize)
{
    *this = PaletteView(dataSize);
}

bool PaletteView::inView(std::size_t offset) const
{
    return offset >= m_start && offset < m_start + ViewBytes && (offset - m_start) % 2 == 0;
}

int PaletteView::selectedCell() const
{
    return m_selected && inView(*m_selected) ? static_cast<int>((*m_selected - m_start) / 2) : -1;
}

// Does no check of its own: the callers here test hasWord first.
void PaletteView::select(std::size_t offset)
{
    m_selected = offset;
    m_placeChosen = true;
}

PaletteView::Outcome PaletteView::setStart(std::size_t offset)
{
    if (!hasWord(offset))
        return Outcome::Ignored;
    m_start = offset;
    if (m_selected && !inView(*m_selected))
        m_selected.reset();
    return Outcome::Moved;
}

PaletteView::Outcome PaletteView::moveView(long long bytes)
{
    const long long to = static_cast<long long>(m_start) + bytes;
    if (to < 0 || !hasWord(static_cast<std::size_t>(to)))
        return Outcome::Refused;
    m_start = static_cast<std::size_t>(to);
    // A one-byte move changes the alignment, so a word at start + 4 is now 3 bytes in and on no
    // cell; shifting it too gives start + 5, again cell 2.
    if (m_selected && !inView(*m_selected)) {
        const long long moved = static_cast<long long>(*m_selected) + bytes;
        const auto at = static_cast<std::size_t>(moved);
        m_selected = moved >= 0 && hasWord(at) && inView(at) ? std::optional<std::size_t>(at) : std::nullopt;
    }
    return Outcome::Moved;
}

PaletteView::Outcome PaletteView::selectCell(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= Cells)
        return Outcome::Ignored;
    const std::size_t at = m_start + 2 * static_cast<std::size_t>(index);
    if (!hasWord(at))
        return Outcome::Ignored;
    select(at);
    return Outcome::Moved;
}

PaletteView::Outcome PaletteView::moveSelection(long long words)
{
    if (!m_selected)
        return selectCell(0);
    const long long to = static_cast<long long>(*m_selected) + 2 * words;
    if (to < 0 || !hasWord(static_cast<std::size_t>(to)))
        return Outcome::Refused;
    const auto at = static_cast<std::size_t>(to);
    const long long page = static_cast<long long>(Cells);
    const long long pageTo = static_cast<long long>(m_start) + 2 * words;
    // A jump of exactly one page moves the window as well, so the selection keeps its cell.
    if ((words == page || words == -page) && pageTo >= 0 && hasWord(static_cast<std::size_t>(pageTo)))
        m_start = static_cast<std::size_t>(pageTo);
    while (at < m_start)
        m_start = m_start >= LineBytes ? m_start - LineBytes : at;
    while (at >= m_start + ViewBytes)
        m_start += LineBytes;
    select(at);
    return Outcome::Moved;
}

PaletteView::Outcome PaletteView::showPaletteAt(std::size_t offset)
{
    if (!hasWord(offset))
        return Outcome::Ignored;
    // Capped by the whole lines before the offset, so the subtraction cannot go below zero.
    const std::size_t above = std::min(offset / LineBytes, LinesAboveShown);
    m_start = offset - above * LineBytes;
    select(offset);
    return Outcome::Moved;
}

} // namespace rom
