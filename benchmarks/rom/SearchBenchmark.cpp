// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The palette search over 16 MiB beside the floors it stands on: reading the file and one
// memmem of an absent 8-byte sequence (so that it reads the whole buffer). In any order: 4, 16
// and 256 words, windows of 16 and 256 words, tolerance 0 and 2, on random bytes and on bytes
// built like game data (repeated words, long $0000 runs, a 256-colour palette written again and
// again). In order: four words against memmem, and four words with $0000 in any order against
// the same four in order on the game-like data. The program checks its goals and says so in
// its exit status.
#include "GameDataRom.h"
#include "RomFloors.h"
#include "TimeCollector.h"
#include "rom/PaletteSearch.h"
#include "rom/RomFile.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr std::size_t RomSize = 16 * 1024 * 1024;
const std::uint8_t Needle[8] = { 0x5A, 0xA5, 0x13, 0x37, 0xC3, 0x3C, 0x99, 0x66 };

const rom::Bytes &randomRom()
{
    static const rom::Bytes bytes = romfloors::randomBytes(RomSize);
    return bytes;
}

const romtest::GameData &gameRom()
{
    static const romtest::GameData game = romtest::gameData(RomSize, 28);
    return game;
}

const rom::Bytes &romOf(std::int64_t kind)
{
    return kind == 0 ? randomRom() : gameRom().bytes;
}

// The ROM as a file in the temporary folder, in the page cache after the first read.
const std::string &romFile()
{
    static const std::string path = romfloors::temporaryFileOf(randomRom());
    return path;
}

void ReadFileIntoMemory(benchmark::State &state)
{
    const std::string &path = romFile();
    for (auto _ : state) {
        rom::Bytes bytes = romfloors::readWhole(path, RomSize);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(ReadFileIntoMemory)->Unit(benchmark::kMillisecond);

void Memmem(benchmark::State &state)
{
    const rom::Bytes &data = romOf(state.range(0));
    for (auto _ : state) {
        const void *found = ::memmem(data.data(), data.size(), Needle, sizeof Needle);
        benchmark::DoNotOptimize(found);
        if (found)
            state.SkipWithError("the needle is in the buffer: memmem stopped early");
    }
}
BENCHMARK(Memmem)->ArgName("game")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Words that stand in the ROM: random picks for random bytes; for the game-like bytes the
// first of its palettes (4 words, $0000 first), one 16-colour palette, or the big palette.
std::vector<std::uint16_t> picksFor(std::int64_t kind, std::size_t count)
{
    if (kind == 1) {
        const romtest::GameData &g = gameRom();
        if (count == 256)
            return g.bigPalette;
        return { g.palettes[0].begin(), g.palettes[0].begin() + static_cast<std::ptrdiff_t>(count) };
    }
    romtest::GameDataMaker random(static_cast<std::uint32_t>(count));
    std::vector<std::uint16_t> picks;
    for (std::size_t k = 0; k < count; ++k)
        picks.push_back(static_cast<std::uint16_t>(random.next() & 0x7FFF));
    return picks;
}

// Arguments: the data (0 random, 1 game-like), words, window, tolerance.
void AnyOrder(benchmark::State &state)
{
    const rom::Bytes &data = romOf(state.range(0));
    const std::vector<std::uint16_t> picks = picksFor(state.range(0), static_cast<std::size_t>(state.range(1)));
    rom::SearchOptions options;
    options.anyOrder = true;
    options.window = static_cast<std::size_t>(state.range(2));
    options.tolerance = static_cast<int>(state.range(3));
    options.minimumMatched = picks.size() > 4 ? 4 : 0;
    std::size_t total = 0;
    for (auto _ : state) {
        rom::SearchResult result = rom::searchPalette(data, picks, options);
        total = result.total;
        benchmark::DoNotOptimize(result);
    }
    state.counters["hits"] = static_cast<double>(total);
}
BENCHMARK(AnyOrder)
    ->ArgNames({ "game", "words", "window", "tolerance" })
    ->ArgsProduct({ { 0, 1 }, { 4, 16, 256 }, { 16, 256 }, { 0, 2 } })
    ->Unit(benchmark::kMillisecond);

// Arguments: the data (0 random, 1 game-like).
void InOrder(benchmark::State &state)
{
    const rom::Bytes &data = romOf(state.range(0));
    const std::vector<std::uint16_t> picks = picksFor(state.range(0), 4);
    std::size_t total = 0;
    for (auto _ : state) {
        rom::SearchResult result = rom::searchPalette(data, picks, {});
        total = result.total;
        benchmark::DoNotOptimize(result);
    }
    state.counters["hits"] = static_cast<double>(total);
}
BENCHMARK(InOrder)->ArgName("game")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    const int status = runBenchmarks(argc, argv, [](const TimeCollector &times) {
        RatioGoals goals(times);
        goals.ratio("256 words, window 256, tolerance 2 / reading the file",
            "AnyOrder/game:0/words:256/window:256/tolerance:2", "ReadFileIntoMemory", 100);
        goals.ratio("4 words with $0000, any order / in order (game-like data)",
            "AnyOrder/game:1/words:4/window:16/tolerance:0", "InOrder/game:1", 2);
        goals.ratio("4 words in order / memmem (random data)", "InOrder/game:0", "Memmem/game:0", 3);
        return goals.report();
    });
    std::filesystem::remove(romFile());
    return status;
}
