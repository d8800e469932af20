// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "workbench/BackgroundTask.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QThread>
#include <vector>

namespace workbench {

struct BackgroundTask::Job {
    files::CancelFlag progress;
    std::function<void(files::Progress &)> work;
    std::function<void()> done;
    QThread *thread = nullptr;
    Stop stop = Stop::Allowed;
    bool ended = false; // done, cancelled or replaced: a wait for it is over
    std::vector<QEventLoop *> waiting; // nested waits, innermost last
};

namespace {

void endWait(bool &ended, const std::vector<QEventLoop *> &waiting)
{
    ended = true;
    for (QEventLoop *loop : waiting)
        loop->quit();
}

} // namespace

BackgroundTask::BackgroundTask(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_caption = new QLabel(this);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setToolTip(tr("Stop (Escape)"));
    row->addWidget(m_caption);
    row->addWidget(m_bar, 1);
    row->addWidget(m_cancel);
    connect(m_cancel, &QPushButton::clicked, this, &BackgroundTask::cancel);
    // Escape reaches the strip from anywhere in its window while the strip shows.
    m_escape = new QShortcut(QKeySequence(Qt::Key_Escape), parent ? parent : this);
    m_escape->setContext(Qt::WindowShortcut);
    m_escape->setEnabled(false);
    connect(m_escape, &QShortcut::activated, this, &BackgroundTask::cancel);
    m_ticks.setInterval(50);
    connect(&m_ticks, &QTimer::timeout, this, &BackgroundTask::tick);
    hide();
}

BackgroundTask::~BackgroundTask()
{
    // The threads still running are asked to stop; their work holds its own data, and each
    // thread deletes itself once done, but the program may end first: wait for them here.
    cancel();
    for (QThread *thread : findChildren<QThread *>())
        thread->wait();
}

void BackgroundTask::startErased(
    const QString &caption, std::function<void(files::Progress &)> work, std::function<void()> done, Stop stop)
{
    // Work that is never stopped is waited for, the window going on meanwhile.
    while (busyWriting())
        waitFor(m_current);
    cancel();
    auto job = std::make_shared<Job>();
    job->work = std::move(work);
    job->done = std::move(done);
    job->stop = stop;
    m_cancel->setVisible(stop == Stop::Allowed);
    job->thread = QThread::create([job] { job->work(job->progress); });
    job->thread->setParent(this);
    connect(job->thread, &QThread::finished, this, [this, job] { finished(job); });
    m_current = job;
    m_caption->setText(caption);
    m_bar->setValue(0);
    m_since.start();
    m_ticks.start();
    setRunning(true);
    job->thread->start();
}

bool BackgroundTask::busyWriting() const
{
    return m_current && m_current->stop == Stop::Never;
}

void BackgroundTask::waitFor(std::shared_ptr<Job> job)
{
    if (!job || job->ended)
        return;
    QEventLoop loop;
    job->waiting.push_back(&loop);
    loop.exec();
    std::erase(job->waiting, &loop);
}

void BackgroundTask::cancel()
{
    if (!m_current || m_current->stop == Stop::Never)
        return;
    m_current->progress.cancel();
    endWait(m_current->ended, m_current->waiting);
    m_current.reset();
    m_ticks.stop();
    hide();
    m_escape->setEnabled(false);
    setRunning(false);
}

void BackgroundTask::finished(const std::shared_ptr<Job> &job)
{
    job->thread->deleteLater();
    if (job != m_current || job->progress.cancelled())
        return;
    m_current.reset();
    m_ticks.stop();
    hide();
    m_escape->setEnabled(false);
    // The host may start other work from here.
    job->done();
    endWait(job->ended, job->waiting);
    if (!m_current)
        setRunning(false);
}

void BackgroundTask::tick()
{
    if (!m_current)
        return;
    const std::uint64_t total = m_current->progress.total();
    if (total > 0)
        m_bar->setValue(static_cast<int>(1000 * std::min(m_current->progress.done(), total) / total));
    if (isHidden() && m_since.elapsed() >= ShowAfterMs) {
        show();
        m_escape->setEnabled(m_current->stop == Stop::Allowed);
    }
}

void BackgroundTask::setRunning(bool running)
{
    emit runningChanged(running);
}

} // namespace workbench
