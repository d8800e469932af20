// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// What the workbench does on every keystroke of an edit, beside the floor it stands on: the
// recolouring of a 512 x 448 screenshot (16 palettes of 16 words explaining every pixel) from
// the ROM's current words, against filling the same image with one colour; and the decoding of
// a page of 1024 tiles (4 bpp and 8 bpp, 32 to a row) into pixels through a palette, against
// filling that image with one colour. Tying the picture's pixels to their places happens once
// per picture and scan, and is timed on its own.
#include "TimeCollector.h"
#include "gfx/Recolor.h"
#include "gfx/Tiles.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

constexpr std::size_t Width = 512, Height = 448;
constexpr std::size_t PageTiles = 1024, PageColumns = 32;
constexpr std::size_t PageWidth = PageColumns * 8, PageHeight = PageTiles / PageColumns * 8;

const palette::ScreenCurve &curve()
{
    return palette::builtInCurve(palette::BuiltInCurve::BitReplication);
}

// A 1 MiB ROM of pseudo-random bytes with 16 palettes of 16 distinct words at 0x80000.
const std::vector<std::uint8_t> &romBytes()
{
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> b(1024 * 1024);
        std::uint32_t x = 4321;
        for (std::uint8_t &v : b) {
            x = x * 1664525u + 1013904223u;
            v = static_cast<std::uint8_t>(x >> 24);
        }
        for (std::size_t k = 0; k < 256; ++k) {
            const auto w = static_cast<std::uint16_t>(1 + (k * 2654435761u >> 17) % 0x7FFE);
            b[0x80000 + 2 * k] = static_cast<std::uint8_t>(w & 0xFF);
            b[0x80000 + 2 * k + 1] = static_cast<std::uint8_t>(w >> 8);
        }
        return b;
    }();
    return bytes;
}

std::uint16_t wordAt(std::size_t at)
{
    return static_cast<std::uint16_t>(romBytes()[at] | (romBytes()[at + 1] << 8));
}

const std::vector<gfx::PaletteRange> &ranges()
{
    static const std::vector<gfx::PaletteRange> r = [] {
        std::vector<gfx::PaletteRange> out;
        for (std::size_t p = 0; p < 16; ++p)
            out.push_back({ 0x80000 + 32 * p, 16 });
        return out;
    }();
    return r;
}

// The screenshot: blocks of the palettes' colours 1 to 15, changing every few pixels as a
// game's graphics do.
const std::vector<std::uint32_t> &screenshot()
{
    static const std::vector<std::uint32_t> pixels = [] {
        std::vector<std::uint32_t> p(Width * Height);
        for (std::size_t y = 0; y < Height; ++y) {
            for (std::size_t x = 0; x < Width; ++x) {
                const std::size_t palette = (y / 28) % 16;
                const std::size_t colour = 1 + (x / 3 + y) % 15;
                p[y * Width + x] = gfx::argbOf(curve().colorOf(wordAt(0x80000 + 32 * palette + 2 * colour)));
            }
        }
        return p;
    }();
    return pixels;
}

const gfx::PictureRecolor &recolor()
{
    static const gfx::PictureRecolor r({ screenshot().data(), Width, Height, Width }, curve(), romBytes(), ranges());
    return r;
}

void RecolorScreenshot512x448(benchmark::State &state)
{
    std::vector<std::uint8_t> edited = romBytes();
    std::vector<std::uint32_t> out(Width * Height);
    std::uint8_t step = 0;
    for (auto _ : state) {
        edited[0x80000 + 2 * 5] = ++step; // a keystroke's edit
        recolor().draw(edited, out.data(), Width);
        benchmark::DoNotOptimize(out.data());
    }
    if (recolor().explained() != Width * Height)
        state.SkipWithError("the palettes do not explain every pixel");
}
BENCHMARK(RecolorScreenshot512x448)->Unit(benchmark::kMicrosecond);

// The floor: one colour written over an image of `pixels`.
void fillImage(benchmark::State &state, std::size_t pixels)
{
    std::vector<std::uint32_t> out(pixels);
    std::uint32_t colour = 0xFF000000u;
    for (auto _ : state) {
        std::fill(out.begin(), out.end(), ++colour);
        benchmark::DoNotOptimize(out.data());
    }
}

void FillScreenshot512x448(benchmark::State &state)
{
    fillImage(state, Width * Height);
}
BENCHMARK(FillScreenshot512x448)->Unit(benchmark::kMicrosecond);

void TiePixelsToPlaces512x448(benchmark::State &state)
{
    for (auto _ : state) {
        const gfx::PictureRecolor r({ screenshot().data(), Width, Height, Width }, curve(), romBytes(), ranges());
        benchmark::DoNotOptimize(r.explained());
    }
}
BENCHMARK(TiePixelsToPlaces512x448)->Unit(benchmark::kMicrosecond);

template <gfx::TileFormat Format> void DecodePage(benchmark::State &state)
{
    std::vector<palette::SnesWord> words;
    for (std::size_t k = 0; k < 256; ++k)
        words.push_back(wordAt(0x80000 + 2 * k));
    const gfx::ColorTable colors = gfx::tileColorTable(words, curve(), gfx::tileColors(Format));
    std::vector<std::uint32_t> out(PageWidth * PageHeight);
    std::size_t offset = 0;
    for (auto _ : state) {
        // Another page each time, as a user paging through the ROM sees.
        offset = (offset + PageTiles * gfx::tileBytes(Format)) % (romBytes().size() / 2);
        const gfx::TileSheet sheet = gfx::decodeTiles(romBytes(), offset, Format, PageTiles, PageColumns);
        gfx::drawSheet(sheet, colors, 0, out.data(), PageWidth);
        benchmark::DoNotOptimize(out.data());
    }
}
void DecodePage4bpp(benchmark::State &state)
{
    DecodePage<gfx::TileFormat::Planar4>(state);
}
void DecodePage8bpp(benchmark::State &state)
{
    DecodePage<gfx::TileFormat::Planar8>(state);
}
BENCHMARK(DecodePage4bpp)->Unit(benchmark::kMicrosecond);
BENCHMARK(DecodePage8bpp)->Unit(benchmark::kMicrosecond);

void FillPage(benchmark::State &state)
{
    fillImage(state, PageWidth * PageHeight);
}
BENCHMARK(FillPage)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, [](const TimeCollector &times) {
        RatioGoals goals(times);
        goals.ratio("recolouring a 512 x 448 picture / filling it with one colour", "RecolorScreenshot512x448",
            "FillScreenshot512x448", 8);
        goals.ratio("tying its pixels to their places / filling it with one colour", "TiePixelsToPlaces512x448",
            "FillScreenshot512x448");
        goals.ratio("decoding 1024 tiles, 4 bpp / filling the page with one colour", "DecodePage4bpp", "FillPage", 12);
        goals.ratio("decoding 1024 tiles, 8 bpp / filling the page with one colour", "DecodePage8bpp", "FillPage", 12);
        goals.time("recolouring a 512 x 448 picture", "RecolorScreenshot512x448", " us");
        goals.time("a page of 4 bpp tiles", "DecodePage4bpp", " us");
        return goals.report();
    });
}
