// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// Which session the program is in, which Qt platform it then asks for, and which screen
// services it gets there: chosen from the environment alone, offscreen.
#include "platform/Session.h"
#include "platform/ScreenServices.h"

#include <QByteArray>
#include <QtGlobal>
#include <array>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The variables the choice reads, set for one test and put back as they were after it.
class SessionEnvironment {
public:
    static constexpr std::array<const char *, 4> Names { "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "DISPLAY",
        "QT_QPA_PLATFORM" };
    using Values = std::array<const char *, 4>; // null: unset

    explicit SessionEnvironment(const Values &values)
    {
        for (std::size_t i = 0; i < Names.size(); ++i) {
            if (qEnvironmentVariableIsSet(Names[i]))
                m_saved[i] = qgetenv(Names[i]);
            set(Names[i], values[i]);
        }
    }
    ~SessionEnvironment()
    {
        for (std::size_t i = 0; i < Names.size(); ++i)
            set(Names[i], m_saved[i] ? m_saved[i]->constData() : nullptr);
    }
    SessionEnvironment(const SessionEnvironment &) = delete;
    SessionEnvironment &operator=(const SessionEnvironment &) = delete;

private:
    static void set(const char *name, const char *value)
    {
        if (value)
            qputenv(name, QByteArray(value));
        else
            qunsetenv(name);
    }
    std::array<std::optional<QByteArray>, 4> m_saved;
};

struct SessionCase {
    const char *name;
    SessionEnvironment::Values env; // WAYLAND_DISPLAY, XDG_SESSION_TYPE, DISPLAY, QT_QPA_PLATFORM
    bool wayland;
    bool choosesXcb;
    const char *platformAfter; // QT_QPA_PLATFORM after the choice; null: unset
};

void PrintTo(const SessionCase &c, std::ostream *os)
{
    *os << c.name;
}

class SessionChoice : public ::testing::TestWithParam<SessionCase> { };

TEST_P(SessionChoice, AWaylandSessionWithXWaylandRunsOnXcbUnlessTheUserChoseAPlatform)
{
    const SessionCase &c = GetParam();
    const SessionEnvironment env(c.env);
    EXPECT_EQ(platform::isWaylandSession(), c.wayland);
    EXPECT_EQ(platform::preferXcbInWaylandSession(), c.choosesXcb);
    if (c.platformAfter)
        EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray(c.platformAfter));
    else
        EXPECT_FALSE(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"));
}

INSTANTIATE_TEST_SUITE_P(Environments, SessionChoice,
    ::testing::Values(SessionCase { "X11", { nullptr, "x11", ":1", nullptr }, false, false, nullptr },
        SessionCase { "X11WithAnEmptyWaylandDisplay", { "", "x11", ":1", nullptr }, false, false, nullptr },
        SessionCase { "Console", { nullptr, "tty", nullptr, nullptr }, false, false, nullptr },
        SessionCase { "WaylandWithXWayland", { "wayland-0", "wayland", ":1", nullptr }, true, true, "xcb" },
        SessionCase { "WaylandDisplayAlone", { "wayland-0", nullptr, ":1", nullptr }, true, true, "xcb" },
        SessionCase { "SessionTypeAlone", { nullptr, "wayland", ":1", nullptr }, true, true, "xcb" },
        SessionCase { "AnEmptyPlatformIsNoChoice", { "wayland-0", "wayland", ":1", "" }, true, true, "xcb" },
        SessionCase { "WaylandWithoutXWayland", { "wayland-0", "wayland", nullptr, nullptr }, true, false, nullptr },
        SessionCase { "TheUserChoseWayland", { "wayland-0", "wayland", ":1", "wayland" }, true, false, "wayland" },
        SessionCase {
            "TheUserChoseOffscreen", { "wayland-0", "wayland", ":1", "offscreen" }, true, false, "offscreen" }),
    [](const ::testing::TestParamInfo<SessionCase> &p) { return std::string(p.param.name); });

// The desktop's colour picker is a D-Bus service, which a build without D-Bus (Windows) has not.
#ifdef QUILLO_HAVE_DBUS
constexpr bool HaveDesktopPortal = true;
#else
constexpr bool HaveDesktopPortal = false;
#endif

// The services follow the session, not Qt's platform (offscreen here, which can grab).
TEST(SessionServices, AWaylandSessionPicksThroughTheDesktopAloneAndAnyOtherReadsWithThePickerAsFallback)
{
    if (!HaveDesktopPortal)
        GTEST_SKIP() << "built without D-Bus: no desktop colour picker, no Wayland session";
    {
        const SessionEnvironment env({ "wayland-0", "wayland", ":1", "offscreen" });
        const platform::ScreenServices services = platform::ScreenServices::forThisSession();
        EXPECT_TRUE(services.colorPortal);
        EXPECT_FALSE(services.pointer) << "no pointer grab in a Wayland session";
        EXPECT_FALSE(services.screenReader);
    }
    {
        const SessionEnvironment env({ nullptr, "x11", nullptr, "offscreen" });
        const platform::ScreenServices services = platform::ScreenServices::forThisSession();
        EXPECT_TRUE(services.pointer);
        EXPECT_TRUE(services.screenReader);
        EXPECT_EQ(services.colorPortal != nullptr, HaveDesktopPortal);
    }
}

} // namespace
