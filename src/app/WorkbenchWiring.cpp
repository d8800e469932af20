// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The main window's side of the Palette Workbench: the Tools menu's commands, the workbench
// made with the window (hidden until asked for, so that Add Color to Row works from the start),
// and the question asked before the program ends.
#include "app/MainColorHost.h"
#include "app/frmColorRef.h"
#include "pickers/Magnifier.h"
#include "platform/NeighbourhoodReader.h"
#include "workbench/WorkbenchWindow.h"

#include <QAction>
#include <QEvent>
#include <QTimer>

namespace {

// Tells a damaged saved row once the main window is first on screen, not in the middle of the
// start-up Open dialog.
class FirstShow final : public QObject {
public:
    FirstShow(QObject *parent, std::function<void()> act) : QObject(parent), m_act(std::move(act)) { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && m_act) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, std::exchange(m_act, nullptr));
        }
        return false;
    }

private:
    std::function<void()> m_act;
};

} // namespace

void frmColorRef::wireWorkbench()
{
    m_colorHost = std::make_unique<MainColorHost>(*this);
    m_workbench = std::make_unique<workbench::WorkbenchWindow>(
        *m_colorHost, *m_services.dialogs, workbench::RowStore(workbench::RowStore::defaultPath()));
    m_workbench->setWindowIcon(windowIcon());
    connect(mnuWorkbench, &QAction::triggered, m_workbench.get(), &workbench::WorkbenchWindow::showAndRaise);
    connect(mnuAddToRow, &QAction::triggered, m_workbench.get(), &workbench::WorkbenchWindow::addCurrentColor);
    connect(
        mnuSetRomColor, &QAction::triggered, m_workbench.get(), &workbench::WorkbenchWindow::setRomColorFromCurrent);
    // The screen around the pointer while the eyedropper picks, where the screen can be read.
    if (m_services.neighbourhood) {
        auto *magnifier = new pickers::Magnifier(*m_services.neighbourhood);
        magnifier->follow(eyedropperFeed());
        // Its word is the one the row would take: the workbench's, under its screen colors.
        workbench::WorkbenchWindow *bench = m_workbench.get();
        magnifier->setWordOf([bench](std::int32_t color) { return bench->wordOf(color); });
        m_workbench->setMagnifier(magnifier);
    }
    if (!m_workbench->loadProblem().isEmpty())
        installEventFilter(new FirstShow(this, [this] { m_workbench->tellLoadProblem(this); }));
}

bool frmColorRef::confirmLeave()
{
    if (!m_workbench)
        return true;
    if (!m_workbench->confirmLeave())
        return false;
    // Ending may close the workbench too (the toolkit closes every window on quitting): the
    // question has had its answer.
    m_workbench->programEnds();
    return true;
}
