// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "workbench/RomSections.h"

#include "workbench/GraphicsSection.h"
#include "workbench/PictureScanPanel.h"
#include "workbench/PictureSections.h"
#include "workbench/PreviewSection.h"
#include "workbench/RomPanel.h"
#include "workbench/ScreenColors.h"
#include "workbench/StateScanPanel.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QTabWidget>

namespace workbench {

// Builds the ROM part of a window: its pages go in as titled sections, its commands into one menu,
// and each command is wired to show the section holding its result. The panels are made in order
// of need, since the scans and the picture sections take references to the ROM panel made first.
// What the panels report goes to the window's tell function. The object is a child of the window,
// and the connections made with it as context end when it is destroyed.
RomSections::RomSections(const Window &w) : QObject(&w.window)
{
    m_romPanel = new RomPanel(w.host, w.dialogs, w.rowColors, &w.window);
    m_romPanel->setObjectName(QStringLiteral("romPanel"));
    m_romPanel->hide();
    ScreenColors &screenColors = w.screenColors;
    // The curve is fetched anew at each call, so a change of it needs no second call here. The
    // reference is to the ScreenColors object itself, which has to outlive the panel's use of this
    // function.
    m_romPanel->setScreenCurve([&screenColors]() -> const palette::ScreenCurve & { return screenColors.curve(); });
    w.addSection(m_romPanel->findPage(), QStringLiteral("ROM"));
    w.addSection(m_romPanel->palettePage(), QStringLiteral("Palette"));
    connect(m_romPanel, &RomPanel::told, this, w.tell);
    // Find shows its hits; an activated hit, its palette, with the keys on its words.
    QTabWidget &sections = w.sections;
    // Copied, because the lambdas below run long after the constructor's argument may be gone.
    const std::function<void(const QString &)> showSection = w.showSection;
    connect(m_romPanel->findAction(), &QAction::triggered, this, [this, showSection] {
        // With no ROM open, the section in front stays there.
        if (m_romPanel->hasRom())
            showSection(QStringLiteral("ROM"));
    });
    connect(m_romPanel, &RomPanel::hitActivated, this, [showSection] { showSection(QStringLiteral("Palette")); });
    // (A section's page stands in a scrolled view, the tab's own widget.)
    connect(&sections, &QTabWidget::currentChanged, this, [this, &sections] {
        // The current widget is null when the last tab goes. isAncestorOf is false for the widget
        // itself, so this works only while the page stands inside the tab's widget and is not that
        // widget.
        if (sections.currentWidget() && sections.currentWidget()->isAncestorOf(m_romPanel->palettePage()))
            m_romPanel->palettePage()->setFocus();
    });

    // Owned by the window but put in no menu bar here; menu() hands it out for that.
    m_menu = new QMenu(QStringLiteral("R&OM"), &w.window);
    for (QAction *action : m_romPanel->romActions())
        m_menu->addAction(action);
    m_menu->addSeparator();
    for (QAction *action : m_romPanel->hitActions())
        m_menu->addAction(action);
    QMenu *view = m_menu->addMenu(QStringLiteral("Move &View"));
    for (QAction *action : m_romPanel->viewActions())
        view->addAction(action);

    m_pictureScan = new PictureScanPanel(w.host, w.dialogs, *m_romPanel, w.screenColors, w.replaceRow);
    m_pictureScan->setObjectName(QStringLiteral("pictureScan"));
    w.addSection(m_pictureScan, QStringLiteral("Picture"));
    // An action's shortcut works only through a widget the action was added to, hence the window
    // as well as the menu.
    w.window.addAction(m_pictureScan->findAction());
    m_menu->addSeparator();
    m_menu->addAction(m_pictureScan->findAction());
    connect(m_pictureScan->findAction(), &QAction::triggered, this,
        [showSection] { showSection(QStringLiteral("Picture")); });
    connect(m_pictureScan, &PictureScanPanel::told, this, w.tell);

    m_stateScan = new StateScanPanel(w.dialogs, *m_romPanel, w.screenColors, w.replaceRow);
    m_stateScan->setObjectName(QStringLiteral("stateScan"));
    w.addSection(m_stateScan, QStringLiteral("State"));
    w.window.addAction(m_stateScan->findAction());
    m_menu->addAction(m_stateScan->findAction());
    // Shown before the state is asked for, so that the list comes up where the question went.
    connect(
        m_stateScan->findAction(), &QAction::triggered, this, [showSection] { showSection(QStringLiteral("State")); });
    connect(m_stateScan, &StateScanPanel::told, this, w.tell);

    // Made last, since it takes both the ROM panel and the picture scan by reference.
    m_pictureSections
        = new PictureSections({ w.window, w.dialogs, *m_romPanel, *m_pictureScan, w.screenColors, w.rowColors }, this);
    w.addSection(m_pictureSections->preview(), QStringLiteral("Preview"));
    w.addSection(m_pictureSections->graphics(), QStringLiteral("Graphics"));
    connect(m_pictureSections, &PictureSections::told, this, w.tell);
    connect(m_romPanel, &RomPanel::romReplaced, m_pictureSections, &PictureSections::romReplaced);
    // Their keys work from any section: each shows its own first.
    QAction *beforeAfter = m_pictureSections->preview()->beforeAfterAction();
    QAction *goTo = m_pictureSections->graphics()->goToAction();
    m_menu->addAction(beforeAfter);
    m_menu->addAction(goTo);
    w.window.addAction(beforeAfter);
    w.window.addAction(goTo);
    connect(beforeAfter, &QAction::triggered, this, [showSection] { showSection(QStringLiteral("Preview")); });
    GraphicsSection *graphics = m_pictureSections->graphics();
    connect(goTo, &QAction::triggered, this, [showSection, graphics] {
        // The section comes to the front first, so that the box is visible when it takes the
        // focus.
        showSection(QStringLiteral("Graphics"));
        graphics->focusOffsetBox();
    });
    // A hit of the picture scan leads to the same section as a hit of Find.
    connect(m_pictureScan, &PictureScanPanel::hitActivated, this,
        [showSection] { showSection(QStringLiteral("Palette")); });
}

} // namespace workbench
