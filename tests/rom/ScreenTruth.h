// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

// What a test screen of scripts/make-screen-rom.py shows, from the JSON its maker wrote: the
// palettes (blocks of 16 words, or of 4 for 2-bit graphics) that the screen shows, and whether a
// scan's hit starts at one.

#include "rom/PaletteScan.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

namespace screentest {

struct TrueBlock {
    std::size_t group = 0; // the first word of the run it was loaded with
    std::size_t offset = 0;
    std::size_t palette = 16; // words of each palette of the run
    std::vector<std::uint16_t> words;
    std::vector<bool> shown;
};

// The blocks the screen shows: at least 4 distinct colours of the block other than $0000 on the
// screen (all of them where it has fewer), and at least half of them.
inline std::vector<TrueBlock> shownBlocks(const QJsonObject &truth)
{
    std::vector<TrueBlock> out;
    for (const QJsonValue &v : truth.value(QStringLiteral("palettes")).toArray()) {
        const QJsonObject run = v.toObject();
        const auto at = static_cast<std::size_t>(run.value(QStringLiteral("offset")).toInteger());
        const std::size_t palette = run.value(QStringLiteral("palette")).toInt() == 4 ? 4 : 16;
        const QJsonArray words = run.value(QStringLiteral("words")).toArray();
        const QJsonArray shown = run.value(QStringLiteral("shown")).toArray();
        for (qsizetype b = 0; b + static_cast<qsizetype>(palette) <= words.size();
             b += static_cast<qsizetype>(palette)) {
            TrueBlock block { at, at + 2 * static_cast<std::size_t>(b), palette, {}, {} };
            std::set<std::uint16_t> distinct;
            std::set<std::uint16_t> seen;
            for (std::size_t k = 0; k < palette; ++k) {
                const auto w = static_cast<std::uint16_t>(words.at(b + static_cast<qsizetype>(k)).toInt());
                const bool s = shown.at(b + static_cast<qsizetype>(k)).toBool();
                block.words.push_back(w);
                block.shown.push_back(s);
                if (w == 0)
                    continue;
                distinct.insert(w);
                if (s)
                    seen.insert(w);
            }
            if (!seen.empty() && seen.size() >= std::min<std::size_t>(4, distinct.size())
                && 2 * seen.size() >= distinct.size())
                out.push_back(std::move(block));
        }
    }
    return out;
}

// The hit starts at the block: at its first word, or a hit from inside its run at a palette's
// step of it (16-word palettes only as 16-word palettes).
inline bool startsAt(const rom::ScanHit &hit, const TrueBlock &block)
{
    if (hit.offset < block.group || block.offset < hit.offset || block.offset >= hit.offset + 2 * hit.window)
        return false;
    if (block.palette == 16)
        return hit.palette == 16 && (block.offset - hit.offset) % 32 == 0;
    return (block.offset - hit.offset) % (2 * block.palette) == 0;
}

// The hit is one of the shown palettes, at its first word.
inline bool isShownPalette(const rom::ScanHit &hit, const std::vector<TrueBlock> &blocks)
{
    return std::any_of(blocks.begin(), blocks.end(),
        [&](const TrueBlock &b) { return b.offset == hit.offset && (b.palette == 4 || hit.palette == 16); });
}

} // namespace screentest
