// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "app/frmColorRef.h"

#include "app/Fonts.h"
#include "app/MainColorHost.h"
#include "forms/Controls.h"
#include "forms/Dialogs.h"
#include "forms/ImageControl.h"
#include "forms/SystemColors.h"
#include "forms/TextBox.h"
#include "pickers/Eyedropper.h"
#include "workbench/WorkbenchWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

using forms::Label;
using forms::PictureBox;
using forms::TextBox;

namespace {

// Design colours (0x00BBGGRR) other than system-colour references.
constexpr ColorValue DarkRed = 0x000000C0;
constexpr ColorValue Yellow = 0x0000FFFF;
constexpr ColorValue White = 0x00FFFFFF;
constexpr ColorValue Red = 0x000000FF;
constexpr ColorValue Green = 0x00008000;
constexpr ColorValue Blue = 0x00C00000;

// Places are pixels at 96 dpi (15 twips per pixel), relative to the client area.
template <typename W> W *place(W *widget, int left, int top, int width, int height)
{
    widget->setGeometry(left, top, width, height);
    return widget;
}

TextBox *channelBox(QWidget *parent, ColorValue back, const char *tooltip)
{
    auto *box = new TextBox(parent);
    box->setBackColor(back);
    box->setForeColor(White);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setFont(quilloFont(FontFace::CourierNew, 9.75, true));
    box->setToolTip(QString::fromLatin1(tooltip));
    return box;
}

Label *channelLabel(QWidget *parent, const char *caption)
{
    auto *label = new Label(parent);
    label->setText(QString::fromLatin1(caption));
    label->setBackColor(forms::SysButtonShadow);
    label->setFont(quilloFont(FontFace::ArialNarrow, 12, true));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

forms::CommandButton *pictureButton(QWidget *parent, const char *tooltip)
{
    auto *button = new forms::CommandButton(parent);
    button->setToolTip(QString::fromLatin1(tooltip));
    button->setIconSize(QSize(16, 16));
    return button;
}

} // namespace

frmColorRef::frmColorRef(const Services &services, QWidget *parent) : QMainWindow(parent), m_services(services)
{
    setWindowTitle(QStringLiteral("Quillo (Tintwork)"));
    // A fixed single border with a minimise box and no maximise box.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
        | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowIcon(quilloIcon());

    m_client = new QWidget(this);
    m_client->setFixedSize(392, 263);
    m_client->setAutoFillBackground(true);
    QPalette back = m_client->palette();
    back.setColor(QPalette::Window, forms::toQColor(forms::SysButtonShadow, back));
    m_client->setPalette(back);
    setCentralWidget(m_client);

    createControls();
    createMenus();
    wireWindowCommands();
    wireBlendBar();
    wireZoomScroll();
    wireImageLoading();
    wireCustomColors();
    wireEyedropper();
    wireWorkbench();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

frmColorRef::~frmColorRef() = default;

void frmColorRef::createControls()
{
    QWidget *c = m_client;
    // Created from the bottom of the z-order up: a later sibling stacks above an earlier one.
    lblR = place(channelLabel(c, "R"), 304, 8, 14, 20);
    lblB = place(channelLabel(c, "B"), 304, 56, 13, 20);
    lblG = place(channelLabel(c, "G"), 304, 32, 15, 20);

    lblVB = place(new Label(c), 300, 236, 21, 21);
    lblVB->setTextFormat(Qt::PlainText);
    lblVB->setText(QStringLiteral("&H"));
    lblVB->setTransparent(true);
    lblVB->setFont(quilloFont(FontFace::ArialNarrow, 11.25, true));

    // Cells 2, 5, 8 and 11 form the visible column; the rest stand beyond the client area.
    static constexpr std::array<int, 15> cellTops { 56, 72, 44, 92, 108, 72, 128, 144, 100, 172, 188, 128, 212, 228,
        244 };
    for (int i = 14; i >= 0; --i) {
        const bool visible = i == 2 || i == 5 || i == 8 || i == 11;
        auto *cell
            = visible ? place(new Label(c), 356, cellTops[i], 33, 29) : place(new Label(c), 408, cellTops[i], 33, 17);
        cell->setBackColor(White);
        cell->setToolTip(QStringLiteral("BlendBar: Click to make blended color the current color"));
        lblBlend[i] = cell;
    }

    Image2 = new forms::ImageControl(nullptr);
    Image2->setParent(this);
    Image2->setVisible(false);
    Image2->setLeft(404);
    Image2->setTop(12);
    Image2->setWidth(45);
    Image2->setHeight(41);

    Label1 = place(new Label(c), 300, 204, 41, 21);
    Label1->setText(QStringLiteral("SNES"));
    Label1->setTransparent(true);
    Label1->setFont(quilloFont(FontFace::ArialNarrow, 11.25, true));

    cmdChange = place(pictureButton(c, "Select a cutom color to view"), 308, 132, 37, 33);
    static_cast<QToolButton *>(cmdChange)->setIcon(QIcon(QStringLiteral(":/quillo/change.png")));

    txtR = place(channelBox(c, Red, "Red value for selected color"), 316, 4, 33, 25);
    txtB = place(channelBox(c, Blue, "Blue value for selected color"), 316, 52, 33, 25);
    txtG = place(channelBox(c, Green, "Green value for selected color"), 316, 28, 33, 25);

    txtVB = place(new TextBox(c), 320, 236, 69, 22);
    txtVB->setBackColor(forms::SysTooltipBack);
    txtVB->setFont(quilloFont(FontFace::CourierNew, 12, true));
    txtVB->setMaxLength(6);
    txtVB->setToolTip(QStringLiteral("VB Hex Code"));

    auto *pick = place(pictureButton(c, "Pick a color"), 308, 88, 37, 33);
    pick->setIcon(QIcon(QStringLiteral(":/quillo/pick.png")));
    pick->setBackColor(forms::SysButtonShadow);
    cmdPick = pick;

    tmrPick = new QTimer(this);

    picAnchor[0] = place(new PictureBox(c), 355, 4, 35, 36);
    picAnchor[1] = place(new PictureBox(c), 356, 160, 35, 35);
    for (int i = 0; i < 2; ++i) {
        picAnchor[i]->setBackColor(i == 0 ? Yellow : DarkRed);
        picAnchor[i]->setForeColor(forms::SysWindowText);
        picAnchor[i]->setToolTip(QStringLiteral("Right click to blend current color"));
    }

    // The viewport's place and size are its outer ones, the border included; Image1 is placed
    // in the drawing area inside it.
    picColor = place(new PictureBox(c), 0, 0, 281, 241);
    picColor->setBorder(true);
    picColor->setBackColor(forms::SysButtonShadow);
    Image1 = new forms::ImageControl(picColor);
    Image1->setWidth(84);
    Image1->setHeight(94);
    Image1->setStretch(true);
    Image1->setEnabled(false);
    Image1->setToolTip(QStringLiteral("Left click to zoom in, right click to zoom out"));
    picColor->setToolTip(QString());

    VScroll1 = place(new forms::ScrollBar(Qt::Vertical, c), 280, 0, 17, 241);
    HScroll1 = place(new forms::ScrollBar(Qt::Horizontal, c), 0, 240, 281, 17);

    Picture1 = place(new PictureBox(c), 308, 164, 37, 33);
    Picture1->setBorder(true);
    Picture1->setBackColor(forms::SysButtonShadow);

    Text1 = place(new TextBox(c), 340, 204, 49, 22);
    Text1->setBackColor(forms::SysTooltipBack);
    Text1->setForeColor(DarkRed);
    Text1->setFont(quilloFont(FontFace::CourierNew, 12, true));
    Text1->setMaxLength(6);
    Text1->setToolTip(QStringLiteral("Snes Color"));

    Frame1 = place(new QWidget(c), 0, 0, 393, 265);
    Frame1->setAutoFillBackground(true);
    Frame1->setPalette(m_client->palette());
    Text2 = place(new forms::MultiLineTextBox(Frame1), 4, 8, 381, 249);
    Frame1->setVisible(false);

    for (TextBox *box : { txtR, txtG, txtB, txtVB }) {
        box->setContextMenuPolicy(Qt::DefaultContextMenu);
    }
    connect(txtR, &TextBox::Change, this, &frmColorRef::txtR_Change);
    connect(txtG, &TextBox::Change, this, &frmColorRef::txtG_Change);
    connect(txtB, &TextBox::Change, this, &frmColorRef::txtB_Change);
    connect(txtVB, &TextBox::Change, this, &frmColorRef::txtVB_Change);
    connect(txtR, &TextBox::GotFocus, this, &frmColorRef::txtR_GotFocus);
    connect(txtG, &TextBox::GotFocus, this, &frmColorRef::txtG_GotFocus);
    connect(txtB, &TextBox::GotFocus, this, &frmColorRef::txtB_GotFocus);
    connect(txtVB, &TextBox::GotFocus, this, &frmColorRef::txtVB_GotFocus);
}

void frmColorRef::createMenus()
{
    auto action = [this](QMenu *menu, const char *caption, QKeySequence shortcut) {
        QAction *a = menu->addAction(QString::fromLatin1(caption));
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
        return a;
    };
    mnufile = menuBar()->addMenu(QStringLiteral("&File"));
    mnu_picture = action(mnufile, "Open Image File", QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuTop = action(mnufile, "Always On Top", QKeySequence(Qt::CTRL | Qt::Key_T));
    mnuNotTop = action(mnufile, "Not Always On Top", QKeySequence(Qt::CTRL | Qt::Key_N));
    mnu_spacer = mnufile->addSeparator();
    mnu_exit = action(mnufile, "E&xit", QKeySequence());
    mnuTools = menuBar()->addMenu(QStringLiteral("&Tools"));
    mnuWorkbench = action(mnuTools, "Palette &Workbench", QKeySequence(Qt::CTRL | Qt::Key_P));
    mnuAddToRow = action(mnuTools, "Add Color to &Row", QKeySequence(Qt::CTRL | Qt::Key_R));
    mnuSetRomColor = action(mnuTools, "Set R&OM Color from Current", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    mnuTools->addSeparator();
    mnuPasteImage = action(mnuTools, "Paste &Image", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    mnuHelp = menuBar()->addMenu(QStringLiteral("Help"));
    mnuQuilloHelp = action(mnuHelp, "Quillo &Help", QKeySequence(Qt::CTRL | Qt::Key_H));
    mnuAbout = action(mnuHelp, "&About", QKeySequence(Qt::CTRL | Qt::Key_A));

    // Exit ends the program at once: exit() leaves the event loop without closing the window,
    // so no close event and no Unload run. The workbench's question comes first.
    connect(mnu_exit, &QAction::triggered, this, [this] {
        if (confirmLeave())
            QCoreApplication::exit(0);
    });
}

void frmColorRef::Load(const std::optional<QString> &startFile)
{
    // The screen's twips per pixel, from its logical dots per inch.
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    TwipsX = modMisc::NearestInt32(1440.0 / s->logicalDotsPerInchX());
    TwipsY = modMisc::NearestInt32(1440.0 / s->logicalDotsPerInchY());
    // The stored custom colours.
    loadCustomColors();
    // The colour dialog starts on the viewport's design colour: the reference itself.
    DialogColor = picColor->BackColor();
    // The first refresh, from the design colour 0x80000010.
    Update_Readouts();
    // The blend cells between the anchors' design colours.
    Fill_BlendBar();
    // The Open dialog, before the window is shown; a cancel ends the start-up here. A file
    // given on the command line stands for the dialog's choice.
    if (startFile) {
        CommonDialog1.FileName = *startFile;
        openImageFile(CommonDialog1.FileName, true);
    } else {
        Open_Image_File(true);
    }
}

void frmColorRef::showCentred()
{
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    adjustSize();
    const QRect area = s->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
    // The frame's size is known only once the window manager has framed the window; the
    // first activation centres the frame itself.
    m_centrePending = true;
    show();
}

bool frmColorRef::event(QEvent *event)
{
    if (fileDragEvent(event))
        return true;
    if (event->type() == QEvent::WindowActivate && m_centrePending)
        centreFrameOnScreen(20);
    return QMainWindow::event(event);
}

void frmColorRef::centreFrameOnScreen(int triesLeft)
{
    // The frame is known only once the window manager has framed the window, and a manager
    // may still be placing it when it is first activated: check again shortly until the frame
    // stands centred, for a second at most.
    if (!m_centrePending)
        return;
    const bool frameKnown = frameGeometry() != geometry();
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QPoint offset = s->availableGeometry().center() - frameGeometry().center();
    if (frameKnown && offset.manhattanLength() > 1)
        move(pos() + offset);
    if ((frameKnown && offset.manhattanLength() <= 1) || triesLeft <= 0) {
        m_centrePending = false;
        return;
    }
    QTimer::singleShot(50, this, [this, triesLeft] { centreFrameOnScreen(triesLeft - 1); });
}

void frmColorRef::closeEvent(QCloseEvent *event)
{
    if (!confirmLeave()) {
        event->ignore();
        return;
    }
    Unload();
    event->accept();
    emit unloaded();
}

void frmColorRef::Unload()
{
    saveCustomColors();
}

ColorValue frmColorRef::currentColor() const
{
    return picColor->BackColor();
}

void frmColorRef::setCurrentColor(ColorValue color)
{
    picColor->setBackColor(color);
    emit currentColorSet(color);
}
