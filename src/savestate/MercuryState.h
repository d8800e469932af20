// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "savestate/ColorMemory.h"

// The state of the bsnes-mercury v094 libretro core (what the core's retro_serialize() gives a
// frontend): "BST1", serializer version 27, the cartridge's SHA-256 in hex, a description, the
// profile's name, then the cartridge RAM and the system's blocks, the colour memory at a place
// that moves with the cartridge RAM's size. Only the Balanced profile's layout is known, and
// only for a cartridge without a coprocessor, which the state's length tells. docs/savestates.md
// gives the layout and its sources.
namespace savestate {

extern const StateFormat mercuryFormat;

inline constexpr std::uint32_t MercuryVersion = 27;
// A Balanced state without cartridge RAM, and its colour memory's place (measured).
inline constexpr std::size_t MercuryBytesWithoutRam = 375848;
inline constexpr std::size_t MercuryColorMemoryWithoutRam = 349816;

// True for bytes that start with "BST1".
bool looksLikeMercuryState(Bytes bytes);
// Needs context.cartridgeRamBytes; refused without it.
ColorMemoryRead readMercuryState(Bytes bytes, const StateContext &context);

} // namespace savestate
