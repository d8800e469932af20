// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// IPS and BPS patches judged by appliers written from the formats: each must turn the source
// into the target byte for byte.
#include "rom/Patch.h"
#include "PatchAppliers.h"
#include "RomMaker.h"

#include <gtest/gtest.h>
#include <zlib.h>

using namespace romtest;

namespace {

std::uint32_t zlibCrc(const Bytes &bytes)
{
    return static_cast<std::uint32_t>(::crc32(::crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size())));
}

struct Change {
    std::size_t offset;
    std::size_t length;
};

struct PatchCase {
    const char *name;
    std::size_t size;
    std::vector<Change> changes;
    std::size_t targetSize; // 0: the same as the source
};

void PrintTo(const PatchCase &c, std::ostream *os)
{
    *os << c.name;
}

Bytes changed(const Bytes &source, const PatchCase &c)
{
    Bytes target = source;
    if (c.targetSize)
        target.resize(c.targetSize, 0x5A);
    for (const Change &ch : c.changes) {
        for (std::size_t i = 0; i < ch.length; ++i)
            target[ch.offset + i] = static_cast<std::uint8_t>(~target[ch.offset + i]);
    }
    return target;
}

class PatchRoundTrip : public testing::TestWithParam<PatchCase> { };

TEST_P(PatchRoundTrip, AnIndependentApplierTurnsTheSourceIntoTheTarget)
{
    const PatchCase &c = GetParam();
    const Bytes source = filler(c.size, 3);
    const Bytes target = changed(source, c);

    const rom::PatchResult ips = rom::makeIps(source, target);
    ASSERT_TRUE(ips.patch) << ips.message;
    const std::optional<Bytes> fromIps = applyIps(source, *ips.patch);
    ASSERT_TRUE(fromIps) << "the IPS applier refused the patch";
    EXPECT_TRUE(*fromIps == target) << "IPS";

    const Bytes bps = rom::makeBps(source, target);
    const std::optional<Bytes> fromBps = applyBps(source, bps);
    ASSERT_TRUE(fromBps) << "the BPS applier refused the patch";
    EXPECT_TRUE(*fromBps == target) << "BPS";

    // The three CRC32s, as zlib computes them.
    const std::size_t end = bps.size() - 12;
    const auto le32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(
            bps[at] | bps[at + 1] << 8 | bps[at + 2] << 16 | std::uint32_t { bps[at + 3] } << 24);
    };
    EXPECT_EQ(le32(end), zlibCrc(source));
    EXPECT_EQ(le32(end + 4), zlibCrc(target));
    EXPECT_EQ(le32(end + 8), zlibCrc(Bytes(bps.begin(), bps.end() - 4)));
}

INSTANTIATE_TEST_SUITE_P(Changes, PatchRoundTrip,
    testing::Values(PatchCase { "nothing", 0x8000, {}, 0 },
        PatchCase { "two colour words", 0x80000, { { 0x12340, 2 }, { 0x12346, 2 }, { 0x7FDC, 4 } }, 0 },
        PatchCase { "first and last bytes", 0x8000, { { 0, 1 }, { 0x7FFF, 1 } }, 0 },
        PatchCase { "a record at EOF's offset", 0x500000, { { 0x454F46, 2 } }, 0 },
        PatchCase { "a change through EOF's offset", 0x500000, { { 0x454F40, 0x20 } }, 0 },
        PatchCase { "a long record split at EOF's offset", 0x500000, { { 0x454F46 - 0xFFFF, 0x10010 } }, 0 },
        PatchCase { "more than one record's worth", 0x40000, { { 0x100, 0x25000 } }, 0 },
        PatchCase { "up to the last byte IPS reaches", 0x1000000, { { 0xFFFFFE, 2 } }, 0 },
        PatchCase { "a longer target", 0x8000, { { 0x10, 1 } }, 0x8400 },
        PatchCase { "a shorter target", 0x8400, { { 0x10, 1 } }, 0x8000 }),
    [](const testing::TestParamInfo<PatchCase> &param) { return "case" + std::to_string(param.index); });

TEST(IpsPatch, RefusesChangesAt16MiBAndBeyond)
{
    const Bytes source(0x1000000 + 512, 0);
    Bytes target = source;
    target[0x1000000] = 1;
    const rom::PatchResult ips = rom::makeIps(source, target);
    EXPECT_FALSE(ips.patch);
    EXPECT_NE(ips.message.find("16 MiB"), std::string::npos) << ips.message;
    // BPS has no such limit.
    EXPECT_EQ(applyBps(source, rom::makeBps(source, target)), target);
}

TEST(IpsPatch, NoRecordStartsAtTheOffsetThatReadsAsEof)
{
    const Bytes source = filler(0x460000, 9);
    Bytes target = source;
    target[0x454F46] ^= 0xFF;
    const Bytes patch = *rom::makeIps(source, target).patch;
    // PATCH, one record from 0x454F45 of two bytes, EOF.
    ASSERT_EQ(patch.size(), 5u + 5 + 2 + 3);
    EXPECT_EQ(Bytes(patch.begin() + 5, patch.begin() + 10), (Bytes { 0x45, 0x4F, 0x45, 0x00, 0x02 }));
}

TEST(Crc32, AgreesWithZlib)
{
    for (const Bytes &bytes :
        { Bytes {}, Bytes { 'a' }, Bytes { '1', '2', '3', '4', '5', '6', '7', '8', '9' }, filler(100000, 5) }) {
        EXPECT_EQ(rom::crc32(bytes), zlibCrc(bytes));
        EXPECT_EQ(rom::crc32(bytes), referenceCrc32(bytes.data(), bytes.size()));
    }
    EXPECT_EQ(rom::crc32(Bytes { '1', '2', '3', '4', '5', '6', '7', '8', '9' }), 0xCBF43926u);
    const Bytes whole = filler(5000, 2);
    const std::span<const std::uint8_t> all(whole);
    EXPECT_EQ(rom::crc32(all.subspan(1234), rom::crc32(all.first(1234))), rom::crc32(whole));
}

} // namespace

TEST(PatchChanges, CountsTheRunsOfChangedBytesAndTheBytesInThem)
{
    struct Case {
        Bytes source;
        Bytes target;
        rom::ChangeCount expected;
    };
    for (const Case &c : {
             Case { { 1, 2, 3 }, { 1, 2, 3 }, { 0, 0 } },
             Case { { 1, 2, 3, 4, 5 }, { 9, 2, 9, 9, 5 }, { 2, 3 } },
             // A longer target adds a run at the end; a shorter one's missing bytes are changes too.
             Case { { 1, 2 }, { 1, 2, 3, 4 }, { 1, 2 } },
             Case { { 1, 2, 3 }, { 1 }, { 1, 2 } },
             Case { {}, {}, { 0, 0 } },
         }) {
        EXPECT_EQ(rom::countChanges(c.source, c.target), c.expected) << c.source.size() << " to " << c.target.size();
    }
}
