// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
//
// A bounded mutation run over the pasted-text reader and the row file reader, from the seeds in
// tests/data/palette-text: random damage must never break the promises PaletteTextChecks.h states.
// The libFuzzer target in tests/fuzz goes further without a bound.
#include "../fuzz/PaletteTextChecks.h"
#include "../fuzz/TextMutations.h"

#include <gtest/gtest.h>

namespace {

// Characters that matter to the readers: digits, letters either side of F, separators, prefixes,
// line ends and bytes outside ASCII.
constexpr std::string_view Interesting = "0789AaFfGgXx$,;. \t\r\n\x80\xFF";

} // namespace

TEST(PaletteFuzz, DamagedTextIsReadOrRefusedAsPromised)
{
    const std::vector<std::string> texts = textSeeds(QUILLO_TEST_DATA "/palette-text");
    ASSERT_GE(texts.size(), 5u);
    std::mt19937 random(20261222);
    int pasted = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::string text = mutateText(texts[static_cast<std::size_t>(i) % texts.size()], random, Interesting);
        const palette::PasteOptions options { static_cast<std::size_t>(random() % 17), random() % 2 == 0 };
        ASSERT_TRUE(palette_checks::pasteKeepsItsPromises(text, options)) << text;
        ASSERT_TRUE(palette_checks::rowFileKeepsItsPromises(text)) << text;
        if (std::holds_alternative<std::vector<palette::SnesWord>>(palette::parsePastedWords(text, options)))
            ++pasted;
    }
    // Some damage leaves readable text: the run reached the words, not only the refusals.
    EXPECT_GT(pasted, 500);
}
