// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "files/FileIdentity.h"

#include "files/AtomicSave.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace files {

FileIdentity::FileIdentity(FileStamp stamp, std::span<const std::uint8_t> bytes) : m_stamp(stamp), m_hash(hashOf(bytes))
{ }

FileIdentity::FileIdentity(FileStamp stamp, std::span<const std::uint8_t> head, std::span<const std::uint8_t> rest)
    : m_stamp(stamp)
{
    // XXH3's streaming form gives the hash of the bytes as one run.
    XXH3_state_t state;
    XXH3_64bits_reset(&state);
    XXH3_64bits_update(&state, head.data(), head.size());
    XXH3_64bits_update(&state, rest.data(), rest.size());
    m_hash = XXH3_64bits_digest(&state);
}

std::uint64_t FileIdentity::hashOf(std::span<const std::uint8_t> bytes)
{
    return XXH3_64bits(bytes.data(), bytes.size());
}

FileIdentity::Check FileIdentity::check(
    const std::filesystem::path &file, std::size_t limit, const FileAccess &access) const
{
    Check result;
    FileFacts facts;
    if (const Failure f = access.inspect(file, facts)) {
        result.now = Now::Changed;
        result.failure = f;
        return result;
    }
    if (!facts.exists) {
        result.now = Now::Gone;
        return result;
    }
    result.stamp = facts.stamp;
    if (facts.stamp == m_stamp)
        return result;
    // Touched, copied over or replaced: the bytes tell whether anything changed.
    result.failure = readFileInto(file, limit, result.bytes, &result.stamp, access);
    if (result.failure.fault == Fault::NotFound) {
        result.now = Now::Gone;
        result.failure = {};
        return result;
    }
    if (result.failure || hashOf(result.bytes) != m_hash) {
        result.now = Now::Changed;
        return result;
    }
    result.bytes.clear();
    return result;
}

} // namespace files
