// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The ROM engine beside the floors it stands on, over an 8 MiB ROM: an any-order search of four
// words with a tolerance of one level, at both alignments, against one memmem of a single
// 2-byte word (absent, so that memmem reads the whole buffer); opening the ROM (read, score
// the header places, checksum) and the hash of its bytes that notices a change on disk, against
// reading the file into memory; the scan for every
// palette of a picture of 256 distinct words against opening the ROM; and finding the screen
// curve of a 512 x 448 picture (counting its colours, trying each curve) against one plain pass
// over its pixels, with the time it takes; and the picture of every colour (4096 x 4096, each of
// the 16.7 million colours once) scanned on the 8 MiB ROM and its curve found, with the time and
// the peak of memory each takes.
#include "RomFloors.h"
#include "TimeCollector.h"
#include "files/FileIdentity.h"
#include "palette/PictureColors.h"
#include "rom/PaletteScan.h"
#include "rom/PaletteSearch.h"
#include "rom/RomFile.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

constexpr std::size_t RomSize = 8 * 1024 * 1024;
const std::uint8_t Needle[2] = { 0x5A, 0xA5 };

// Bytes that look like a ROM's: pseudo-random, with the needle taken out, and a LoROM header.
const rom::Bytes &romBytes()
{
    static const rom::Bytes bytes = [] {
        rom::Bytes b = romfloors::randomBytes(RomSize);
        for (std::size_t i = 0; i + 1 < b.size(); ++i) {
            if (b[i] == Needle[0] && b[i + 1] == Needle[1])
                b[i + 1] = 0;
        }
        const char title[] = "BENCHMARK ROM        ";
        std::memcpy(b.data() + 0x7FC0, title, 21);
        b[0x7FD5] = 0x30;
        b[0x7FD7] = 0x0D;
        b[0x7FFC] = 0x00;
        b[0x7FFD] = 0x80;
        return b;
    }();
    return bytes;
}

// The ROM as a file in the temporary folder, in the page cache after the first read.
const std::string &romFile()
{
    static const std::string path = romfloors::temporaryFileOf(romBytes());
    return path;
}

void AnyOrderSearchFourWordsToleranceOne(benchmark::State &state)
{
    const rom::Bytes &data = romBytes();
    rom::SearchOptions options;
    options.anyOrder = true;
    options.window = 16;
    options.tolerance = 1;
    const std::vector<std::uint16_t> picks { 0x7FFF, 0x1084, 0x2D6B, 0x03E0 };
    for (auto _ : state) {
        rom::SearchResult result = rom::searchPalette(data, picks, options);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(AnyOrderSearchFourWordsToleranceOne)->Unit(benchmark::kMillisecond);

void MemmemOfOneWord(benchmark::State &state)
{
    const rom::Bytes &data = romBytes();
    for (auto _ : state) {
        const void *found = ::memmem(data.data(), data.size(), Needle, sizeof Needle);
        benchmark::DoNotOptimize(found);
        if (found)
            state.SkipWithError("the needle is in the buffer: memmem stopped early");
    }
}
BENCHMARK(MemmemOfOneWord)->Unit(benchmark::kMillisecond);

void OpenRom(benchmark::State &state)
{
    const std::string &path = romFile();
    for (auto _ : state) {
        rom::RomParse parsed = rom::readRomFile(path);
        if (!parsed.rom || parsed.rom->header.mapping != rom::Mapping::LoRom) {
            state.SkipWithError("the ROM did not open as LoROM");
            break;
        }
        // Computed whether or not the stored pair is consistent, as the ROM's info shows both.
        const std::uint16_t sum = parsed.rom->computedChecksum();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(OpenRom)->Unit(benchmark::kMillisecond);

void ReadFileIntoMemory(benchmark::State &state)
{
    const std::string &path = romFile();
    for (auto _ : state) {
        rom::Bytes bytes = romfloors::readWhole(path, RomSize);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(ReadFileIntoMemory)->Unit(benchmark::kMillisecond);

// What the workbench keeps of an opened ROM to tell a change on disk: a hash of the whole file.
void HashOfTheFile(benchmark::State &state)
{
    const rom::Bytes &bytes = romBytes();
    for (auto _ : state) {
        const std::uint64_t hash = files::FileIdentity::hashOf(bytes);
        benchmark::DoNotOptimize(hash);
    }
}
BENCHMARK(HashOfTheFile)->Unit(benchmark::kMillisecond);

// 256 distinct words of 16 palettes, 16 of them written into the ROM among its random bytes.
const std::vector<palette::WordCount> &pictureWords()
{
    static const std::vector<palette::WordCount> words = [] {
        std::vector<palette::WordCount> w;
        for (std::uint32_t k = 0; k < 256; ++k)
            w.push_back({ static_cast<std::uint16_t>((k * 2654435761u >> 17) & 0x7FFF), 100 + k });
        return w;
    }();
    return words;
}

void ScanAgainst256Words(benchmark::State &state)
{
    rom::Bytes data = romBytes();
    const std::vector<palette::WordCount> &words = pictureWords();
    for (std::size_t p = 0; p < 16; ++p) {
        for (std::size_t k = 0; k < 16; ++k) {
            const std::uint16_t w = words[16 * p + k].word;
            const std::size_t at = 0x100000 + 0x40000 * p + 2 * k;
            data[at] = static_cast<std::uint8_t>(w & 0xFF);
            data[at + 1] = static_cast<std::uint8_t>(w >> 8);
        }
    }
    for (auto _ : state) {
        rom::ScanResult result = rom::scanPalettes(data, words, {});
        benchmark::DoNotOptimize(result);
        if (result.total < 16)
            state.SkipWithError("the scan missed palettes written into the ROM");
    }
}
BENCHMARK(ScanAgainst256Words)->Unit(benchmark::kMillisecond);

// A 512 x 448 screenshot through the gamma ramp: blocks of 256 colours, a few off every curve.
const std::vector<std::uint32_t> &screenshot()
{
    static const std::vector<std::uint32_t> pixels = [] {
        const palette::ScreenCurve &gamma = palette::builtInCurve(palette::BuiltInCurve::Gamma);
        std::vector<std::uint32_t> p(512 * 448);
        for (std::size_t y = 0; y < 448; ++y) {
            for (std::size_t x = 0; x < 512; ++x) {
                const std::size_t k = (y / 28) * 16 + x / 32;
                const ColorValue c = gamma.colorOf(static_cast<std::uint16_t>((k * 2654435761u >> 17) & 0x7FFF));
                std::uint32_t argb = 0xFF000000u | static_cast<std::uint32_t>((c & 0xFF) << 16) | (c & 0xFF00)
                    | static_cast<std::uint32_t>((c >> 16) & 0xFF);
                if ((x * 7 + y * 13) % 101 == 0)
                    argb ^= 0x010101; // a filtered pixel
                p[y * 512 + x] = argb;
            }
        }
        return p;
    }();
    return pixels;
}

void DetectCurve512x448(benchmark::State &state)
{
    const std::vector<std::uint32_t> &pixels = screenshot();
    const palette::PixelView view { pixels.data(), 512, 448, 512 };
    for (auto _ : state) {
        const std::vector<palette::ColorCount> counts = palette::countColors(view);
        const palette::CurveGuess guess = palette::guessCurve(palette::colorsOf(counts));
        benchmark::DoNotOptimize(guess);
        if (guess.curve != palette::BuiltInCurve::Gamma)
            state.SkipWithError("the gamma ramp was not found");
    }
}
BENCHMARK(DetectCurve512x448)->Unit(benchmark::kMillisecond);

void SumPixels512x448(benchmark::State &state)
{
    const std::vector<std::uint32_t> &pixels = screenshot();
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (const std::uint32_t p : pixels)
            sum += p & 0xFFFFFF;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(SumPixels512x448)->Unit(benchmark::kMillisecond);

// Every 24-bit colour once, scrambled (an invertible mixing of the 24 bits, so that no pixel is
// the mean of its neighbours and every colour counts): 4096 x 4096 pixels, 64 MiB.
const std::vector<std::uint32_t> &everyColour()
{
    static const std::vector<std::uint32_t> pixels = [] {
        std::vector<std::uint32_t> p(std::size_t { 1 } << 24);
        for (std::uint32_t k = 0; k < p.size(); ++k) {
            std::uint32_t x = k;
            x ^= x >> 12;
            x = (x * 0x9E3779u) & 0xFFFFFF;
            x ^= x >> 11;
            x = (x * 0x6B43A9u) & 0xFFFFFF;
            p[k] = 0xFF000000u | x;
        }
        return p;
    }();
    return pixels;
}

// The peak of this process's resident memory in KiB since the last reset (Linux), and its reset.
long peakKiB()
{
    long peak = 0;
    if (FILE *f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %ld", &peak) == 1)
                break;
        std::fclose(f);
    }
    return peak;
}
void resetPeak()
{
    if (FILE *f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}
long processPeakKiB = 0;

void ScanPictureOfEveryColour(benchmark::State &state)
{
    const rom::Bytes &data = romBytes();
    const std::vector<std::uint32_t> &pixels = everyColour();
    const palette::PixelView view { pixels.data(), 4096, 4096, 4096 };
    resetPeak();
    for (auto _ : state) {
        rom::PictureScan scan = rom::scanPicture(data, view, {});
        benchmark::DoNotOptimize(scan);
        if (scan.colors != pixels.size())
            state.SkipWithError("the colours were not all counted");
        state.counters["kept"] = static_cast<double>(scan.colors - scan.betweenColors);
        state.counters["hits"] = static_cast<double>(scan.result.total);
    }
    processPeakKiB = std::max(processPeakKiB, peakKiB());
    state.counters["peak MiB"] = static_cast<double>(peakKiB()) / 1024.0;
}
BENCHMARK(ScanPictureOfEveryColour)->Unit(benchmark::kMillisecond)->Iterations(3);

void CurveOfEveryColour(benchmark::State &state)
{
    const std::vector<std::uint32_t> &pixels = everyColour();
    const palette::PixelView view { pixels.data(), 4096, 4096, 4096 };
    resetPeak();
    for (auto _ : state) {
        const palette::PictureSurvey survey(view);
        const palette::CurveGuess guess = palette::guessCurve(survey);
        benchmark::DoNotOptimize(guess);
    }
    processPeakKiB = std::max(processPeakKiB, peakKiB());
    state.counters["peak MiB"] = static_cast<double>(peakKiB()) / 1024.0;
}
BENCHMARK(CurveOfEveryColour)->Unit(benchmark::kMillisecond)->Iterations(3);

void SumPixelsOfEveryColour(benchmark::State &state)
{
    const std::vector<std::uint32_t> &pixels = everyColour();
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (const std::uint32_t p : pixels)
            sum += p & 0xFFFFFF;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(SumPixelsOfEveryColour)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    TimeCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    std::filesystem::remove(romFile());
    if (collector.errors)
        return 1;
    const char *names[] = { "AnyOrderSearchFourWordsToleranceOne", "MemmemOfOneWord", "OpenRom", "ReadFileIntoMemory",
        "HashOfTheFile", "ScanAgainst256Words", "DetectCurve512x448", "SumPixels512x448", "ScanPictureOfEveryColour",
        "CurveOfEveryColour", "SumPixelsOfEveryColour" };
    for (const char *name : names) {
        if (!collector.has(name))
            return 0; // a filtered run: nothing to compare
    }
    const double search = collector.real["AnyOrderSearchFourWordsToleranceOne"] / collector.real["MemmemOfOneWord"];
    const double open = collector.real["OpenRom"] / collector.real["ReadFileIntoMemory"];
    const double hash = collector.real["HashOfTheFile"] / collector.real["ReadFileIntoMemory"];
    const double scan = collector.real["ScanAgainst256Words"] / collector.real["OpenRom"];
    const double detect = collector.real["DetectCurve512x448"] / collector.real["SumPixels512x448"];
    std::printf("\nany-order search of 4 words, tolerance 1 / memmem of one word: %.2f (goal <= 10)\n", search);
    std::printf("opening the ROM (read, score, checksum) / reading the file:     %.2f (goal <= 3)\n", open);
    std::printf("hash of the file's bytes / reading the file:                    %.2f\n", hash);
    std::printf("scan for the palettes of 256 words / opening the ROM:           %.2f (goal <= 5)\n", scan);
    std::printf("curve of a 512 x 448 picture / one pass over its pixels:        %.2f\n", detect);
    std::printf("curve of a 512 x 448 picture:                                   %.3f ms (goal < 5 ms)\n",
        collector.real["DetectCurve512x448"]);
    const double every = collector.real["ScanPictureOfEveryColour"] / collector.real["SumPixelsOfEveryColour"];
    std::printf("scan of the 4096 x 4096 picture of every colour, 8 MiB ROM:   %.0f ms (goal about 2000 ms)\n",
        collector.real["ScanPictureOfEveryColour"]);
    std::printf("its curve alone:                                              %.0f ms\n",
        collector.real["CurveOfEveryColour"]);
    std::printf("the scan / one pass over its pixels:                          %.1f\n", every);
    std::printf("peak of the process's memory (ROM, picture and scan):         %.0f MiB (goal <= 300 MB)\n",
        static_cast<double>(processPeakKiB) / 1024.0);
    const bool memory = processPeakKiB * 1024L <= 300000000L;
    return search <= 10.0 && open <= 3.0 && scan <= 5.0 && memory ? 0 : 1;
}
