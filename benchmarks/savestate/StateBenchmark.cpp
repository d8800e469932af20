// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// Save states beside the floors they stand on: reading the colour memory out of a mednafen
// state, compressed and plain, against reading its file (and, for the compressed one, against
// reading and inflating it alone); finding each palette of a full colour memory (256 distinct
// words, half of its blocks laid in the ROM, some of those changed) in an 8 MiB ROM against
// opening the ROM.
#include "TimeCollector.h"
#include "files/FileAccess.h"
#include "rom/RomFile.h"
#include "savestate/Inflate.h"
#include "savestate/StateFile.h"
#include "savestate/StatePalettes.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

constexpr std::size_t RomSize = 8 * 1024 * 1024;
const std::string Faust = std::string(QUILLO_STATE_DATA) + "/mednafen-faust.mc0";
const std::string FaustPlain = std::string(QUILLO_STATE_DATA) + "/mednafen-faust-plain.mc0";

// 256 distinct words, colour 0 of each block $0000.
const savestate::ColorMemory &memory()
{
    // Built on the first call and kept, so the ROM builder and the palette search work from the
    // same words.
    static const savestate::ColorMemory words = [] {
        savestate::ColorMemory w {};
        // The index is multiplied and bits 9 to 23 of the product are kept, so each word fits in
        // 15 bits. For i = 1 the product is 0x9E3779B1, which gives 0x1BBC.
        for (std::size_t i = 0; i < w.size(); ++i)
            w[i] = i % 16 == 0 ? 0 : static_cast<std::uint16_t>((i * 2654435761u >> 9) & 0x7FFF);
        return w;
    }();
    return words;
}

// Pseudo-random bytes, the even blocks of the colour memory laid in at scattered places (every
// fourth of them with two words changed), and a LoROM header.
const rom::Bytes &romBytes()
{
    static const rom::Bytes bytes = [] {
        rom::Bytes b(RomSize);
        // The fixed seed gives the same ROM in every run, so times stay comparable.
        std::mt19937 random(9);
        for (std::uint8_t &v : b)
            v = static_cast<std::uint8_t>(random());
        for (std::size_t block = 0; block < 16; block += 2) {
            // Block 0 lands at 0x10000, clear of the header below it, block 2 at 0xF0002, and
            // block 14 at 6488078. The last one ends 32 bytes later, which RomSize must leave room
            // for.
            const std::size_t at = 0x10000 + block * 0x70001;
            for (std::size_t i = 0; i < 16; ++i) {
                std::uint16_t w = memory()[16 * block + i];
                // Applies to blocks 0 and 8 only, so 14 of their 16 words still match the colour
                // memory. The mask leaves bit 15 alone, and the words stay within 15 bits.
                if (block % 8 == 0 && (i == 3 || i == 9))
                    w ^= 0x1111;
                // Low byte first: 0x1BBC is stored as BC 1B.
                b[at + 2 * i] = static_cast<std::uint8_t>(w);
                b[at + 2 * i + 1] = static_cast<std::uint8_t>(w >> 8);
            }
        }
        const char title[] = "BENCHMARK ROM        ";
        // Copies the 21 characters without the terminating zero, which would fall on 0x7FD5.
        std::memcpy(b.data() + 0x7FC0, title, 21);
        b[0x7FD5] = 0x30;
        // The size byte is a power of two in KiB: 1 KiB << 13 is 8 MiB, so it must change along
        // with RomSize.
        b[0x7FD7] = 0x0D;
        // These two bytes form the little-endian word $8000.
        b[0x7FFC] = 0x00;
        b[0x7FFD] = 0x80;
        return b;
    }();
    return bytes;
}

const std::string &romFile()
{
    // The file is written once, on the first call. The stream closes when the lambda returns, so
    // the path is handed out only after the data is flushed.
    static const std::string path = [] {
        const std::string name = (std::filesystem::temp_directory_path()
            / ("quillo-state-bench-" + std::to_string(std::random_device {}())))
                                     .string();
        std::ofstream out(name, std::ios::binary);
        out.write(reinterpret_cast<const char *>(romBytes().data()), static_cast<std::streamsize>(romBytes().size()));
        return name;
    }();
    return path;
}

std::vector<std::uint8_t> readBytes(const std::string &path)
{
    std::vector<std::uint8_t> bytes;
    files::BufferSink sink(bytes);
    files::FileStamp stamp;
    // A true result means the read failed. The program stops there, since a floor timed on a
    // failed read would spoil the ratios.
    if (files::platformFiles().read(files::pathFromUtf8(path), savestate::MaxStateBytes, sink, stamp))
        std::abort();
    return bytes;
}

void ReadStateFile(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readBytes(Faust).data());
}
BENCHMARK(ReadStateFile)->Unit(benchmark::kMillisecond);

void ReadAndInflateStateFile(benchmark::State &state)
{
    // The file is read again in each pass, so this floor covers the same disk access as the full
    // colour memory read.
    for (auto _ : state) {
        const std::vector<std::uint8_t> bytes = readBytes(Faust);
        benchmark::DoNotOptimize(
            savestate::inflateStream(bytes, savestate::Wrapper::Gzip, savestate::MaxStateBytes).bytes.data());
    }
}
BENCHMARK(ReadAndInflateStateFile)->Unit(benchmark::kMillisecond);

void ReadColorMemoryOfState(benchmark::State &state)
{
    for (auto _ : state) {
        const savestate::ColorMemoryRead read = savestate::readColorMemoryFile(files::pathFromUtf8(Faust), {});
        // The error makes runBenchmarks return 1 before any goal is judged. The break keeps the
        // pass from touching words that were not read.
        if (!read) {
            state.SkipWithError(read.message.c_str());
            break;
        }
        benchmark::DoNotOptimize(read.words->data());
    }
}
BENCHMARK(ReadColorMemoryOfState)->Unit(benchmark::kMillisecond);

void ReadPlainStateFile(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readBytes(FaustPlain).data());
}
BENCHMARK(ReadPlainStateFile)->Unit(benchmark::kMillisecond);

void ReadColorMemoryOfPlainState(benchmark::State &state)
{
    for (auto _ : state) {
        const savestate::ColorMemoryRead read = savestate::readColorMemoryFile(files::pathFromUtf8(FaustPlain), {});
        if (!read) {
            state.SkipWithError(read.message.c_str());
            break;
        }
        benchmark::DoNotOptimize(read.words->data());
    }
}
BENCHMARK(ReadColorMemoryOfPlainState)->Unit(benchmark::kMillisecond);

void OpenRom(benchmark::State &state)
{
    // Fetched before the loop, so that writing the 8 MiB file is not timed.
    const std::string &path = romFile();
    for (auto _ : state) {
        rom::RomParse parsed = rom::readRomFile(files::pathFromUtf8(path));
        if (!parsed.rom) {
            state.SkipWithError("the ROM did not open");
            break;
        }
        benchmark::DoNotOptimize(parsed.rom->computedChecksum());
    }
}
BENCHMARK(OpenRom)->Unit(benchmark::kMillisecond);

void FindPalettesOfFullColorMemory(benchmark::State &state)
{
    // Builds the ROM, and with it the colour memory, before timing starts.
    const rom::Bytes &rom = romBytes();
    for (auto _ : state) {
        const savestate::StatePaletteResult result = savestate::findStatePalettes(rom, memory(), {});
        // Blocks 0, 2, up to 14 make eight, including the two with changed words, so the default
        // options must tolerate those changes. An extra hit fails the run too.
        if (result.hits.size() != 8) {
            state.SkipWithError("not every laid-in palette was found");
            break;
        }
        benchmark::DoNotOptimize(result.hits.data());
    }
}
BENCHMARK(FindPalettesOfFullColorMemory)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    const int status = runBenchmarks(argc, argv, [](const TimeCollector &times) {
        RatioGoals goals(times);
        // Names must equal those of the registered functions. If one has no time, report() prints
        // nothing and returns 0, as in a filtered run.
        goals.ratio(
            "plain state's colour memory / reading its file", "ReadColorMemoryOfPlainState", "ReadPlainStateFile", 3);
        goals.ratio("gzip state's colour memory / reading and inflating its file", "ReadColorMemoryOfState",
            "ReadAndInflateStateFile", 3);
        // Without a limit this ratio is printed but cannot fail the run.
        goals.ratio("gzip state's colour memory / reading its file", "ReadColorMemoryOfState", "ReadStateFile");
        // If opening takes 10 ms, the search may take up to 50 ms.
        goals.ratio("palettes of a full colour memory in 8 MiB / opening the ROM", "FindPalettesOfFullColorMemory",
            "OpenRom", 5);
        return goals.report();
    });
    // Must follow the run, because OpenRom reads this file in every pass. If nothing asked for the
    // path before, this call writes the file and then removes it.
    std::filesystem::remove(romFile());
    return status;
}
