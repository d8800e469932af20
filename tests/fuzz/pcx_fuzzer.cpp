// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "viewer/PcxDecoder.h"

#include <memory>

// Any bytes: the header is read and, when it passes, the picture decoded into a buffer of
// exactly its size.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    viewer::pcx::Header header;
    if (viewer::pcx::readHeader(bytes, 4 * 1024 * 1024, header) != viewer::pcx::Error::None)
        return 0;
    const auto pixels = static_cast<std::size_t>(header.width) * static_cast<std::size_t>(header.height);
    const std::unique_ptr<std::uint32_t[]> out(new std::uint32_t[pixels]);
    (void)viewer::pcx::decode(bytes, header, out.get(), static_cast<std::size_t>(header.width));
    return 0;
}
