// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
//
// A bounded mutation run over the curve file reader, from the seeds in tests/data/curves: random
// damage must never break the promises CurveFileCheck.h states. The libFuzzer target in
// tests/fuzz goes further without a bound.
#include "../fuzz/CurveFileCheck.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>

namespace {

std::vector<std::string> seeds()
{
    std::vector<std::string> texts;
    for (const auto &entry : std::filesystem::directory_iterator(QUILLO_TEST_DATA "/curves")) {
        if (entry.path().extension() != ".txt")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return texts;
}

std::string mutate(std::string text, std::mt19937 &random)
{
    // Characters that matter to the reader: digits, separators, signs, comments and line ends.
    static constexpr char interesting[] = "0123456789 ,\t\r\n#-+.x\x80\xFF";
    const int steps = 1 + static_cast<int>(random() % 4);
    for (int s = 0; s < steps; ++s) {
        const std::size_t at = text.empty() ? 0 : random() % (text.size() + 1);
        switch (random() % 4) {
        case 0:
            text.insert(at, 1, interesting[random() % (sizeof interesting - 1)]);
            break;
        case 1:
            if (at < text.size())
                text[at] = interesting[random() % (sizeof interesting - 1)];
            break;
        case 2:
            if (at < text.size())
                text.erase(at, 1 + random() % 3);
            break;
        default:
            text.insert(at, text.substr(random() % (text.size() + 1), random() % 8));
            break;
        }
    }
    return text;
}

} // namespace

TEST(CurveFuzz, DamagedCurveFilesAreReadOrRefusedAsPromised)
{
    const std::vector<std::string> texts = seeds();
    ASSERT_GE(texts.size(), 3u);
    std::mt19937 random(20261225);
    int read = 0;
    for (int i = 0; i < 5000; ++i) {
        const std::string text = mutate(texts[static_cast<std::size_t>(i) % texts.size()], random);
        const std::string fault = curve_checks::curveFileFault(text);
        ASSERT_EQ(fault, "") << text;
        read += palette::parseCurve(text, "t").curve ? 1 : 0;
    }
    // Some damage leaves a readable curve: the run reached the curves, not only the refusals.
    EXPECT_GT(read, 100);
}
