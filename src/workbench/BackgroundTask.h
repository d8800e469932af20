// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "files/Progress.h"

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QShortcut;

namespace workbench {

// Long work off the window's thread, one piece at a time: the work runs on a thread of its own
// with a progress it polls (files::Progress), and its result comes back whole to the window's
// thread. After a short wait the strip shows the caption, a bar and Cancel (Escape); a new
// piece of work cancels the one running, whose result is then dropped, as is a cancelled one's.
// The work must hold what it reads by value (a snapshot): the window goes on meanwhile.
class BackgroundTask final : public QWidget {
    Q_OBJECT
public:
    // How long work runs before the strip shows.
    static constexpr int ShowAfterMs = 200;

    // Work that is not to be stopped halfway (a file being written) shows no Cancel, and new
    // work waits for it to end.
    enum class Stop { Allowed, Never };

    explicit BackgroundTask(QWidget *parent = nullptr);
    ~BackgroundTask() override;

    // Runs `work` off the window's thread and then `done` with its result on the window's
    // thread, unless it was cancelled or other work started since.
    template <typename Result>
    void start(const QString &caption, std::function<Result(files::Progress &)> work, std::function<void(Result)> done,
        Stop stop = Stop::Allowed)
    {
        auto result = std::make_shared<std::optional<Result>>();
        startErased(
            caption, [work = std::move(work), result](files::Progress &p) { result->emplace(work(p)); },
            [done = std::move(done), result] {
                if (*result)
                    done(std::move(**result));
            },
            stop);
    }

    // Runs `work` off the window's thread and waits for it while the window goes on (its events
    // are handled meanwhile: it repaints, takes keys and offers Cancel): the result, or nothing
    // when the work was cancelled or replaced. The caller must expect the window's state to
    // have changed when this returns.
    template <typename Result>
    std::optional<Result> runAndWait(
        const QString &caption, std::function<Result(files::Progress &)> work, Stop stop = Stop::Allowed)
    {
        auto out = std::make_shared<std::optional<Result>>();
        start<Result>(
            caption, std::move(work), [out](Result r) { *out = std::move(r); }, stop);
        waitFor(m_current);
        return std::move(*out);
    }

    // Stops the running work (if any) unless it is never to be stopped; its result is dropped.
    void cancel();
    bool running() const { return m_current != nullptr; }
    // True while work that is never to be stopped runs.
    bool busyWriting() const;

signals:
    // Work started or ended (done, cancelled or replaced): for the host to enable its commands.
    void runningChanged(bool running);

private:
    struct Job;
    void startErased(
        const QString &caption, std::function<void(files::Progress &)> work, std::function<void()> done, Stop stop);
    // Handles the window's events until `job` ended (done, cancelled or replaced).
    void waitFor(std::shared_ptr<Job> job);
    void finished(const std::shared_ptr<Job> &job);
    void tick();
    void setRunning(bool running);

    QLabel *m_caption = nullptr;
    QProgressBar *m_bar = nullptr;
    QPushButton *m_cancel = nullptr;
    QShortcut *m_escape = nullptr;
    QTimer m_ticks;
    QElapsedTimer m_since;
    std::shared_ptr<Job> m_current;
};

} // namespace workbench
