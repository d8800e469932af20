// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "palette/PaletteRow.h"

#include <algorithm>
#include <utility>

namespace palette {

namespace {

// Rows are 16 entries at most, so a long history costs little; the bound only keeps a session
// of endless edits from growing without end.
constexpr std::size_t HistoryLimit = 1000;

std::size_t distance(std::size_t a, std::size_t b)
{
    return a > b ? a - b : b - a;
}

// Where `wanted` stands in `row`, nearest to `near`; nothing when it does not.
std::optional<std::size_t> findRun(const RowEntries &row, const RowEntries &wanted, std::size_t near)
{
    std::optional<std::size_t> best;
    if (wanted.size() > row.size())
        return best;
    for (std::size_t p = 0; p + wanted.size() <= row.size(); ++p) {
        if (!std::equal(wanted.begin(), wanted.end(), row.begin() + static_cast<std::ptrdiff_t>(p)))
            continue;
        if (!best || distance(p, near) < distance(*best, near))
            best = p;
    }
    return best;
}

} // namespace

RowEntries pickedEntries(const std::vector<ColorValue> &colors)
{
    RowEntries entries;
    for (ColorValue c : colors)
        entries.push_back(RowEntry::picked(c));
    return entries;
}

RowEntries wordEntries(const std::vector<SnesWord> &words)
{
    RowEntries entries;
    for (SnesWord w : words)
        entries.push_back(RowEntry::ofWord(w));
    return entries;
}

std::vector<ColorValue> pickedColorsOf(const RowEntries &entries)
{
    std::vector<ColorValue> colors;
    for (const RowEntry &e : entries)
        if (!e.isWord())
            colors.push_back(e.pickedColor());
    return colors;
}

std::vector<SnesWord> wordsUnder(const RowEntries &entries, const ScreenCurve &curve)
{
    std::vector<SnesWord> words;
    for (const RowEntry &e : entries)
        words.push_back(e.wordUnder(curve));
    return words;
}

std::vector<ColorValue> colorsUnder(const RowEntries &entries, const ScreenCurve &curve)
{
    std::vector<ColorValue> colors;
    for (const RowEntry &e : entries)
        colors.push_back(e.colorUnder(curve));
    return colors;
}

std::vector<WordChange> wordChanges(const std::vector<SnesWord> &seen, const std::vector<SnesWord> &now)
{
    std::vector<WordChange> changes;
    for (std::size_t i = 0; i < std::max(seen.size(), now.size()); ++i) {
        const std::optional<SnesWord> before = i < seen.size() ? std::optional(seen[i]) : std::nullopt;
        const std::optional<SnesWord> after = i < now.size() ? std::optional(now[i]) : std::nullopt;
        if (before != after)
            changes.push_back({ i, before, after });
    }
    return changes;
}

PaletteRow::Splice PaletteRow::spliceOf(std::size_t first, std::size_t count, RowEntries inserted) const
{
    Splice s;
    s.at = first;
    s.removed.assign(m_entries.begin() + static_cast<std::ptrdiff_t>(first),
        m_entries.begin() + static_cast<std::ptrdiff_t>(first + count));
    s.inserted = std::move(inserted);
    if (first > 0)
        s.before = m_entries[first - 1];
    return s;
}

bool PaletteRow::commit(Step step)
{
    const RowEntries before = m_entries;
    if (!apply(step, false))
        return false;
    if (m_entries == before)
        return false;
    m_undo.push_back(std::move(step));
    if (m_undo.size() > HistoryLimit)
        m_undo.erase(m_undo.begin());
    m_redo.clear();
    return true;
}

bool PaletteRow::apply(const Step &step, bool backward)
{
    RowEntries row = m_entries;
    const auto one = [&row](const Splice &s, bool back) {
        const RowEntries &out = back ? s.inserted : s.removed;
        const RowEntries &in = back ? s.removed : s.inserted;
        std::optional<std::size_t> at;
        if (!out.empty()) {
            at = findRun(row, out, s.at);
        } else if (!s.before) {
            at = 0;
        } else if (const std::optional<std::size_t> left = findRun(row, { *s.before }, s.at - 1)) {
            at = *left + 1;
        } else {
            at = std::min(s.at, row.size());
        }
        if (!at || row.size() - out.size() + in.size() > Capacity)
            return false;
        const auto from = row.begin() + static_cast<std::ptrdiff_t>(*at);
        row.erase(from, from + static_cast<std::ptrdiff_t>(out.size()));
        row.insert(row.begin() + static_cast<std::ptrdiff_t>(*at), in.begin(), in.end());
        return true;
    };
    if (backward) {
        for (auto s = step.rbegin(); s != step.rend(); ++s)
            if (!one(*s, true))
                return false;
    } else {
        for (const Splice &s : step)
            if (!one(s, false))
                return false;
    }
    m_entries = std::move(row);
    return true;
}

bool PaletteRow::append(RowEntry entry)
{
    return appendAll({ entry });
}

bool PaletteRow::appendAll(const RowEntries &entries)
{
    if (entries.empty() || entries.size() > room())
        return false;
    return commit({ spliceOf(m_entries.size(), 0, entries) });
}

bool PaletteRow::remove(std::size_t index)
{
    if (index >= m_entries.size())
        return false;
    return commit({ spliceOf(index, 1, {}) });
}

bool PaletteRow::move(std::size_t from, std::size_t to)
{
    if (from >= m_entries.size() || to >= m_entries.size() || from == to)
        return false;
    const RowEntry moved = m_entries[from];
    Step step { spliceOf(from, 1, {}) };
    // The second half is placed on the row as the first leaves it.
    RowEntries without = m_entries;
    without.erase(without.begin() + static_cast<std::ptrdiff_t>(from));
    Splice in;
    in.at = to;
    in.inserted = { moved };
    if (to > 0)
        in.before = without[to - 1];
    step.push_back(std::move(in));
    return commit(std::move(step));
}

bool PaletteRow::clear()
{
    if (m_entries.empty())
        return false;
    return commit({ spliceOf(0, m_entries.size(), {}) });
}

bool PaletteRow::replace(const RowEntries &entries)
{
    if (entries.size() > Capacity || entries == m_entries)
        return false;
    return commit({ spliceOf(0, m_entries.size(), entries) });
}

bool PaletteRow::splice(std::size_t first, std::size_t count, const RowEntries &entries)
{
    if (first > m_entries.size() || count > m_entries.size() - first
        || m_entries.size() - count + entries.size() > Capacity)
        return false;
    return commit({ spliceOf(first, count, entries) });
}

bool PaletteRow::takeIn(RowEntries entries)
{
    // A row of a newer or edited file may not fit; what fits is kept.
    if (entries.size() > Capacity)
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(Capacity), entries.end());
    if (entries == m_entries)
        return false;
    m_entries = std::move(entries);
    return true;
}

bool PaletteRow::replay(std::vector<Step> &from, std::vector<Step> &to, bool backward)
{
    if (from.empty())
        return false;
    Step step = std::move(from.back());
    from.pop_back();
    const RowEntries before = m_entries;
    if (!apply(step, backward))
        return false;
    to.push_back(std::move(step));
    return m_entries != before;
}

bool PaletteRow::undo()
{
    return replay(m_undo, m_redo, true);
}

bool PaletteRow::redo()
{
    return replay(m_redo, m_undo, false);
}

void PaletteRow::resetHistory()
{
    m_undo.clear();
    m_redo.clear();
}

} // namespace palette
