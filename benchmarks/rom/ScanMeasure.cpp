// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// How well the scan finds the palettes of screenshots, measured over made ROMs and the screens
// drawn from them, as the copies a user may have of them (a colour-corrected screen, scaled,
// with neighbouring pixels blended, JPEG): of the 16-word blocks a screen shows (at least 4
// distinct colours of the block other than $0000, and at least half of them, on the screen), the
// share whose hit starts at the block's first word (or a group's hit at a 16-word step of it),
// among the first 50 hits and among all of them; and the share of screens whose first hit is a
// palette the screen shows, at its first word.
//
// The ROMs are made here and nowhere else (a seed per ROM, none of them one the tests use): code
// and data of several kinds, tile data, palettes the screen does not show (shades of the shown
// ones, palettes sharing their common colours), the palettes the screen loads as a game keeps
// them (groups of 8 palettes for the backgrounds and the sprites, a 256-colour palette, small
// palettes of 2-bit graphics), some after runs of $0000 or words with bit 15 set.
//
// Usage: scan_measure --real FOLDER measures real screenshots instead (RealScreens.h).
// Usage: scan_measure [SCREENS [FIRST]] (48 screens from screen 0 by default); prints a table, exits 1 when a figure of
// the plain screenshots falls below its goal (9 in 10 starts, 85% first hits). SCAN_MEASURE_ONLY=NAME measures one kind
// of copy; SCAN_MEASURE_DEBUG=1 lists each block missed with the hits near it.
#include "RealScreens.h"
#include "palette/ScreenCopies.h"
#include "palette/ScreenCurve.h"
#include "rom/PaletteScan.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using screentest::bled;
using screentest::jpeg;
using screentest::scaled;
using Words = std::vector<std::uint16_t>;
using Bytes = std::vector<std::uint8_t>;

using Picture = screentest::Screen;

void putWord(Bytes &rom, std::size_t at, std::uint16_t w)
{
    rom[at] = static_cast<std::uint8_t>(w & 0xFF);
    rom[at + 1] = static_cast<std::uint8_t>(w >> 8);
}

void putWords(Bytes &rom, std::size_t at, const Words &words)
{
    for (std::size_t k = 0; k < words.size(); ++k)
        putWord(rom, at + 2 * k, words[k]);
}

std::uint16_t rgb5(int r, int g, int b)
{
    return static_cast<std::uint16_t>(
        std::clamp(r, 0, 31) | (std::clamp(g, 0, 31) << 5) | (std::clamp(b, 0, 31) << 10));
}

// A palette as games draw them: colour 0 given, then ramps of shades of two or three hues, with
// black and white now and then.
Words gamePalette(std::mt19937 &random, std::uint16_t colour0, std::size_t size = 16)
{
    Words p { colour0 };
    while (p.size() < size) {
        const int r = static_cast<int>(random() % 32);
        const int g = static_cast<int>(random() % 32);
        const int b = static_cast<int>(random() % 32);
        const std::size_t ramp = 2 + random() % 5;
        for (std::size_t k = 0; k < ramp && p.size() < size; ++k) {
            const int step = static_cast<int>(k) * 4;
            p.push_back(rgb5(r - 8 + step, g - 8 + step, b - 8 + step));
        }
        if (random() % 8 == 0 && p.size() < size)
            p.push_back(random() % 2 ? 0x7FFF : 0x0000);
    }
    return p;
}

struct Block {
    std::size_t offset; // its first word in the ROM
    Words words;
    std::vector<bool> shown; // per word, on the screen
};

struct Made {
    Bytes rom;
    Picture screen;
    std::vector<Block> blocks; // the 16-word blocks of every palette the screen loads
};

// A ROM of `size` bytes: stretches of code-like bytes, tile data (small values, zeros), text,
// and tables of words.
Bytes makeData(std::mt19937 &random, std::size_t size)
{
    Bytes rom(size);
    std::size_t at = 0;
    while (at < size) {
        const std::size_t length = std::min<std::size_t>(size - at, 256 + random() % 8192);
        const auto kind = random() % 4;
        for (std::size_t k = 0; k < length; ++k) {
            std::uint8_t v = 0;
            switch (kind) {
            case 0:
                v = static_cast<std::uint8_t>(random());
                break; // code, compressed data
            case 1:
                v = random() % 3 == 0 ? static_cast<std::uint8_t>(random()) : 0;
                break; // tiles
            case 2:
                v = static_cast<std::uint8_t>(0x20 + random() % 0x5F);
                break; // text
            default:
                v = static_cast<std::uint8_t>(k % 2 ? random() % 0x20 : random());
                break; // words
            }
            rom[at + k] = v;
        }
        at += length;
    }
    return rom;
}

// Where nothing stands yet: an offset of the given alignment in a free stretch.
class Places {
public:
    Places(std::mt19937 &random, std::size_t size) : m_random(random), m_size(size) { }
    std::size_t take(std::size_t bytes)
    {
        for (;;) {
            std::size_t at = 0x8000 + m_random() % (m_size - 0x10000 - bytes);
            if (m_random() % 2)
                at &= ~std::size_t { 1 };
            if (m_random() % 2)
                at &= ~std::size_t { 0x1F };
            bool free = true;
            for (const auto &[from, to] : m_taken)
                free = free && (at + bytes + 64 <= from || at >= to + 64);
            if (free) {
                m_taken.emplace_back(at, at + bytes);
                return at;
            }
        }
    }

private:
    std::mt19937 &m_random;
    std::size_t m_size;
    std::vector<std::pair<std::size_t, std::size_t>> m_taken;
};

ColorValue colorOf(const palette::ScreenCurve &curve, std::uint16_t w)
{
    return curve.colorOf(w);
}

std::uint32_t argb(ColorValue c)
{
    return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

void fill(Picture &p, int x, int y, int w, int h, std::uint32_t colour)
{
    for (int yy = std::max(0, y); yy < std::min<int>(static_cast<int>(p.height), y + h); ++yy)
        for (int xx = std::max(0, x); xx < std::min<int>(static_cast<int>(p.width), x + w); ++xx)
            p.pixels[static_cast<std::size_t>(yy) * p.width + static_cast<std::size_t>(xx)] = colour;
}

Made make(std::uint32_t seed, const palette::ScreenCurve &curve)
{
    std::mt19937 random(seed);
    Made m;
    const std::size_t size = std::size_t { 1 } << (20 + random() % 3);
    m.rom = makeData(random, size);
    Places places(random, size);
    const bool wide = random() % 6 == 0; // a screen of 8-bit graphics
    const std::uint16_t backdrop
        = rgb5(static_cast<int>(random() % 8), static_cast<int>(random() % 8), static_cast<int>(random() % 12));
    // Decoys: shades of palettes and palettes of common colours, not shown.
    std::vector<Words> loaded;
    const auto place = [&](const std::vector<Words> &group) {
        const std::size_t at = places.take(32 * group.size() + 16);
        // Before a group: a run of $0000, words with bit 15 set, or data as it is.
        const auto before = random() % 3;
        if (before == 0)
            putWords(m.rom, at, Words(8, 0x0000));
        else if (before == 1)
            putWords(m.rom, at, { 0x8213, 0xFFFF, 0x8000, 0xC0DE, 0x8213, 0x9999, 0xFFFF, 0x8421 });
        for (std::size_t p = 0; p < group.size(); ++p)
            putWords(m.rom, at + 16 + 32 * p, group[p]);
        return at + 16;
    };
    Picture &s = m.screen;
    if (wide) {
        Words p = gamePalette(random, backdrop, 256);
        std::vector<Words> sixteen;
        for (std::size_t b = 0; b < 16; ++b)
            sixteen.emplace_back(p.begin() + 16 * b, p.begin() + 16 * b + 16);
        const std::size_t at = place(sixteen);
        std::vector<bool> shown(256, false);
        fill(s, 0, 0, 256, 224, argb(colorOf(curve, backdrop)));
        shown[0] = true;
        for (std::size_t y = 0; y < 224; y += 4)
            for (std::size_t x = 0; x < 256; x += 4) {
                const std::size_t k = 1 + random() % 255;
                fill(s, static_cast<int>(x), static_cast<int>(y), 4, 4, argb(colorOf(curve, p[k])));
                shown[k] = true;
            }
        for (std::size_t b = 0; b < 16; ++b)
            m.blocks.push_back({ at + 32 * b, Words(p.begin() + 16 * b, p.begin() + 16 * b + 16),
                std::vector<bool>(shown.begin() + 16 * b, shown.begin() + 16 * b + 16) });
        for (int d = 0; d < 40; ++d)
            place({ gamePalette(random, 0) });
        return m;
    }
    // Backgrounds: a group of 8 palettes, the first one's colour 0 the backdrop; sprites: a
    // group of 8; text: 8 palettes of 4 colours (2-bit graphics).
    std::vector<Words> bg;
    for (int p = 0; p < 8; ++p)
        bg.push_back(gamePalette(random, p == 0 ? backdrop : 0x0000));
    std::vector<Words> sprites;
    for (int p = 0; p < 8; ++p)
        sprites.push_back(gamePalette(random, 0x0000));
    Words text;
    for (int p = 0; p < 8; ++p) {
        const Words small = gamePalette(random, 0x0000, 4);
        text.insert(text.end(), small.begin(), small.end());
    }
    const std::size_t bgAt = place(bg);
    const std::size_t spritesAt = place(sprites);
    const std::size_t textAt = places.take(64);
    putWords(m.rom, textAt, text);
    for (int d = 0; d < 30; ++d) {
        // A shade of a loaded palette, or one of its common colours with others.
        Words decoy = gamePalette(random, 0x0000);
        const Words &from = random() % 2 ? bg[random() % 8] : sprites[random() % 8];
        for (std::size_t k = 1; k < 16; ++k)
            if (random() % 5 == 0)
                decoy[k] = from[k];
        place({ decoy });
    }

    std::vector<std::vector<bool>> bgShown(8, std::vector<bool>(16, false));
    std::vector<std::vector<bool>> spriteShown(8, std::vector<bool>(16, false));
    fill(s, 0, 0, 256, 224, argb(colorOf(curve, backdrop)));
    bgShown[0][0] = true;
    // The background: tiles of 8 x 8 from 3 to 6 of the palettes, each tile a few colours of its
    // palette, some palettes used whole, some in part; gaps showing the backdrop.
    std::vector<std::size_t> bgUsed;
    for (std::size_t p = 0; p < 8; ++p)
        if (random() % 8 < 5)
            bgUsed.push_back(p);
    if (bgUsed.empty())
        bgUsed.push_back(0);
    std::vector<std::size_t> reach(8);
    for (const std::size_t p : bgUsed)
        reach[p] = random() % 3 == 0 ? 6 + random() % 9 : 15;
    for (int ty = 0; ty < 28; ++ty)
        for (int tx = 0; tx < 32; ++tx) {
            if (random() % 4 == 0)
                continue;
            const std::size_t p = bgUsed[static_cast<std::size_t>(ty / 4 + tx / 8) % bgUsed.size()];
            for (int py = 0; py < 8; py += 2)
                for (int px = 0; px < 8; px += 2) {
                    const std::size_t k = 1 + random() % reach[p];
                    fill(s, tx * 8 + px, ty * 8 + py, 2, 2, argb(colorOf(curve, bg[p][k])));
                    bgShown[p][k] = true;
                }
        }
    // Sprites of 16 x 16, a palette each, some partly off the screen.
    for (int n = 0; n < 12; ++n) {
        const std::size_t p = random() % 5;
        const int x = static_cast<int>(random() % 272) - 8;
        const int y = static_cast<int>(random() % 232) - 8;
        for (int py = 0; py < 16; py += 2)
            for (int px = 0; px < 16; px += 2) {
                const std::size_t k = 1 + random() % 15;
                if (x + px < 0 || x + px >= 256 || y + py < 0 || y + py >= 224)
                    continue;
                fill(s, x + px, y + py, 2, 2, argb(colorOf(curve, sprites[p][k])));
                spriteShown[p][k] = true;
            }
    }
    // A line of text in the first small palette's colours.
    for (int c = 0; c < 20; ++c)
        for (std::size_t k = 1; k < 4; ++k)
            fill(s, 16 + c * 8, 208 + static_cast<int>(k) * 2, 6, 2, argb(colorOf(curve, text[k])));
    for (std::size_t p = 0; p < 8; ++p) {
        m.blocks.push_back({ bgAt + 32 * p, bg[p], bgShown[p] });
        m.blocks.push_back({ spritesAt + 32 * p, sprites[p], spriteShown[p] });
    }
    return m;
}

struct Figures {
    std::size_t blocks = 0;
    std::size_t startsFirst50 = 0;
    std::size_t startsAll = 0;
    std::size_t screens = 0;
    std::size_t firstTrue = 0;
};

bool startsAt(const rom::ScanHit &hit, std::size_t block)
{
    return block >= hit.offset && block < hit.offset + 2 * hit.window && (block - hit.offset) % 32 == 0
        && hit.palette == 16;
}

void measure(const Made &m, const Picture &picture, Figures &f)
{
    const rom::PictureScan scan = rom::scanPicture(m.rom, picture.view(), {});
    ++f.screens;
    std::vector<std::size_t> shownBlocks;
    for (const Block &b : m.blocks) {
        std::set<std::uint16_t> distinct;
        std::set<std::uint16_t> seen;
        for (std::size_t k = 0; k < 16; ++k) {
            if (b.words[k] == 0)
                continue;
            distinct.insert(b.words[k]);
            if (b.shown[k])
                seen.insert(b.words[k]);
        }
        if (seen.size() < 4 || 2 * seen.size() < distinct.size())
            continue;
        shownBlocks.push_back(b.offset);
        ++f.blocks;
        const auto &hits = scan.result.hits;
        bool found = false;
        for (std::size_t k = 0; k < hits.size(); ++k) {
            if (startsAt(hits[k], b.offset)) {
                f.startsFirst50 += k < 50;
                ++f.startsAll;
                found = true;
                break;
            }
        }
        if (!found && std::getenv("SCAN_MEASURE_DEBUG")) {
            std::string mask;
            for (std::size_t k = 0; k < 16; ++k)
                mask += b.words[k] == 0 ? '0' : b.shown[k] ? 'S' : '.';
            std::fprintf(stderr, "missed %zx %s:", b.offset, mask.c_str());
            for (std::size_t k = 0; k < hits.size(); ++k)
                if (hits[k].offset + 2 * hits[k].window + 64 > b.offset && hits[k].offset < b.offset + 96)
                    std::fprintf(stderr, " [%zu] %zx w%zu p%zu %zu/%zu", k, hits[k].offset, hits[k].window,
                        hits[k].palette, hits[k].matched, hits[k].distinct);
            std::fprintf(stderr, "\n");
        }
    }
    if (!scan.result.hits.empty()) {
        const rom::ScanHit &top = scan.result.hits.front();
        f.firstTrue += std::any_of(shownBlocks.begin(), shownBlocks.end(),
            [&](std::size_t b) { return b == top.offset && top.palette == 16; });
    }
}

double percent(std::size_t part, std::size_t whole)
{
    return whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 2 && std::strcmp(argv[1], "--real") == 0)
        return measureRealScreens(QString::fromLocal8Bit(argv[2]));
    const std::size_t screens = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 48;
    // The first screen's number: the screens from 48 on were never looked at while the scan
    // was tuned.
    const std::size_t from = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 0;
    const palette::ScreenCurve &replicate = palette::builtInCurve(palette::BuiltInCurve::BitReplication);
    const palette::ScreenCurve &gamma = palette::builtInCurve(palette::BuiltInCurve::Gamma);
    struct Config {
        const char *name;
        const palette::ScreenCurve *curve;
        std::function<Picture(const Picture &)> copy;
    };
    const std::vector<Config> configs {
        { "plain", &replicate, [](const Picture &p) { return p; } },
        { "colour-corrected (gamma)", &gamma, [](const Picture &p) { return p; } },
        { "2x nearest", &replicate, [](const Picture &p) { return scaled(p, 2); } },
        { "3x nearest", &replicate, [](const Picture &p) { return scaled(p, 3); } },
        { "2x with colour bleed", &replicate, [](const Picture &p) { return bled(scaled(p, 2)); } },
        { "JPEG 90", &replicate, [](const Picture &p) { return jpeg(p, 90); } },
        { "2x JPEG 90", &replicate, [](const Picture &p) { return jpeg(scaled(p, 2), 90); } },
    };
    std::printf("%-26s %7s %12s %12s %8s %12s\n", "screenshots", "blocks", "start (50)", "start (all)", "screens",
        "first true");
    bool met = true;
    const char *only = std::getenv("SCAN_MEASURE_ONLY");
    for (const Config &c : configs) {
        if (only && std::string(c.name) != only)
            continue;
        Figures f;
        for (std::size_t n = from; n < from + screens; ++n) {
            const Made m = make(static_cast<std::uint32_t>(7919 * (n + 1) + 104729), *c.curve);
            const Picture copy = c.copy(m.screen);
            if (copy.width == 0) {
                std::fprintf(stderr, "scan_measure: Qt cannot write or read JPEG\n");
                return 2;
            }
            measure(m, copy, f);
        }
        std::printf("%-26s %7zu %11.1f%% %11.1f%% %8zu %11.1f%%\n", c.name, f.blocks,
            percent(f.startsFirst50, f.blocks), percent(f.startsAll, f.blocks), f.screens,
            percent(f.firstTrue, f.screens));
        if (std::string(c.name) == "plain")
            met = percent(f.startsFirst50, f.blocks) >= 90.0 && percent(f.firstTrue, f.screens) >= 85.0;
    }
    return met ? 0 : 1;
}
