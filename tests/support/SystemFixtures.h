// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

// What file tests need of the system: a small disk that fills up, and another user. Both need
// root (as CI runs); a test skips with the reason where the machine cannot.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace systemfixtures {

// Moves this test process (its calling thread) into a mount namespace of its own, once, so that
// the mounts of a test are seen by nobody else and vanish with the process. Empty when done,
// else why not.
inline std::string enterPrivateMounts()
{
    static const std::string why = [] {
        if (::unshare(CLONE_NEWNS) != 0)
            return std::string("no mount namespace of its own (") + std::strerror(errno) + ")";
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("the mounts cannot be made private (") + std::strerror(errno) + ")";
        return std::string();
    }();
    return why;
}

// A tmpfs of `size` (as mount takes it: "96k") at `folder` in the private mount namespace,
// taken away at the end. `why` is empty when it is there.
class SmallDisk {
public:
    SmallDisk(const std::filesystem::path &folder, const char *size) : m_folder(folder)
    {
        m_why = enterPrivateMounts();
        if (!m_why.empty())
            return;
        std::filesystem::create_directories(folder);
        const std::string options = std::string("size=") + size;
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0)
            m_why = std::string("no tmpfs can be mounted here (") + std::strerror(errno) + ")";
        else
            m_mounted = true;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;
    const std::string &why() const { return m_why; }

private:
    std::filesystem::path m_folder;
    std::string m_why;
    bool m_mounted = false;
};

// While it lives, this process works on files as the user `uid` and group `gid`, without other
// groups: only its effective ids change (in every thread), its real and saved ones stay root's,
// so that it is root again at the end. `why` is empty when it could.
class ActingAs {
public:
    ActingAs(uid_t uid, gid_t gid)
    {
        if (::geteuid() != 0) {
            m_why = "not root: no other user can be acted as";
            return;
        }
        m_groups.resize(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
        m_groups.resize(
            static_cast<std::size_t>(std::max(::getgroups(static_cast<int>(m_groups.size()), m_groups.data()), 0)));
        m_acting = true;
        if (::setgroups(0, nullptr) != 0 || ::setegid(gid) != 0 || ::seteuid(uid) != 0) {
            m_why = std::string("the ids cannot be changed (") + std::strerror(errno) + ")";
            restore();
        }
    }
    ~ActingAs() { restore(); }
    ActingAs(const ActingAs &) = delete;
    ActingAs &operator=(const ActingAs &) = delete;
    const std::string &why() const { return m_why; }

private:
    void restore()
    {
        if (!m_acting)
            return;
        m_acting = false;
        // A test process that cannot be root again would go on as another user: it stops.
        if (::seteuid(0) != 0 || ::setegid(0) != 0 || ::setgroups(m_groups.size(), m_groups.data()) != 0)
            std::abort();
    }

    std::string m_why;
    std::vector<gid_t> m_groups;
    bool m_acting = false;
};

// Runs `work` in a forked child as the user `uid` and group `gid` (no other groups) and returns
// what it returned; nothing when this process cannot become another user (not root). The child
// only does file work and writes its answer to a pipe: no test macro runs in it.
inline std::optional<std::string> runAs(uid_t uid, gid_t gid, const std::function<std::string()> &work)
{
    if (::geteuid() != 0)
        return std::nullopt;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string answer;
        if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0)
            answer = "!could not become the other user";
        else
            answer = work();
        const char *at = answer.data();
        std::size_t left = answer.size();
        while (left > 0) {
            const ssize_t n = ::write(pipeEnds[1], at, left);
            if (n <= 0)
                break;
            at += n;
            left -= static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string answer;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(pipeEnds[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        answer.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return answer;
}

} // namespace systemfixtures
