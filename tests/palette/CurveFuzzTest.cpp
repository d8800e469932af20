// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
//
// A bounded mutation run over the curve file reader, from the seeds in tests/data/curves: random
// damage must never break the promises CurveFileCheck.h states. The libFuzzer target in
// tests/fuzz goes further without a bound.
#include "../fuzz/CurveFileCheck.h"
#include "../fuzz/TextMutations.h"

#include <gtest/gtest.h>

namespace {

// Characters that matter to the reader: digits, separators, signs, comments and line ends.
constexpr std::string_view Interesting = "0123456789 ,\t\r\n#-+.x\x80\xFF";

} // namespace

TEST(CurveFuzz, DamagedCurveFilesAreReadOrRefusedAsPromised)
{
    const std::vector<std::string> texts = textSeeds(QUILLO_TEST_DATA "/curves");
    ASSERT_GE(texts.size(), 3u);
    std::mt19937 random(20261225);
    int read = 0;
    for (int i = 0; i < 5000; ++i) {
        const std::string text = mutateText(texts[static_cast<std::size_t>(i) % texts.size()], random, Interesting);
        const std::string fault = curve_checks::curveFileFault(text);
        ASSERT_EQ(fault, "") << text;
        read += palette::parseCurve(text, "t").curve ? 1 : 0;
    }
    // Some damage leaves a readable curve: the run reached the curves, not only the refusals.
    EXPECT_GT(read, 100);
}
