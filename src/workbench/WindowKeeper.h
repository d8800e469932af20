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

// Keeps the workbench window's place, size and sections in a state file of its own, and
// places the window where it hides nothing of the main window: a kept place where it still
// lies on a screen, else beside the main window.
class WindowKeeper final : public QObject {
    Q_OBJECT
public:
    // How the window's sections stand: the one shown, by its title (empty for none kept), the
    // row's share of the room when it stands beside the others, and where the Graphics section
    // reads its tiles.
    struct Sections {
        QString shown;
        std::optional<int> rowShare;
        std::optional<std::size_t> graphicsOffset = std::nullopt;
        std::optional<gfx::TileFormat> graphicsFormat = std::nullopt;
    };
    // `sections` tells how they stand now, `showSections` sets them so.
    WindowKeeper(QMainWindow &window, const ColorHost &host, QString path, std::function<Sections()> sections,
        std::function<void(const Sections &)> showSections);

    const QString &path() const { return m_path; }

    // Reads the state file, sets its sections so; what went wrong reading it, empty when nothing
    // did (a missing file is no problem).
    QString load();
    // Before the window is first shown: its place and size, and whether to show it maximized.
    bool placeBeforeShow();
    // Once shown: the window manager's frame is known only now, so the place is checked again,
    // shortly and a few times, until the frame stands where it was meant to.
    void checkFrameSoon();
    // Soon after the window left the maximized state: its frame moved (and shrunk, where it must)
    // within the screen's area.
    void keepOnScreenSoon();
    // Writes the window's place, size and sections; an empty text, or the reason for the user.
    QString save();

private:
    QMargins frameMargins() const;
    WindowRect frameWanted() const;
    void checkFrame(int triesLeft);

    QMainWindow &m_window;
    const ColorHost &m_host;
    QString m_path;
    std::function<Sections()> m_sections;
    std::function<void(const Sections &)> m_showSections;
    WindowState m_kept;
    // The frame meant for the window when it was placed; empty once it stands there.
    std::optional<WindowRect> m_meant;
    bool m_placedOnce = false;
    // The window was placed at its kept place: its client size is kept as it is.
    bool m_keepClient = false;
};

} // namespace workbench
