// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "workbench/WindowPlace.h"

#include <QMargins>
#include <QObject>
#include <QString>
#include <functional>

class QMainWindow;

namespace workbench {

class ColorHost;

// Keeps the workbench window's place, size and shown section in a state file of its own, and
// places the window where it hides nothing of the main window: a kept place where it still
// lies on a screen, else beside the main window.
class WindowKeeper final : public QObject {
    Q_OBJECT
public:
    // `section` gives the title of the section shown, `showSection` shows one by its title.
    WindowKeeper(QMainWindow &window, const ColorHost &host, QString path, std::function<QString()> section,
        std::function<void(const QString &)> showSection);

    const QString &path() const { return m_path; }

    // Reads the state file, shows its section; what went wrong reading it, empty when nothing
    // did (a missing file is no problem).
    QString load();
    // Before the window is first shown: its place and size, and whether to show it maximized.
    bool placeBeforeShow();
    // Once shown: the window manager's frame is known only now, so the place is checked again,
    // shortly and a few times, until the frame stands where it was meant to.
    void checkFrameSoon();
    // Writes the window's place, size and section; an empty text, or the reason for the user.
    QString save();

private:
    QMargins frameMargins() const;
    WindowRect frameWanted() const;
    void checkFrame(int triesLeft);

    QMainWindow &m_window;
    const ColorHost &m_host;
    QString m_path;
    std::function<QString()> m_section;
    std::function<void(const QString &)> m_showSection;
    WindowState m_kept;
    // The frame meant for the window when it was placed; empty once it stands there.
    std::optional<WindowRect> m_meant;
    bool m_placedOnce = false;
};

} // namespace workbench
