// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The two patch formats ROM hackers share: IPS (records of bytes at 24-bit offsets) and BPS
// (actions that build the target, with the CRC32 of source, target and patch).
namespace rom {

// The common CRC32 (reflected polynomial 0xEDB88320, initial and final XOR 0xFFFFFFFF).
// `crc` continues an earlier run: crc32(b, crc32(a)) is the CRC32 of a then b.
std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

struct PatchResult {
    std::optional<std::vector<std::uint8_t>> patch;
    std::string message; // why not, when there is no patch
};

// An IPS patch that turns `source` into `target`. Refused when a changed byte lies at 16 MiB
// or beyond, which a 3-byte offset cannot reach. A record that would start at 0x454F46 (which
// reads as "EOF") starts a byte earlier. A shorter target gets the truncation size.
PatchResult makeIps(std::span<const std::uint8_t> source, std::span<const std::uint8_t> target);

// A BPS patch that turns `source` into `target`, with empty metadata.
std::vector<std::uint8_t> makeBps(std::span<const std::uint8_t> source, std::span<const std::uint8_t> target);

// What a patch from `source` to `target` changes: the runs of bytes that differ (bytes past
// the shorter one's end differ) and how many bytes they hold.
struct ChangeCount {
    std::size_t runs = 0;
    std::size_t bytes = 0;
    friend bool operator==(const ChangeCount &, const ChangeCount &) = default;
};
ChangeCount countChanges(std::span<const std::uint8_t> source, std::span<const std::uint8_t> target);

} // namespace rom
