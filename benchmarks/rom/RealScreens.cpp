// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// scan_measure --real FOLDER: the scan measured on real emulator screenshots of ROMs whose
// palettes stand at known offsets (scripts/make-real-screens.sh makes them: NAME.sfc, NAME.json
// and shots/NAME.CONFIG.COPY.png or .jpg). Of the palettes a screenshot shows (a block of 16
// words, or of 4 for 2-bit graphics, with at least 4 distinct colours other than $0000 on the
// screen, or all of them where it has fewer, and at least half of them), the share that a hit
// starts at (its first word, or a group's hit at a palette's step of it from inside the group);
// and the share of screenshots whose first hit starts at a palette they show. Per emulator
// configuration and per kind of copy. SCAN_MEASURE_ONLY=CONFIG, COPY or CONFIG.COPY measures
// those alone; SCAN_MEASURE_DEBUG=1 lists each palette missed with the hits near it;
// SCAN_MEASURE_CURVES=1 the curve and tolerance each picture was read with.
#include "RealScreens.h"

#include "rom/PaletteScan.h"
#include "rom/ScreenTruth.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using screentest::shownBlocks;
using screentest::startsAt;
using screentest::TrueBlock;

struct Figures {
    std::size_t blocks = 0;
    std::size_t starts = 0;
    std::size_t startsFirst50 = 0;
    std::size_t screens = 0;
    std::size_t firstTrue = 0;
    void add(const Figures &o)
    {
        blocks += o.blocks;
        starts += o.starts;
        startsFirst50 += o.startsFirst50;
        screens += o.screens;
        firstTrue += o.firstTrue;
    }
};

double percent(std::size_t part, std::size_t whole)
{
    return whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
}

Figures measureShot(const std::vector<std::uint8_t> &rom, const std::vector<TrueBlock> &blocks, const QImage &image,
    const std::string &name)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const palette::PixelView view { reinterpret_cast<const std::uint32_t *>(argb.constBits()),
        static_cast<std::size_t>(argb.width()), static_cast<std::size_t>(argb.height()),
        static_cast<std::size_t>(argb.bytesPerLine() / 4) };
    const rom::PictureScan scan = rom::scanPicture(rom, view, {});
    const auto &hits = scan.result.hits;
    if (std::getenv("SCAN_MEASURE_CURVES"))
        std::fprintf(stderr, "%s curve %d exact %zu of %zu tolerance %d\n", name.c_str(),
            static_cast<int>(scan.guess.curve), scan.guess.exact, scan.guess.colors, scan.tolerance);
    Figures f;
    f.screens = 1;
    const bool debug = std::getenv("SCAN_MEASURE_DEBUG") != nullptr;
    for (const TrueBlock &b : blocks) {
        ++f.blocks;
        bool found = false;
        for (std::size_t k = 0; k < hits.size() && !found; ++k) {
            if (startsAt(hits[k], b)) {
                ++f.starts;
                f.startsFirst50 += k < 50;
                found = true;
            }
        }
        if (!found && debug) {
            std::string mask;
            for (std::size_t k = 0; k < b.words.size(); ++k)
                mask += b.words[k] == 0 ? '0' : b.shown[k] ? 'S' : '.';
            std::fprintf(stderr, "%s: missed %zx (group %zx) %s:", name.c_str(), b.offset, b.group, mask.c_str());
            for (std::size_t k = 0; k < hits.size(); ++k)
                if (hits[k].offset + 2 * hits[k].window + 64 > b.offset && hits[k].offset < b.offset + 96)
                    std::fprintf(stderr, " [%zu] %zx w%zu p%zu %zu/%zu", k, hits[k].offset, hits[k].window,
                        hits[k].palette, hits[k].matched, hits[k].distinct);
            std::fprintf(stderr, "\n");
        }
    }
    if (!hits.empty()) {
        const rom::ScanHit &top = hits.front();
        f.firstTrue = std::any_of(blocks.begin(), blocks.end(),
            [&](const TrueBlock &b) { return b.offset == top.offset && (b.palette == 4 || top.palette == 16); });
        if (!f.firstTrue && debug)
            std::fprintf(stderr, "%s: first hit %zx w%zu p%zu %zu/%zu (curve %d, tolerance %d)\n", name.c_str(),
                top.offset, top.window, top.palette, top.matched, top.distinct, static_cast<int>(scan.guess.curve),
                scan.tolerance);
    }
    return f;
}

void printRow(const std::string &name, const Figures &f)
{
    std::printf("%-40s %7zu %11.1f%% %11.1f%% %8zu %11.1f%%\n", name.c_str(), f.blocks,
        percent(f.startsFirst50, f.blocks), percent(f.starts, f.blocks), f.screens, percent(f.firstTrue, f.screens));
}

} // namespace

int measureRealScreens(const QString &folder)
{
    const QDir dir(folder);
    const QStringList truths = dir.entryList({ QStringLiteral("*.json") }, QDir::Files, QDir::Name);
    if (truths.isEmpty()) {
        std::fprintf(stderr, "scan_measure: no NAME.json in %s\n", qPrintable(folder));
        return 2;
    }
    const char *only = std::getenv("SCAN_MEASURE_ONLY");
    std::map<std::string, Figures> perConfig;
    std::map<std::string, Figures> perCopy;
    std::map<std::string, Figures> perBoth;
    for (const QString &t : truths) {
        const QString name = t.chopped(5);
        QFile truthFile(dir.filePath(t));
        QFile romFile(dir.filePath(name + QStringLiteral(".sfc")));
        if (!truthFile.open(QIODevice::ReadOnly) || !romFile.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "scan_measure: cannot read %s or its ROM\n", qPrintable(t));
            return 2;
        }
        const std::vector<TrueBlock> blocks = shownBlocks(QJsonDocument::fromJson(truthFile.readAll()).object());
        const QByteArray romBytes = romFile.readAll();
        const std::vector<std::uint8_t> rom(romBytes.begin(), romBytes.end());
        const QDir shots(dir.filePath(QStringLiteral("shots")));
        for (const QString &shot : shots.entryList({ name + QStringLiteral(".*") }, QDir::Files, QDir::Name)) {
            // NAME.CONFIG.COPY.EXT
            const QStringList parts = shot.split(QLatin1Char('.'));
            if (parts.size() != 4)
                continue;
            const std::string config = parts[1].toStdString();
            const std::string copy = parts[2].toStdString();
            if (only && config + "." + copy != only && config != only && copy != only)
                continue;
            const QImage image(shots.filePath(shot));
            if (image.isNull()) {
                std::fprintf(stderr, "scan_measure: cannot read %s\n", qPrintable(shot));
                return 2;
            }
            const Figures f = measureShot(rom, blocks, image, shot.toStdString());
            perConfig[config].add(f);
            perCopy[copy].add(f);
            perBoth[config + " " + copy].add(f);
        }
    }
    std::printf("%-40s %7s %12s %12s %8s %12s\n", "screenshots", "blocks", "start (50)", "start (all)", "screens",
        "first true");
    for (const auto &[name, f] : perBoth)
        printRow(name, f);
    std::printf("\n");
    Figures all;
    for (const auto &[name, f] : perConfig) {
        printRow(name, f);
        all.add(f);
    }
    std::printf("\n");
    bool met = true;
    for (const auto &[name, f] : perCopy) {
        printRow(name, f);
        const bool lossy = name.find("jpeg") != std::string::npos;
        const double starts = lossy ? 70.0 : 90.0;
        const double first = lossy ? 70.0 : 85.0;
        met = met && percent(f.startsFirst50, f.blocks) >= starts && percent(f.firstTrue, f.screens) >= first;
    }
    std::printf("\n");
    printRow("all", all);
    return met ? 0 : 1;
}
