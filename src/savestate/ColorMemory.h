// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The console's colour memory as files hold it: 256 words of 15 bits (512 bytes, word n little
// endian at bytes 2n and 2n + 1), read out of a colour-memory dump or an emulator's saved state.
// Every reader shares this interface: the bytes of a file in, the 256 words or a reason out.
namespace savestate {

using Bytes = std::span<const std::uint8_t>;

inline constexpr std::size_t ColorMemoryWords = 256;
inline constexpr std::size_t ColorMemoryBytes = 2 * ColorMemoryWords;
using ColorMemory = std::array<std::uint16_t, ColorMemoryWords>;

// The most bytes a state may have, as a file and once inflated: the states read here are under
// 1 MiB; more is a damaged file or a compression bomb, refused before it fills the memory.
inline constexpr std::size_t MaxStateBytes = 16 * 1024 * 1024;

// What a reader may need beyond the file's bytes.
struct StateContext {
    // The cartridge RAM (bytes) that the matching ROM's header declares; nothing when no ROM
    // was given or its header tells none that a reader can trust.
    std::optional<std::size_t> cartridgeRamBytes;
};

struct ColorMemoryRead {
    std::optional<ColorMemory> words; // as stored (bit 15 too); nothing when refused
    std::string format; // what the file was read as ("mednafen 1.29 state, module snes_faust")
    std::string message; // why it was refused, a sentence without the file's name; empty when read
    explicit operator bool() const { return words.has_value(); }
};

// A refusal of a file read as `format`: "This FORMAT cannot be read: REASON."
ColorMemoryRead refused(std::string format, std::string message);

// The 256 little-endian words of the 512 bytes at `at` of `bytes` (which must hold them).
ColorMemory wordsAt(Bytes bytes, std::size_t at);

// Little-endian reads; the caller checks the room.
std::uint32_t le32(Bytes bytes, std::size_t at);
std::uint64_t le64(Bytes bytes, std::size_t at);

// The text of a NUL-padded field of `width` bytes at `at` (which must hold them).
std::string_view paddedName(Bytes bytes, std::size_t at, std::size_t width);

// True when `bytes` begins with `magic`.
bool startsWith(Bytes bytes, std::string_view magic);

// One format: whether a file's first bytes are its signature, and its reader. Another
// emulator's states are one more of these (see StateFile.cpp).
struct StateFormat {
    std::string_view name;
    bool (*recognises)(Bytes bytes);
    ColorMemoryRead (*read)(Bytes bytes, const StateContext &context);
};

} // namespace savestate
