// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// Bounded runs of the gfx fuzz target's checks on random inputs; the libFuzzer target in
// tests/fuzz goes further without a bound.
#include "../fuzz/GfxChecks.h"

#include <gtest/gtest.h>
#include <random>

namespace {

std::vector<std::uint8_t> randomBytes(std::mt19937 &random)
{
    std::vector<std::uint8_t> bytes(random() % 600);
    for (std::uint8_t &b : bytes)
        b = static_cast<std::uint8_t>(random() % 4 == 0 ? 0 : random());
    return bytes;
}

TEST(GfxFuzz, TilesAndRecolouringHoldForRandomBytes)
{
    std::mt19937 random(20270105);
    for (int i = 0; i < 1500; ++i) {
        const std::vector<std::uint8_t> input = randomBytes(random);
        ASSERT_TRUE(gfxtest::tilesHold(input)) << "input " << i;
        ASSERT_TRUE(gfxtest::recolourHolds(input)) << "input " << i;
    }
}

} // namespace
