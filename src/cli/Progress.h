// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <chrono>
#include <future>
#include <ostream>
#include <string>
#include <utility>

namespace cli {

// Long work told on standard error while it runs: a line that says what is running and for how
// long, rewritten in place, shown only where a person watches (standard error is a terminal)
// and only once the work has run over a second; it is cleared when the work ends. A script's
// standard error gets nothing.
class Progress {
public:
    Progress(std::ostream &err, bool terminal, std::chrono::milliseconds after = std::chrono::seconds(1))
        : m_err(err), m_terminal(terminal), m_after(after)
    { }

    // Runs `work` and gives its result; `what` is told meanwhile ("searching \"game.sfc\"").
    template <typename Work> auto run(const std::string &what, Work &&work) -> decltype(work())
    {
        if (!m_terminal)
            return work();
        auto pending = std::async(std::launch::async, std::forward<Work>(work));
        const auto start = std::chrono::steady_clock::now();
        std::size_t shown = 0;
        while (pending.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
            const auto ran = std::chrono::steady_clock::now() - start;
            if (ran >= m_after)
                shown = show(what, std::chrono::duration_cast<std::chrono::seconds>(ran).count(), shown);
        }
        if (shown)
            clear(shown);
        return pending.get();
    }

private:
    // Writes the line over the one shown (`shown` characters); the characters now shown.
    std::size_t show(const std::string &what, long long seconds, std::size_t shown);
    void clear(std::size_t shown);

    std::ostream &m_err;
    bool m_terminal;
    std::chrono::milliseconds m_after;
};

} // namespace cli
