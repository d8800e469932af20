// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <atomic>
#include <cstdint>

// What long work in the core tells and asks as it goes: how far it has come, and whether it
// should stop. The work calls it now and then from its own thread (a few hundred times a second
// at most, never per byte), so a front end can show a bar and offer Cancel without the core
// knowing of threads or windows.
namespace files {

class Progress {
public:
    virtual ~Progress() = default;
    // `done` of `total` units of the work are done; true asks the work to stop, which it then
    // does soon and reports as cancelled.
    virtual bool stopAt(std::uint64_t done, std::uint64_t total) = 0;
};

// A progress that only stops when asked from another thread, and keeps the last share told.
class CancelFlag final : public Progress {
public:
    bool stopAt(std::uint64_t done, std::uint64_t total) override
    {
        m_done.store(done, std::memory_order_relaxed);
        m_total.store(total, std::memory_order_relaxed);
        return m_cancel.load(std::memory_order_relaxed);
    }
    void cancel() { m_cancel.store(true, std::memory_order_relaxed); }
    bool cancelled() const { return m_cancel.load(std::memory_order_relaxed); }
    std::uint64_t done() const { return m_done.load(std::memory_order_relaxed); }
    std::uint64_t total() const { return m_total.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> m_cancel { false };
    std::atomic<std::uint64_t> m_done { 0 };
    std::atomic<std::uint64_t> m_total { 0 };
};

// Asks `progress` (when there is one) whether to stop.
inline bool stopRequested(Progress *progress, std::uint64_t done, std::uint64_t total)
{
    return progress != nullptr && progress->stopAt(done, total);
}

} // namespace files
