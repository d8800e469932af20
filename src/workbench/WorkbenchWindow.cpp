// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "workbench/WorkbenchWindow.h"

#include "color/ColorCodes.h"
#include "forms/Dialogs.h"
#include "forms/ScrolledPage.h"
#include "palette/RowText.h"
#include "palette/SnesLevels.h"
#include "savestate/StateFile.h"
#include "workbench/PaletteFileCommands.h"
#include "workbench/PictureScanPanel.h"
#include "workbench/PictureSections.h"
#include "workbench/PreviewSection.h"
#include "workbench/RomPanel.h"
#include "workbench/RomSections.h"
#include "workbench/ScreenColors.h"
#include "workbench/SwatchStrip.h"
#include "workbench/WindowKeeper.h"
#include "workbench/WorkbenchHelp.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

namespace workbench {

namespace {

const QString Title = QStringLiteral("Palette Workbench");

// In a text box or a spin box, Undo and Redo are the box's own (its typing), not the window's:
// the keys' shortcut is overridden there, and the box takes them as it takes other keys.
class TextBoxKeys final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const auto *line = qobject_cast<QLineEdit *>(watched);
            if ((key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo))
                && !(line && line->isReadOnly())) {
                event->accept();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

QToolButton *buttonFor(QAction *action, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

} // namespace

WorkbenchWindow::WorkbenchWindow(ColorHost &host, forms::Dialogs &dialogs, RowStore store, QWidget *parent)
    : QMainWindow(parent), m_host(host), m_dialogs(dialogs), m_tell(dialogs, this, Title), m_store(std::move(store))
{
    setWindowTitle(Title);
    createActions();
    createMenus();
    createControls();
    addPaletteFilesAndRom();
    addHelp();
    letTextBoxesKeepTheirKeys(this);
    m_keeper = new WindowKeeper(
        *this, m_host, QFileInfo(m_store.path()).absolutePath() + QStringLiteral("/workbench-window.txt"),
        [this] {
            WindowKeeper::Sections kept { shownSection(), m_rowShare };
            m_pictureSections->keep(kept);
            return kept;
        },
        [this](const WindowKeeper::Sections &kept) {
            if (!kept.shown.isEmpty())
                showSection(kept.shown);
            m_rowShare = kept.rowShare;
            m_pictureSections->restore(kept);
        });

    RowStore::Loaded loaded = m_store.load();
    m_loadProblem = loaded.problem;
    adoptRow(std::move(loaded.entries));
    m_row.resetHistory();

    connect(&m_host, &ColorHost::currentColorChanged, this, &WorkbenchWindow::showCurrentColor);
    // Another picture: Auto's screen colors, the swatches' marks and the current colour's line
    // follow it at once (screenColorsChanged shows them anew).
    connect(&m_host, &ColorHost::pictureChanged, this, [this] {
        screenColors->followPicture(m_host.picture());
        showCurrentColor();
    });
    rowHasChanged();
    rowSeenNow(); // the row as the user left it
    showCurrentColor();
    if (const QString problem = m_keeper->load(); !problem.isEmpty())
        tell(problem);
}

WorkbenchWindow::~WorkbenchWindow()
{
    // The program may end with the window shown, without hiding it first.
    if (isVisible())
        m_keeper->save();
}

void WorkbenchWindow::createActions()
{
    screenColors = new ScreenColors(m_dialogs, this);
    screenColors->setObjectName(QStringLiteral("screenColors"));
    connect(screenColors, &ScreenColors::changed, this, &WorkbenchWindow::screenColorsChanged);
    connect(screenColors, &ScreenColors::chosen, this, &WorkbenchWindow::rowSeenNow);
    auto action = [this](const char *name, const char *caption, QKeySequence shortcut, auto slot) {
        auto *a = new QAction(QString::fromLatin1(caption), this);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
        return a;
    };
    // Undo and Redo take back the workbench's last change, of the row or of the ROM; in a text
    // box the keys are the box's own.
    actUndo = action("actionUndo", "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { replay(true); });
    actRedo = action("actionRedo", "&Redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), [this] { replay(false); });
    actCopySearch = action("actionCopySearchString", "&Copy Search String",
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), [this] { copySearchString(); });
    actCopyAssembler = action("actionCopyAsAssembler", "As &Assembler Data (dw)", QKeySequence(),
        [this] { copyText(palette::assemblerText(palette::wordsUnder(m_row.entries(), screenColors->curve()))); });
    actCopyC = action("actionCopyAsCArray", "As a C &Array", QKeySequence(),
        [this] { copyText(palette::cArrayText(palette::wordsUnder(m_row.entries(), screenColors->curve()))); });
    actPaste = action("actionPasteColors", "&Paste Colors", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V),
        [this] { pasteColors(); });
    actIgnoreBit15 = action("actionIgnoreBit15WhenPasting", "&Ignore Bit 15 When Pasting", QKeySequence(), [] {});
    actIgnoreBit15->setCheckable(true);
    actAddToRow = action(
        "actionAddColorToRow", "Add Color to &Row", QKeySequence(Qt::CTRL | Qt::Key_R), [this] { addCurrentColor(); });
    actRemove = action("actionRemoveColor", "Re&move Color", QKeySequence(Qt::Key_Delete), [this] {
        const std::optional<int> chosen = m_chosen;
        if (!chosen || !change([&](auto &r) { return r.remove(static_cast<std::size_t>(*chosen)); })) {
            m_dialogs.beep();
            return;
        }
        tell(QStringLiteral("Removed color %1; %2 of 16 left.").arg(*chosen).arg(m_row.size()));
    });
    actClear = action("actionClearRow", "C&lear Row", QKeySequence(), [this] {
        if (!change([](auto &r) { return r.clear(); })) {
            m_dialogs.beep();
            return;
        }
        tell(QStringLiteral("Cleared the row; Undo brings it back."));
    });
    actBlend
        = action("actionBlend", "&Blend in SNES Levels", QKeySequence(Qt::CTRL | Qt::Key_B), [this] { blendChosen(); });
    actClose = action("actionClose", "&Close", QKeySequence(Qt::CTRL | Qt::Key_W), [this] { close(); });
}

void WorkbenchWindow::createMenus()
{
    m_fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    m_fileMenuEnd = m_fileMenu->addSeparator();
    m_fileMenu->addAction(actClose);

    m_editMenu = menuBar()->addMenu(QStringLiteral("&Edit"));
    m_editMenu->addAction(actUndo);
    m_editMenu->addAction(actRedo);
    m_editMenu->addSeparator();
    m_editMenu->addAction(actCopySearch);
    QMenu *copyAs = m_editMenu->addMenu(QStringLiteral("Copy &As"));
    copyAs->addAction(actCopyAssembler);
    copyAs->addAction(actCopyC);
    m_editMenu->addAction(actPaste);
    m_editMenu->addAction(actIgnoreBit15);

    m_rowMenu = menuBar()->addMenu(QStringLiteral("&Row"));
    m_rowMenu->addAction(actAddToRow);
    m_rowMenu->addAction(actRemove);
    m_rowMenu->addAction(actClear);
    m_rowMenu->addSeparator();
    m_rowMenu->addAction(actBlend);
    m_rowMenu->addSeparator();
    m_rowMenu->addMenu(screenColors->menu());
}

void WorkbenchWindow::createControls()
{
    sections = new QTabWidget(this);
    sections->setObjectName(QStringLiteral("sections"));
    sections->setDocumentMode(true);
    auto *central = new QWidget(sections);
    rowPage = central;
    rowPage->setObjectName(QStringLiteral("rowPage"));
    auto *layout = new QVBoxLayout(central);

    strip = new SwatchStrip(central);
    strip->setObjectName(QStringLiteral("rowStrip"));
    layout->addWidget(strip);
    connect(strip, &SwatchStrip::clicked, this, &WorkbenchWindow::chooseSwatch);
    connect(strip, &SwatchStrip::moveRequested, this, [this](int from, int to) {
        if (change([&](auto &r) { return r.move(static_cast<std::size_t>(from), static_cast<std::size_t>(to)); }))
            m_chosen = to;
        showChosen();
    });

    auto *rowLine = new QHBoxLayout;
    rowLine->addWidget(buttonFor(actRemove, central));
    rowLine->addWidget(buttonFor(actClear, central));
    rowLine->addStretch();
    layout->addLayout(rowLine);
    auto *blendLine = new QHBoxLayout;
    auto *stepsLabel = new QLabel(QStringLiteral("&Steps:"), central);
    blendSteps = new QSpinBox(central);
    blendSteps->setObjectName(QStringLiteral("blendSteps"));
    blendSteps->setRange(0, static_cast<int>(palette::PaletteRow::Capacity) - 2);
    blendSteps->setValue(1);
    blendSteps->setToolTip(QStringLiteral("How many colors the blend puts between the two chosen swatches"));
    stepsLabel->setBuddy(blendSteps);
    blendLine->addWidget(stepsLabel);
    blendLine->addWidget(blendSteps);
    blendLine->addWidget(buttonFor(actBlend, central));
    blendLine->addStretch();
    layout->addLayout(blendLine);

    auto *searchRow = new QHBoxLayout;
    auto *searchLabel = new QLabel(QStringLiteral("Search string:"), central);
    searchLine = new QLineEdit(central);
    searchLine->setObjectName(QStringLiteral("searchString"));
    searchLine->setReadOnly(true);
    searchLine->setToolTip(QStringLiteral("The row's words as they stand in a ROM, low byte first"));
    searchLabel->setBuddy(searchLine);
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(searchLine, 1);
    auto *copyButton = buttonFor(actCopySearch, central);
    copyButton->setText(QStringLiteral("Copy"));
    searchRow->addWidget(copyButton);
    copyAsButton = new QToolButton(central);
    copyAsButton->setObjectName(QStringLiteral("copyAsButton"));
    copyAsButton->setText(QStringLiteral("Copy As"));
    copyAsButton->setPopupMode(QToolButton::InstantPopup);
    auto *copyAsMenu = new QMenu(copyAsButton);
    copyAsMenu->addAction(actCopyAssembler);
    copyAsMenu->addAction(actCopyC);
    copyAsButton->setMenu(copyAsMenu);
    searchRow->addWidget(copyAsButton);
    layout->addLayout(searchRow);

    auto *curveLine = new QHBoxLayout;
    curveLabel = new QLabel(central);
    curveLabel->setObjectName(QStringLiteral("curveLabel"));
    curveLabel->setWordWrap(true);
    curveLine->addWidget(curveLabel, 1);
    switchCurveButton = new QPushButton(central);
    switchCurveButton->setObjectName(QStringLiteral("switchCurveButton"));
    switchCurveButton->hide();
    connect(switchCurveButton, &QPushButton::clicked, this, [this] {
        if (const std::optional<ScreenColors::Better> better
            = screenColors->betterFor(palette::pickedColorsOf(m_row.entries())))
            screenColors->chooseBuiltIn(better->curve);
    });
    curveLine->addWidget(switchCurveButton);
    layout->addLayout(curveLine);

    currentLabel = new forms::WrappedText(central);
    currentLabel->setObjectName(QStringLiteral("currentColor"));
    layout->addWidget(currentLabel);
    chosenLabel = new QLabel(central);
    chosenLabel->setObjectName(QStringLiteral("chosenSwatch"));
    chosenLabel->setWordWrap(true);
    chosenLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    chosenLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The magnifier (where there is one) with the chosen swatch's lines beside it: the row's
    // section stays within a laptop screen's height.
    auto *lookLine = new QHBoxLayout;
    m_magnifierPlace = new QVBoxLayout;
    lookLine->addLayout(m_magnifierPlace);
    lookLine->addWidget(chosenLabel, 1);
    layout->addLayout(lookLine);
    layout->addStretch();
    // Where the window is smaller than the row's lines ask, they scroll (in the tab and beside
    // the others alike).
    m_rowView = new forms::ScrolledPage(central, sections);
    m_rowView->setObjectName(QStringLiteral("rowView"));
    sections->addTab(m_rowView, QStringLiteral("Row"));
    splitter = new QSplitter(this);
    splitter->setObjectName(QStringLiteral("sectionsSplitter"));
    splitter->setChildrenCollapsible(false);
    m_rowPane = new QWidget(splitter);
    auto *rowPane = new QVBoxLayout(m_rowPane);
    rowPane->setContentsMargins(0, 0, 0, 0);
    splitter->addWidget(m_rowPane);
    splitter->addWidget(sections);
    m_rowPane->hide();
    connect(splitter, &QSplitter::splitterMoved, this, [this] {
        const QList<int> sizes = splitter->sizes();
        if (sizes.size() == 2 && sizes[0] + sizes[1] > 0)
            m_rowShare = std::clamp(static_cast<int>(1000LL * sizes[0] / (sizes[0] + sizes[1])), 1, 999);
    });
    setCentralWidget(splitter);

    // What was told last; a long text is cut rather than widen the window.
    statusLabel = new QLabel(statusBar());
    statusLabel->setObjectName(QStringLiteral("workbenchStatus"));
    statusLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar()->addWidget(statusLabel, 1);
}

void WorkbenchWindow::addPaletteFilesAndRom()
{
    // No Ctrl+O: in the main window those keys open a picture.
    actOpenPalette = new QAction(QStringLiteral("&Open Palette..."), this);
    actOpenPalette->setObjectName(QStringLiteral("actionOpenPalette"));
    connect(actOpenPalette, &QAction::triggered, this, [this] {
        // A saved state's layout may follow the open ROM's cartridge RAM.
        const rom::RomImage *image = romPanel->romImage();
        if (const std::optional<palette::RowEntries> entries
            = openPaletteRow(this, m_dialogs, image ? savestate::contextOf(*image) : savestate::StateContext {}))
            putRow(*entries);
    });
    actSavePalette = new QAction(QStringLiteral("Save Palette &As..."), this);
    actSavePalette->setObjectName(QStringLiteral("actionSavePaletteAs"));
    connect(actSavePalette, &QAction::triggered, this, [this] { savePaletteRow(this, m_dialogs, rowColors()); });
    addFileAction(actOpenPalette);
    addFileAction(actSavePalette);

    auto *rom = new RomSections({ *this, m_host, m_dialogs, *screenColors, *sections, [this] { return rowColors(); },
        [this](const palette::RowEntries &entries) { return putRow(entries); },
        [this](QWidget *page, const QString &title) { addPanel(page, title); },
        [this](const QString &title) { showSection(title); }, [this](const QString &text) { tell(text); } });
    romPanel = rom->romPanel();
    pictureScan = rom->pictureScan();
    m_pictureSections = rom->pictureSections();
    addFileAction(m_pictureSections->preview()->exportAction());
    connect(this, &WorkbenchWindow::rowChanged, m_pictureSections, &PictureSections::rowChanged);
    m_romMenu = rom->menu();
    menuBar()->addMenu(m_romMenu);
    connect(romPanel, &RomPanel::newEdit, this, [this] { noteChange(EditJournal::Source::Rom); });
    connect(romPanel, &RomPanel::edited, this, &WorkbenchWindow::showUndoCaptions);
    connect(this, &WorkbenchWindow::rowChanged, romPanel, &RomPanel::refreshRow);
    romPanel->setRowWords(
        [this] {
            return RomPanel::RowWords { palette::wordsUnder(m_row.entries(), screenColors->curve()), m_seenWords };
        },
        [this] { rowSeenNow(); });
    connect(romPanel, &RomPanel::titleChanged, this, &WorkbenchWindow::showTitle);
    // Unsaved ROM edits are asked about before the window closes and before the program ends;
    // edits the user discards are dropped with the ROM.
    addLeaveGuard([this] { return romPanel->confirmClose(); });
}

void WorkbenchWindow::showTitle()
{
    const QString rom = romPanel->titleText();
    setWindowTitle(rom.isEmpty() ? Title : Title + QStringLiteral(" - ") + rom);
}

void WorkbenchWindow::addFileAction(QAction *action)
{
    m_fileMenu->insertAction(m_fileMenuEnd, action);
}

void WorkbenchWindow::addPanel(QWidget *panel, const QString &title)
{
    sections->addTab(new forms::ScrolledPage(panel, sections), title);
    letTextBoxesKeepTheirKeys(panel);
}

void WorkbenchWindow::addHelp()
{
    actHelp = new QAction(QStringLiteral("Workbench &Help"), this);
    actHelp->setObjectName(QStringLiteral("actionWorkbenchHelp"));
    actHelp->setShortcut(QKeySequence(Qt::Key_F1));
    addAction(actHelp);
    connect(actHelp, &QAction::triggered, this, [this] {
        if (!m_help)
            m_help = new WorkbenchHelp(this);
        m_help->showOver(this);
    });
    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(actHelp);
}

void WorkbenchWindow::letTextBoxesKeepTheirKeys(QWidget *root)
{
    // (Not found by findChild: without a meta-object of its own, any QObject child would match.)
    if (!m_textBoxKeys)
        m_textBoxKeys = new TextBoxKeys(this);
    for (QLineEdit *box : root->findChildren<QLineEdit *>())
        box->installEventFilter(m_textBoxKeys);
    for (QAbstractSpinBox *box : root->findChildren<QAbstractSpinBox *>())
        box->installEventFilter(m_textBoxKeys);
}

void WorkbenchWindow::setMagnifier(QWidget *magnifier)
{
    // Its place is kept at its whole size: the row's other lines give way first.
    magnifier->setMinimumSize(magnifier->minimumSizeHint());
    m_magnifierPlace->addWidget(magnifier, 0, Qt::AlignLeft);
}

palette::SnesWord WorkbenchWindow::wordOf(ColorValue color) const
{
    return screenColors->curve().wordOf(color);
}

QString WorkbenchWindow::shownSection() const
{
    return sections->tabText(sections->currentIndex()).remove(QLatin1Char('&'));
}

void WorkbenchWindow::showSection(const QString &title)
{
    for (int i = 0; i < sections->count(); ++i)
        if (sections->tabText(i).remove(QLatin1Char('&')) == title)
            sections->setCurrentIndex(i);
}

void WorkbenchWindow::tell(const QString &text)
{
    // A failing save of the row stays in sight until a save succeeds.
    const QString shown
        = m_saveFailure.isEmpty() || text == m_saveFailure ? text : text + QStringLiteral(" ") + m_saveFailure;
    statusLabel->setText(shown);
    statusLabel->setToolTip(shown);
}

void WorkbenchWindow::addLeaveGuard(std::function<bool()> guard)
{
    m_leaveGuards.push_back(std::move(guard));
}

bool WorkbenchWindow::confirmLeave()
{
    // The row is written on every change, so it never holds unsaved work itself.
    for (const auto &guard : m_leaveGuards)
        if (!guard())
            return false;
    return true;
}

void WorkbenchWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    showCurrentColor();
}

void WorkbenchWindow::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    if (!event->spontaneous())
        keepPlace();
}

bool WorkbenchWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && m_frameCheckPending) {
        m_frameCheckPending = false;
        m_keeper->checkFrameSoon();
    }
    return QMainWindow::event(event);
}

void WorkbenchWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    arrangeSections();
    // Grown by its layout, a section asking for more than the window had (no user makes it
    // smaller than it may be): it is kept within the screen.
    const QSize old = event->oldSize();
    if (old.isValid() && isVisible() && (old.width() < minimumWidth() || old.height() < minimumHeight()))
        m_keeper->keepOnScreenSoon();
}

void WorkbenchWindow::arrangeSections()
{
    // The room both would take as their layouts ask, the other sections as wide and as tall as
    // the largest of them, in the splitter's logical pixels.
    QSize others;
    for (int i = 0; i < sections->count(); ++i)
        if (sections->widget(i) != m_rowView)
            others = others.expandedTo(sections->widget(i)->sizeHint());
    const QSize row = m_rowView->sizeHint();
    const QSize room = splitter->size();
    const int between = splitter->handleWidth();
    const int tabs = sections->tabBar()->sizeHint().height();
    std::optional<Qt::Orientation> split;
    if (room.width() >= row.width() + between + others.width())
        split = Qt::Horizontal;
    else if (room.height() >= row.height() + between + tabs + others.height())
        split = Qt::Vertical;
    if (split.has_value() == m_sideBySide && (!split || splitter->orientation() == *split))
        return;
    if (split) {
        if (!m_sideBySide) {
            // The tab shown stays shown; in place of the row's, the ROM's.
            const bool rowShown = sections->currentWidget() == m_rowView;
            sections->removeTab(sections->indexOf(m_rowView));
            m_rowPane->layout()->addWidget(m_rowView);
            m_rowView->show();
            m_rowPane->show();
            if (rowShown)
                showSection(QStringLiteral("ROM"));
        }
        splitter->setOrientation(*split);
        m_sideBySide = true;
        applyRowShare();
    } else {
        m_rowPane->hide();
        sections->insertTab(0, m_rowView, QStringLiteral("Row"));
        m_sideBySide = false;
    }
}

void WorkbenchWindow::applyRowShare()
{
    const bool across = splitter->orientation() == Qt::Horizontal;
    const int total = (across ? splitter->width() : splitter->height()) - splitter->handleWidth();
    // Until the user moves the divider, each side has what its layout asks, and the others the rest.
    const QSize row = m_rowView->sizeHint();
    const int rowSize = m_rowShare ? static_cast<int>(1LL * total * *m_rowShare / 1000)
        : across                   ? row.width()
                                   : row.height();
    splitter->setSizes({ rowSize, std::max(0, total - rowSize) });
}

void WorkbenchWindow::keepPlace()
{
    const QString failure = m_keeper->save();
    if (!failure.isEmpty())
        tell(failure);
}

void WorkbenchWindow::closeEvent(QCloseEvent *event)
{
    if (m_programEnds || confirmLeave())
        event->accept();
    else
        event->ignore();
}

void WorkbenchWindow::tellLoadProblem(QWidget *parent)
{
    if (m_loadProblem.isEmpty() || m_loadProblemTold)
        return;
    m_loadProblemTold = true;
    m_tell.over(parent).warning(m_loadProblem);
}

void WorkbenchWindow::showAndRaise()
{
    if (isMinimized())
        showNormal();
    if (!isVisible()) {
        // The window's size follows what it shows first.
        fillCurrentColor();
        const bool maximized = m_keeper->placeBeforeShow();
        m_frameCheckPending = !maximized;
        if (maximized)
            setWindowState(windowState() | Qt::WindowMaximized);
    }
    show();
    raise();
    activateWindow();
}

std::vector<ColorValue> WorkbenchWindow::rowColors() const
{
    return palette::colorsUnder(m_row.entries(), screenColors->curve());
}

bool WorkbenchWindow::replaceRow(const std::vector<ColorValue> &colors)
{
    return putRow(palette::pickedEntries(colors));
}

bool WorkbenchWindow::putRow(const palette::RowEntries &entries)
{
    return change([&](auto &r) { return r.replace(entries); });
}

void WorkbenchWindow::addCurrentColor()
{
    ColorValue color = m_host.currentColor();
    // A system-colour reference (the start-up colour) is taken by the channels the readouts
    // show for it.
    if (color < 0)
        color = modHSL::ComposeColor(modHSL::RedOf(color), modHSL::GreenOf(color), modHSL::BlueOf(color));
    if (!change([color](auto &r) { return r.append(palette::RowEntry::picked(color)); })) {
        m_dialogs.beep();
        tell(QStringLiteral("Row is full: 16 colors."));
        return;
    }
    tell(QStringLiteral("Added color %1 of 16: %2.")
             .arg(m_row.size())
             .arg(wordAndColorText(color, screenColors->curve())));
}

void WorkbenchWindow::setRomColorFromCurrent()
{
    if (!romPanel->hasSelectedColor()) {
        m_dialogs.beep();
        tell(romPanel->hasRom() ? QStringLiteral("Choose a ROM color first: click one in the Palette section.")
                                : QStringLiteral("Open a ROM first, then choose the color to set."));
        return;
    }
    romPanel->setFromCurrentAction()->trigger();
}

void WorkbenchWindow::chooseSwatch(int index, Qt::KeyboardModifiers modifiers)
{
    if (index < 0 || index >= static_cast<int>(m_row.size()))
        return;
    if ((modifiers & Qt::ShiftModifier) && m_chosen && *m_chosen != index) {
        m_otherEnd = index;
        // The steps that fill the place between the two ends exactly; one for neighbours.
        blendSteps->setValue(std::max(1, std::abs(index - *m_chosen) - 1));
    } else {
        m_chosen = index;
        m_otherEnd.reset();
    }
    showChosen();
    m_host.makeCurrent(m_row.entries()[static_cast<std::size_t>(index)].colorUnder(screenColors->curve()));
}

bool WorkbenchWindow::blendChosen()
{
    if (!m_chosen || !m_otherEnd) {
        m_dialogs.beep();
        tell(QStringLiteral("Choose two swatches to blend between: click one, then Shift+click the other."));
        return false;
    }
    const int low = std::min(*m_chosen, *m_otherEnd);
    const int high = std::max(*m_chosen, *m_otherEnd);
    const int steps = blendSteps->value();
    const int between = high - low - 1;
    const std::vector<ColorValue> colors = rowColors();
    if (static_cast<int>(m_row.size()) - between + steps > static_cast<int>(palette::PaletteRow::Capacity)) {
        m_dialogs.beep();
        tell(QStringLiteral("The row has no room for %1 between colors %2 and %3.")
                 .arg(counted(static_cast<std::size_t>(steps), "step", "steps"))
                 .arg(low)
                 .arg(high));
        return false;
    }
    // The steps are levels of the console: words, which no curve changes.
    palette::RowEntries fill;
    for (const palette::BlendStep &s :
        palette::blendSnesLevels(colors[static_cast<std::size_t>(low)], colors[static_cast<std::size_t>(high)], steps))
        fill.push_back(palette::RowEntry::ofWord(s.word));
    if (!change([&](auto &r) {
            return r.splice(static_cast<std::size_t>(low + 1), static_cast<std::size_t>(between), fill);
        })) {
        m_dialogs.beep();
        return false;
    }
    // The ends stay chosen where they now stand.
    m_chosen = low;
    m_otherEnd = low + steps + 1;
    showChosen();
    return true;
}

void WorkbenchWindow::pasteColors()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty()) {
        m_tell.warning(
            QStringLiteral("The clipboard holds no text to read colors from."), QStringLiteral("Paste Colors"));
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    const auto result
        = palette::parsePastedWords(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())),
            { m_row.room(), actIgnoreBit15->isChecked() });
    if (const auto *error = std::get_if<palette::PasteError>(&result)) {
        m_tell.warning(QStringLiteral("The clipboard's text was not pasted; the row stays as it was.\n%1")
                           .arg(QString::fromStdString(error->message)),
            QStringLiteral("Paste Colors"));
        return;
    }
    // Pasted words stay those words whatever curve the screen colors follow.
    const palette::RowEntries entries = palette::wordEntries(std::get<std::vector<palette::SnesWord>>(result));
    change([&](auto &r) { return r.appendAll(entries); });
}

void WorkbenchWindow::copySearchString()
{
    copyText(palette::searchString(palette::wordsUnder(m_row.entries(), screenColors->curve())));
}

void WorkbenchWindow::copyText(const std::string &text)
{
    if (m_row.empty()) {
        m_dialogs.beep();
        return;
    }
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

bool WorkbenchWindow::change(const std::function<bool(palette::PaletteRow &)> &edit)
{
    // Another Quillo may have changed the row since: the change is made on the row as saved.
    RowStore::Change held = m_store.beginChange();
    const bool theirs = adoptRow(held.theirs);
    if (!held.problem.isEmpty())
        m_tell.warning(held.problem);
    if (!edit(m_row)) {
        if (theirs) {
            rowHasChanged();
            emit rowChanged();
        }
        return false;
    }
    if (!m_replaying)
        noteChange(EditJournal::Source::Row);
    rowHasChanged();
    rowSeenNow();
    save();
    emit rowChanged();
    return true;
}

bool WorkbenchWindow::adoptRow(std::optional<palette::RowEntries> entries)
{
    // Another program's row is taken in as it is, no step of this one's: Undo takes back only
    // this program's own changes, on the row as it now is.
    return entries && m_row.takeIn(std::move(*entries));
}

void WorkbenchWindow::changeEvent(QEvent *event)
{
    // Back at the front: show what another Quillo saved meanwhile, and tell of a ROM another
    // program changed.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        if (adoptRow(m_store.theirs())) {
            rowHasChanged();
            emit rowChanged();
        }
        romPanel->noticeDiskChange();
    }
    // Restored from maximized: its size from before may have been placed for another screen.
    if (event->type() == QEvent::WindowStateChange
        && (static_cast<QWindowStateChangeEvent *>(event)->oldState() & Qt::WindowMaximized) && !isMaximized())
        m_keeper->keepOnScreenSoon();
    QMainWindow::changeEvent(event);
}

void WorkbenchWindow::rowHasChanged()
{
    const int size = static_cast<int>(m_row.size());
    if (m_chosen && *m_chosen >= size)
        m_chosen.reset();
    if (!m_chosen || (m_otherEnd && *m_otherEnd >= size))
        m_otherEnd.reset();
    // The curve is told by the colours picked on a screen; a word shows as the curve has it.
    screenColors->followRow(palette::pickedColorsOf(m_row.entries()));
    strip->setColors(rowColors(), screenColors->curve());
    searchLine->setText(
        QString::fromStdString(palette::searchString(palette::wordsUnder(m_row.entries(), screenColors->curve()))));
    showUndoCaptions();
    showChosen();
    showCurveChoice();
    showCurrentColor();
}

void WorkbenchWindow::rowSeenNow()
{
    m_seenWords = palette::wordsUnder(m_row.entries(), screenColors->curve());
}

void WorkbenchWindow::save()
{
    const QString failure = m_store.save(m_row.entries());
    // Told once while saving keeps failing, then shown in the window until a save succeeds.
    if (!failure.isEmpty() && !m_saveFailing)
        m_tell.warning(failure);
    const bool wasFailing = m_saveFailing;
    m_saveFailing = !failure.isEmpty();
    m_saveFailure = failure;
    if (m_saveFailing || wasFailing)
        tell(failure);
}

void WorkbenchWindow::noteChange(EditJournal::Source source)
{
    m_journal.note(source);
    showUndoCaptions();
}

bool WorkbenchWindow::canUndo(EditJournal::Source source) const
{
    return source == EditJournal::Source::Row ? m_row.canUndo() : romPanel && romPanel->canUndo();
}

bool WorkbenchWindow::canRedo(EditJournal::Source source) const
{
    return source == EditJournal::Source::Row ? m_row.canRedo() : romPanel && romPanel->canRedo();
}

void WorkbenchWindow::replay(bool undo)
{
    const auto can = [this, undo](EditJournal::Source s) { return undo ? canUndo(s) : canRedo(s); };
    const std::optional<EditJournal::Source> source = undo ? m_journal.undo(can) : m_journal.redo(can);
    if (!source) {
        m_dialogs.beep();
        return;
    }
    m_replaying = true;
    if (*source == EditJournal::Source::Row) {
        // The step is applied to the row as it is now; one whose colors another program took
        // out (or that no longer fits) is dropped, and said so.
        if (change([undo](auto &r) { return undo ? r.undo() : r.redo(); })) {
            tell(undo ? QStringLiteral("Undid a change of the row.") : QStringLiteral("Redid a change of the row."));
        } else {
            m_dialogs.beep();
            tell(QStringLiteral("That change of the row cannot be %1: another program has changed those colors since.")
                     .arg(undo ? QStringLiteral("undone") : QStringLiteral("redone")));
        }
    } else {
        (undo ? romPanel->undoAction() : romPanel->redoAction())->trigger();
    }
    m_replaying = false;
    showUndoCaptions();
}

void WorkbenchWindow::showUndoCaptions()
{
    // The Edit menu says what its Undo and Redo would take back.
    const std::optional<EditJournal::Source> u
        = m_journal.nextUndo([this](EditJournal::Source s) { return canUndo(s); });
    const std::optional<EditJournal::Source> r
        = m_journal.nextRedo([this](EditJournal::Source s) { return canRedo(s); });
    const auto what = [](std::optional<EditJournal::Source> s) {
        return !s                            ? QString()
            : *s == EditJournal::Source::Row ? QStringLiteral(" Row Change")
                                             : QStringLiteral(" ROM Edit");
    };
    actUndo->setText(QStringLiteral("&Undo") + what(u));
    actRedo->setText(QStringLiteral("&Redo") + what(r));
    actUndo->setEnabled(u.has_value());
    actRedo->setEnabled(r.has_value());
}

void WorkbenchWindow::showCurrentColor()
{
    // The main window's colour changes at every sampled tick of the eyedropper: a hidden
    // workbench leaves its line until it is shown.
    if (isVisible())
        fillCurrentColor();
}

void WorkbenchWindow::fillCurrentColor()
{
    screenColors->followPicture(m_host.picture());
    ColorValue c = m_host.currentColor();
    // A system-colour reference (the start-up colour) stands for the channels the readouts show.
    if (c < 0)
        c = modHSL::ComposeColor(modHSL::RedOf(c), modHSL::GreenOf(c), modHSL::BlueOf(c));
    const palette::ScreenCurve &curve = screenColors->curve();
    QString text = QStringLiteral("Current color: %1").arg(wordAndColorText(c, curve));
    // The main window's SNES box keeps its own rule; where the curve reads the colour as
    // another word, both are shown.
    const palette::SnesWord box = palette::wordOf(c);
    if (curve.wordOf(c) != box)
        text += QStringLiteral(" under %1; the main window's SNES box shows %2, as it drops the three low bits of "
                               "each channel")
                    .arg(curveName(curve), QString::fromStdString(modHSL::SnesWordText(static_cast<Int16>(box))));
    currentLabel->setText(text + QStringLiteral(". ") + exactnessSentence(c, curve));
}

void WorkbenchWindow::showCurveChoice()
{
    curveLabel->setText(screenColors->choiceText());
    const std::optional<ScreenColors::Better> better
        = screenColors->betterFor(palette::pickedColorsOf(m_row.entries()));
    if (!better) {
        switchCurveButton->hide();
        return;
    }
    const std::string_view title = palette::builtInCurveTitle(better->curve);
    const QString name = QString::fromLatin1(title.data(), static_cast<qsizetype>(title.size()));
    curveLabel->setText(curveLabel->text()
        + QStringLiteral(" The row's colors are exact under %1 (%2 of %3), not under %4 (%5).")
              .arg(name.toLower())
              .arg(better->exact)
              .arg(better->colors)
              .arg(curveName(screenColors->curve()))
              .arg(better->exactNow));
    switchCurveButton->setText(QStringLiteral("Use %1").arg(name));
    switchCurveButton->show();
}

void WorkbenchWindow::screenColorsChanged()
{
    rowHasChanged();
    showCurrentColor();
    romPanel->refreshRow();
}

void WorkbenchWindow::showChosen()
{
    strip->setChosen(m_chosen, m_otherEnd);
    if (!m_chosen) {
        chosenLabel->setText(QStringLiteral("Click a swatch to make its color current; Shift+click another to blend "
                                            "between the two."));
        return;
    }
    const ColorValue c = m_row.entries()[static_cast<std::size_t>(*m_chosen)].colorUnder(screenColors->curve());
    QString text = QStringLiteral("Color %1: %2. %3")
                       .arg(*m_chosen)
                       .arg(wordAndColorText(c, screenColors->curve()), exactnessSentence(c, screenColors->curve()));
    if (m_otherEnd)
        text += QStringLiteral(" Blend from color %1 to color %2.").arg(*m_chosen).arg(*m_otherEnd);
    chosenLabel->setText(text);
}

} // namespace workbench
