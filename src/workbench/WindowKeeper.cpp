// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "workbench/WindowKeeper.h"

#include "files/AtomicSave.h"
#include "workbench/ColorHost.h"
#include "workbench/LocalPath.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>

namespace workbench {

namespace {

// A state file is a few lines; anything far larger is not one, and is not read whole.
constexpr std::size_t LargestStateFile = 16 * 1024;

// WindowRect's right and bottom lie just past the last pixel, while QRect::right() is the last
// pixel itself. They are therefore built from the width and height: a screen 1920 wide from 0 has
// right 1920.
WindowRect rectOf(const QRect &r)
{
    return { r.x(), r.y(), r.x() + r.width(), r.y() + r.height() };
}

// The available geometry leaves out panels and task bars where the platform reports them, so a
// kept place under one doesn't count as lying on a screen.
std::vector<WindowRect> availableAreas()
{
    std::vector<WindowRect> areas;
    for (const QScreen *s : QGuiApplication::screens())
        areas.push_back(rectOf(s->availableGeometry()));
    return areas;
}

} // namespace

// The window is the QObject parent, so the keeper goes with it and the reference stays good. The
// host is only referred to and has to outlive the keeper.
WindowKeeper::WindowKeeper(QMainWindow &window, const ColorHost &host, QString path, std::function<Sections()> sections,
    std::function<void(const Sections &)> showSections)
    : QObject(&window), m_window(window), m_host(host), m_path(std::move(path)), m_sections(std::move(sections)),
      m_showSections(std::move(showSections))
{ }

QString WindowKeeper::load()
{
    const files::ReadResult file = files::readFile(localPath(m_path), LargestStateFile);
    if (file.failure.fault == files::Fault::NotFound)
        return {};
    QString reason;
    if (file.failure) {
        reason = file.failure.fault == files::Fault::TooLarge
            ? QStringLiteral("it is too large to be one")
            : QString::fromStdString(files::describe(file.failure, false));
    } else if (const std::optional<WindowState> state = readWindowState(*file.bytes)) {
        m_kept = *state;
        m_showSections(
            { QString::fromStdString(m_kept.section), m_kept.rowShare, m_kept.graphicsOffset, m_kept.graphicsFormat });
        return {};
    } else {
        reason = QStringLiteral("it is not a workbench window file");
    }
    // The next save replaces it: it holds nothing but a place.
    return QStringLiteral("The workbench's kept place in %1 was not used: %2.").arg(m_path, reason);
}

QMargins WindowKeeper::frameMargins() const
{
    // Once framed, the window's own; before, the main window's, framed by the same manager.
    const QRect frame = m_window.frameGeometry();
    const QRect client = m_window.geometry();
    const QRect hostFrame = m_host.hostFrame();
    const QRect hostClient = m_host.hostGeometry();
    // Both rectangles count their last pixel as inside, so plain differences give the margins: a
    // frame at 100 with its client at 108 has a left margin of 8.
    const auto between = [](const QRect &outer, const QRect &inner) {
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom());
    };
    // Equal rectangles mean that no frame is known yet.
    if (frame != client)
        return between(frame, client);
    if (!hostFrame.isEmpty() && hostFrame != hostClient)
        return between(hostFrame, hostClient);
    return {};
}

// Works in outer frames, margins included, since that is what has to fit on the screen. The kept
// place serves the first placement only; later ones are worked out afresh beside the main window.
WindowRect WindowKeeper::frameWanted() const
{
    const QMargins m = frameMargins();
    const QSize extra(m.left() + m.right(), m.top() + m.bottom());
    const std::vector<WindowRect> areas = availableAreas();
    if (m_kept.place && !m_placedOnce) {
        const WindowRect &p = *m_kept.place;
        // The kept rectangle joins the frame's corner to the client's size, as save() writes it,
        // so the margins are added to the far edges. A kept 900 by 600 with margins of 8, 31, 8
        // and 8 makes a frame of 916 by 639.
        const WindowRect frame { p.left, p.top, p.right + extra.width(), p.bottom + extra.height() };
        if (liesWithinOne(frame, areas))
            return frame;
    }
    const QRect hostFrame = m_host.hostFrame();
    // A main window whose centre is on no screen gives null, and the primary screen steps in.
    const QScreen *screen = hostFrame.isEmpty() ? nullptr : QGuiApplication::screenAt(hostFrame.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    // Without a main window on a screen the workbench stands at the area's left edge.
    const WindowRect main
        = hostFrame.isEmpty() ? WindowRect { area.x(), area.y(), area.x(), area.y() } : rectOf(hostFrame);
    // When placed again, the window keeps the size it has by then, which the user may have
    // changed.
    const QSize wanted = m_placedOnce ? m_window.size() : m_window.sizeHint();
    // The smallest size the window's layout accepts (its minimum hint may be smaller).
    const QSize least = QLayout::closestAcceptableSize(&m_window, QSize(1, 1));
    return placeBeside(main, rectOf(area), { wanted.width() + extra.width(), wanted.height() + extra.height() },
        { least.width() + extra.width(), least.height() + extra.height() });
}

bool WindowKeeper::placeBeforeShow()
{
    // The sizes the layout asks for are known once the style has polished every control.
    m_window.ensurePolished();
    const QList<QWidget *> children = m_window.findChildren<QWidget *>();
    for (QWidget *child : children)
        child->ensurePolished();
    // A hidden window's layouts are not laid out as their contents change: a layout within
    // another keeps the sizes it was last asked for (a label's before its text) until its
    // widget's layout is activated anew. Each is, the innermost first.
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        if (QLayout *layout = (*child)->layout()) {
            layout->invalidate();
            layout->activate();
        }
    if (m_window.layout())
        m_window.layout()->activate();
    const WindowRect frame = frameWanted();
    const QMargins m = frameMargins();
    m_window.move(frame.left, frame.top);
    // A kept place comes back as it was kept: the frame's corner and the client area's size, so
    // that neither drifts from one run to the next when the frame's margins are not as guessed.
    m_keepClient = m_kept.place && !m_placedOnce && frame.left == m_kept.place->left && frame.top == m_kept.place->top;
    if (m_keepClient)
        m_window.resize(m_kept.place->right - m_kept.place->left, m_kept.place->bottom - m_kept.place->top);
    else
        m_window.resize(
            frame.right - frame.left - m.left() - m.right(), frame.bottom - frame.top - m.top() - m.bottom());
    m_meant = frame;
    const bool maximized = m_kept.maximized && !m_placedOnce;
    m_placedOnce = true;
    return maximized;
}

// The zero timer lets pending window events come first. With 40 more tries at 50 ms, the checks
// last about two seconds. The timers are tied to this object and don't fire once it is gone.
void WindowKeeper::checkFrameSoon()
{
    QTimer::singleShot(0, this, [this] { checkFrame(40); });
}

void WindowKeeper::checkFrame(int triesLeft)
{
    if (!m_meant || !m_window.isVisible() || m_window.isMaximized())
        return;
    const bool framed = m_window.frameGeometry() != m_window.geometry();
    QRect meant(QPoint(m_meant->left, m_meant->top), QPoint(m_meant->right - 1, m_meant->bottom - 1));
    if (framed && m_window.frameGeometry() != meant) {
        // The frame's margins are known now: a kept place keeps its corner and its client area;
        // a new one keeps its frame, the client area within it as far as the layout allows. The
        // whole stays within the screen's area.
        const QMargins m = frameMargins();
        const QScreen *on = QGuiApplication::screenAt(meant.center());
        const QSize room = (on ? on : QGuiApplication::primaryScreen())->availableGeometry().size().shrunkBy(m);
        const QSize client = QLayout::closestAcceptableSize(&m_window,
            (m_keepClient ? m_window.size().boundedTo(room) : meant.size().shrunkBy(m)).expandedTo(QSize(1, 1)));
        meant.setSize(client.grownBy(m));
        const QScreen *screen = QGuiApplication::screenAt(meant.center());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        const forms::WindowPos kept = forms::KeptWithin(rectOf(meant), rectOf(screen->availableGeometry()));
        meant.moveTo(kept.x, kept.y);
        m_meant = rectOf(meant);
        m_window.resize(client);
        m_window.move(meant.topLeft());
    }
    if ((framed && m_window.frameGeometry() == meant) || triesLeft <= 0) {
        m_meant.reset();
        return;
    }
    QTimer::singleShot(50, this, [this, triesLeft] { checkFrame(triesLeft - 1); });
}

void WindowKeeper::keepOnScreenSoon()
{
    QTimer::singleShot(50, this, [this] {
        if (!m_window.isVisible() || m_window.isMaximized())
            return;
        const QRect frame = m_window.frameGeometry();
        const QScreen *screen = QGuiApplication::screenAt(frame.center());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        const QRect area = screen->availableGeometry();
        if (area.contains(frame))
            return;
        const QMargins m = frameMargins();
        const QSize client
            = QLayout::closestAcceptableSize(&m_window, m_window.size().boundedTo(area.size().shrunkBy(m)));
        if (client != m_window.size())
            m_window.resize(client);
        const forms::WindowPos kept
            = forms::KeptWithin(rectOf(QRect(frame.topLeft(), client.grownBy(m))), rectOf(area));
        m_window.move(kept.x, kept.y);
    });
}

QString WindowKeeper::save()
{
    WindowState state = m_kept;
    state.maximized = m_window.isMaximized();
    if (!state.maximized) {
        const QRect frame = m_window.frameGeometry();
        const QSize client = m_window.size();
        state.place = WindowRect { frame.x(), frame.y(), frame.x() + client.width(), frame.y() + client.height() };
    }
    const Sections sections = m_sections();
    state.section = sections.shown.toStdString();
    state.rowShare = sections.rowShare;
    state.graphicsOffset = sections.graphicsOffset;
    state.graphicsFormat = sections.graphicsFormat;
    if (state == m_kept && QFileInfo::exists(m_path))
        return {};
    const QString folder = QFileInfo(m_path).absolutePath();
    if (const files::Failure f = files::platformFiles().makeFolders(localPath(folder)))
        return QStringLiteral("The workbench's place could not be kept: the folder %1 could not be made: %2.")
            .arg(folder, QString::fromStdString(files::describe(f, true)));
    const files::SaveOutcome saved = files::saveFile(localPath(m_path), writeWindowState(state));
    if (!saved.saved)
        return QStringLiteral("The workbench's place could not be kept in %1: %2.")
                   .arg(m_path, QString::fromStdString(files::describe(saved.failure, true)))
            + (saved.damage.empty() ? QString() : QStringLiteral(" ") + QString::fromStdString(saved.damage));
    m_kept = state;
    return {};
}

} // namespace workbench
