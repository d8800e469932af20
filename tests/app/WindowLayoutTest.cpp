// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "ViewerSteps.h"
#include "WindowFixture.h"

#include "app/Fonts.h"
#include "forms/Controls.h"
#include "forms/ImageControl.h"
#include "forms/SystemColors.h"
#include "forms/TextBox.h"

#include <QAction>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>

using namespace forms;

// Checks the main window against its fixed design: the place, stacking order, captions, colours
// and fonts of its controls, its menus, its state at start and the pixels it paints. The tests add
// no setup of their own; each takes the window made by the base fixture and reads its public
// members directly. The last two tests grab the client area into an image and compare single
// pixels with the window's own palette, so they do not depend on one colour scheme. The numbers in
// the tables are the design itself, so a deliberate change to the form has to be made here too.
class WindowLayout : public WindowFixture { };

namespace {

// The controls a user sees and uses: every direct child of the client area that is shown there.
QList<QWidget *> shownControls(frmColorRef &w)
{
    QList<QWidget *> shown;
    for (QWidget *control : w.clientArea()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (control->isVisible() && w.clientArea()->rect().intersects(control->geometry()))
            shown.append(control);
    return shown;
}

} // namespace

TEST_F(WindowLayout, EveryShownControlLiesWholeInsideTheClientAreaAndTheUserReachesItAtItsCentre)
{
    frmColorRef &w = *window;
    const QList<QWidget *> shown = shownControls(w);
    // The viewport, its two bars, the swatch, two buttons, four boxes, the SNES box, two
    // anchors, four labels and the SNES label, the four cells of the blend column.
    EXPECT_EQ(shown.size(), 22);
    for (QWidget *control : shown) {
        SCOPED_TRACE(control->toolTip().toStdString() + " " + control->metaObject()->className());
        EXPECT_TRUE(w.clientArea()->rect().contains(control->geometry()))
            << control->geometry().x() << ", " << control->geometry().y();
        // No other control covers its centre: a click there reaches it (a label lets the click
        // through to what lies under it, so only the controls that take clicks are asked).
        if (control->testAttribute(Qt::WA_TransparentForMouseEvents))
            continue;
        QWidget *reached = w.clientArea()->childAt(control->geometry().center());
        EXPECT_TRUE(reached == control || control->isAncestorOf(reached));
    }
    // The blend cells beyond the column stand outside the client area, where no user reaches them.
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(shown.contains(w.lblBlend[i]), i == 2 || i == 5 || i == 8 || i == 11) << "lblBlend(" << i << ")";
    EXPECT_EQ(w.Frame1->parentWidget(), w.clientArea());
    EXPECT_EQ(w.Text2->parentWidget(), w.Frame1);
}

TEST_F(WindowLayout, TheControlsStandWhereEachBelongsToTheOthers)
{
    frmColorRef &w = *window;
    const auto rect = [](const QWidget *c) { return c->geometry(); };
    const QRect viewport = rect(w.picColor);
    // The viewport at the client area's top-left corner, its bars along its bottom and right
    // edges, as long as it is.
    EXPECT_EQ(viewport.topLeft(), QPoint(0, 0));
    EXPECT_EQ(rect(w.HScroll1).left(), viewport.left());
    EXPECT_EQ(rect(w.HScroll1).width(), viewport.width());
    EXPECT_NEAR(rect(w.HScroll1).top(), viewport.bottom(), 1);
    EXPECT_EQ(rect(w.VScroll1).top(), viewport.top());
    EXPECT_EQ(rect(w.VScroll1).height(), viewport.height());
    EXPECT_NEAR(rect(w.VScroll1).left(), viewport.right(), 1);

    // Right of the viewport and its bar: the readouts, the buttons and the blend bar.
    for (QWidget *control : shownControls(w)) {
        if (control != w.picColor && control != w.HScroll1 && control != w.VScroll1) {
            EXPECT_GT(control->x(), rect(w.VScroll1).right()) << control->toolTip().toStdString();
        }
    }

    // The channel boxes in a column, red over green over blue, each label on its box's row and
    // left of it.
    const struct {
        QWidget *label;
        QWidget *box;
    } channels[] = { { w.lblR, w.txtR }, { w.lblG, w.txtG }, { w.lblB, w.txtB } };
    for (int i = 0; i < 3; ++i) {
        EXPECT_LT(channels[i].label->x(), channels[i].box->x());
        EXPECT_TRUE(rect(channels[i].box).contains(QPoint(channels[i].box->x(), rect(channels[i].label).center().y())));
        if (i > 0) {
            EXPECT_EQ(channels[i].box->x(), channels[i - 1].box->x());
            EXPECT_GT(channels[i].box->y(), channels[i - 1].box->y());
        }
    }
    // Below them, in this order: the pick button, the colour button, the swatch, the SNES word
    // and the hex code, each with its label on its left.
    const QList<QWidget *> down { w.txtB, w.cmdPick, w.cmdChange, w.Picture1, w.Text1, w.txtVB };
    for (qsizetype i = 1; i < down.size(); ++i)
        EXPECT_GE(down[i]->y(), rect(down[i - 1]).bottom() - 1) << i;
    EXPECT_LT(w.Label1->x(), w.Text1->x());
    EXPECT_LT(w.lblVB->x(), w.txtVB->x());

    // The blend column between the two anchors, at the client area's right edge.
    const QList<QWidget *> column { w.picAnchor[0], w.lblBlend[2], w.lblBlend[5], w.lblBlend[8], w.lblBlend[11],
        w.picAnchor[1] };
    for (qsizetype i = 1; i < column.size(); ++i) {
        EXPECT_GE(column[i]->y(), rect(column[i - 1]).bottom() - 1) << i;
        EXPECT_LE(std::abs(column[i]->x() - column[0]->x()), 1) << i;
    }
    EXPECT_GT(w.picAnchor[0]->x(), rect(w.txtR).right());
}

TEST_F(WindowLayout, TabReachesEveryBoxTheUserTypesIn)
{
    frmColorRef &w = *window;
    const QList<QWidget *> boxes { w.txtR, w.txtG, w.txtB, w.txtVB, w.Text1 };
    QList<QWidget *> reached;
    QWidget *at = w.txtR;
    // Round the focus chain once, from the red box back to it.
    for (int steps = 0; steps < 100; ++steps) {
        if (boxes.contains(at) && !reached.contains(at))
            reached.append(at);
        at = at->nextInFocusChain();
        if (at == w.txtR)
            break;
    }
    EXPECT_EQ(at, w.txtR);
    for (QWidget *box : boxes) {
        EXPECT_TRUE(reached.contains(box)) << box->toolTip().toStdString();
        EXPECT_TRUE(box->focusPolicy() & Qt::TabFocus) << box->toolTip().toStdString();
    }
}

// Reads the stored properties rather than painted pixels, so the ampersand in a label counts as
// part of its text.
TEST_F(WindowLayout, CaptionsTooltipsColoursAndFonts)
{
    frmColorRef &w = *window;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quillo (Tintwork)"));
    EXPECT_EQ(w.Label1->text(), QStringLiteral("SNES"));
    EXPECT_EQ(w.lblVB->text(), QStringLiteral("&H"));
    EXPECT_EQ(w.lblR->text(), QStringLiteral("R"));
    EXPECT_EQ(w.lblG->text(), QStringLiteral("G"));
    EXPECT_EQ(w.lblB->text(), QStringLiteral("B"));

    struct Tip {
        QWidget *widget;
        const char *text;
    };
    for (const Tip &t :
        { Tip { w.Text1, "Snes Color" }, Tip { w.txtVB, "VB Hex Code" }, Tip { w.txtR, "Red value for selected color" },
            Tip { w.txtG, "Green value for selected color" }, Tip { w.txtB, "Blue value for selected color" },
            Tip { w.cmdPick, "Pick a color" }, Tip { w.cmdChange, "Select a cutom color to view" },
            Tip { w.picAnchor[0], "Right click to blend current color" },
            Tip { w.picAnchor[1], "Right click to blend current color" },
            Tip { w.lblBlend[5], "BlendBar: Click to make blended color the current color" } })
        EXPECT_EQ(t.widget->toolTip(), QString::fromLatin1(t.text)) << t.text;

    EXPECT_EQ(w.picAnchor[0]->BackColor(), 0x0000FFFF);
    EXPECT_EQ(w.picAnchor[1]->BackColor(), 0x000000C0);
    EXPECT_EQ(w.picAnchor[0]->ForeColor(), SysWindowText);
    EXPECT_EQ(w.Picture1->BackColor(), SysButtonShadow);
    EXPECT_EQ(w.Text1->BackColor(), SysTooltipBack);
    EXPECT_EQ(w.Text1->ForeColor(), 0x000000C0);
    EXPECT_EQ(w.txtVB->BackColor(), SysTooltipBack);
    EXPECT_EQ(w.lblG->BackColor(), SysButtonShadow);
    EXPECT_EQ(w.txtVB->maxLength(), 6);
    EXPECT_EQ(w.Text1->maxLength(), 6);
    // The alignment is a set of flags, so only the right-align bit is tested and the vertical part
    // may be anything.
    for (TextBox *box : { w.txtR, w.txtG, w.txtB })
        EXPECT_TRUE(box->alignment() & Qt::AlignRight);

    struct FontCase {
        QWidget *widget;
        FontFace face;
        double points;
    };
    for (const FontCase &f :
        { FontCase { w.txtR, FontFace::CourierNew, 9.75 }, FontCase { w.txtVB, FontFace::CourierNew, 12 },
            FontCase { w.Text1, FontFace::CourierNew, 12 }, FontCase { w.Label1, FontFace::ArialNarrow, 11.25 },
            FontCase { w.lblVB, FontFace::ArialNarrow, 11.25 }, FontCase { w.lblR, FontFace::ArialNarrow, 12 } }) {
        EXPECT_DOUBLE_EQ(f.widget->font().pointSizeF(), f.points);
        EXPECT_TRUE(f.widget->font().bold());
        // The face really used is the design's or its metric-compatible stand-in, where the
        // platform has fonts (Qt's offscreen platform on Windows has none).
        if (QFontDatabase::families().isEmpty())
            continue;
        // font() holds the request, while QFontInfo tells which family the font system matched to
        // it. Comparing the request alone would pass even where the face is missing.
        const QString used = QFontInfo(f.widget->font()).family();
        const QStringList allowed = f.face == FontFace::CourierNew
            ? QStringList { QStringLiteral("Courier New"), QStringLiteral("Liberation Mono") }
            : QStringList { QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow") };
        EXPECT_TRUE(allowed.contains(used)) << used.toStdString();
    }
}

TEST_F(WindowLayout, MenusCarryTheirCaptionsAndShortcuts)
{
    frmColorRef &w = *window;
    const QList<QAction *> top = w.menuBar()->actions();
    // The Tools menu of the windows beyond this one stands between File and Help.
    ASSERT_EQ(top.size(), 3);
    EXPECT_EQ(top[0]->text(), QStringLiteral("&File"));
    EXPECT_EQ(top[1]->text(), QStringLiteral("&Tools"));
    EXPECT_EQ(top[1]->menu(), w.mnuTools);
    EXPECT_EQ(top[2]->text(), QStringLiteral("Help"));
    struct Item {
        QAction *action;
        const char *caption;
        QKeySequence shortcut;
    };
    // An empty QKeySequence stands for no shortcut, as for the exit item. The isCheckable check
    // also rules out a tick mark on the two on-top items.
    for (const Item &i : { Item { w.mnu_picture, "Open Image File", QKeySequence(QStringLiteral("Ctrl+O")) },
             Item { w.mnuTop, "Always On Top", QKeySequence(QStringLiteral("Ctrl+T")) },
             Item { w.mnuNotTop, "Not Always On Top", QKeySequence(QStringLiteral("Ctrl+N")) },
             Item { w.mnu_exit, "E&xit", QKeySequence() },
             Item { w.mnuQuilloHelp, "Quillo &Help", QKeySequence(QStringLiteral("Ctrl+H")) },
             Item { w.mnuAbout, "&About", QKeySequence(QStringLiteral("Ctrl+A")) },
             Item { w.mnuPasteImage, "Paste &Image", QKeySequence(QStringLiteral("Ctrl+Shift+V")) } }) {
        EXPECT_EQ(i.action->text(), QString::fromLatin1(i.caption));
        EXPECT_EQ(i.action->shortcut(), i.shortcut) << i.caption;
        EXPECT_FALSE(i.action->isCheckable()) << i.caption;
    }
    // Comparing whole lists pins both the entries and their order, so an added item fails here.
    // For the Tools menu only the last entry is pinned, and others may come before it.
    EXPECT_EQ(
        w.mnufile->actions(), (QList<QAction *> { w.mnu_picture, w.mnuTop, w.mnuNotTop, w.mnu_spacer, w.mnu_exit }));
    EXPECT_TRUE(w.mnu_spacer->isSeparator());
    EXPECT_EQ(w.mnuHelp->actions(), (QList<QAction *> { w.mnuQuilloHelp, w.mnuAbout }));
    EXPECT_EQ(w.mnuTools->actions().last(), w.mnuPasteImage);
}

TEST_F(WindowLayout, TheWindowHasAFixedSizeNoMaximiseBoxAndItsOwnPictures)
{
    frmColorRef &w = *window;
    // Equal minimum and maximum sizes are how a Qt window is kept from being resized.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(w.windowIcon().isNull());
    // An icon can be non-null and still give no pixmap at a size, so one is really asked for.
    EXPECT_FALSE(w.windowIcon().pixmap(48, 48).isNull());
    for (QWidget *button : { w.cmdPick, w.cmdChange })
        EXPECT_FALSE(static_cast<QToolButton *>(button)->icon().isNull());
}

TEST_F(WindowLayout, StartsWithTheHelpPanelHiddenAndAnEmptyDisabledViewport)
{
    frmColorRef &w = *window;
    EXPECT_FALSE(w.Frame1->isVisible());
    EXPECT_FALSE(w.Image1->Enabled());
    EXPECT_TRUE(w.Image1->Picture().isNull());
    EXPECT_EQ(w.tmrPick->interval(), 0);
    EXPECT_FALSE(w.tmrPick->isActive());
    // Fifteen twips to a pixel is 1440 twips per inch at 96 pixels per inch.
    EXPECT_EQ(w.TwipsX, 15);
    EXPECT_EQ(w.TwipsY, 15);
    EXPECT_EQ(w.ZoomLevel, 0);
    // The casts bring both bars to one pointer type, which the braced list needs for its element
    // type to be deduced.
    for (QScrollBar *bar : { static_cast<QScrollBar *>(w.HScroll1), static_cast<QScrollBar *>(w.VScroll1) }) {
        EXPECT_EQ(bar->value(), 0);
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_TRUE(bar->isEnabled());
    }
}

// The buttons are 37 by 33 pixels, so a centred 16-pixel picture starts 10 or 11 columns in and
// ends by column 26. Columns 5 and 30 on row 16 therefore show the bare face on either side.
TEST_F(WindowLayout, ThePickButtonsFaceShowsTheButtonShadowAndTheColourButtonsTheButtonFace)
{
    frmColorRef &w = *window;
    const QImage shot = w.clientArea()->grab().toImage();
    struct Face {
        const char *name;
        QWidget *button;
        QPalette::ColorRole role;
    };
    for (const Face &f :
        { Face { "cmdPick", w.cmdPick, QPalette::Dark }, Face { "cmdChange", w.cmdChange, QPalette::Button } }) {
        // Left of the centred 16 x 16 picture and right of it, inside the 2-pixel edge.
        for (const QPoint at : { QPoint(5, 16), QPoint(30, 16) })
            EXPECT_EQ(QColor(logicalPixel(shot, f.button->geometry().topLeft() + at)).name(),
                w.palette().color(f.role).name())
                << f.name << " at " << at.x() << ", " << at.y();
    }
}

TEST_F(WindowLayout, TheViewportAndTheSwatchHaveASunkenBorderAndThePictureStartsInsideIt)
{
    frmColorRef &w = *window;
    // Every pixel its own colour, so that a shown pixel names its place in the picture.
    QImage picture(40, 30, QImage::Format_RGB32);
    // The largest values are 39 * 6 = 234 and 29 * 8 = 232, which fit in a byte, so no two pixels
    // share a colour.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 6, y * 8, 200));
    showAsLoaded(w, picture);
    const QImage shot = w.clientArea()->grab().toImage();
    const QPalette &palette = w.palette();
    const auto shown = [&](QPoint at) { return QColor(logicalPixel(shot, at)).name(); };

    // A sunken edge two pixels wide: button shadow, then dark shadow on the top and left;
    // highlight, then light on the bottom and right.
    struct Ring {
        int depth;
        QPalette::ColorRole topLeft, bottomRight;
    };
    for (PictureBox *box : { w.picColor, w.Picture1 }) {
        const QRect r = box->geometry();
        for (const Ring ring :
            { Ring { 0, QPalette::Dark, QPalette::Light }, Ring { 1, QPalette::Shadow, QPalette::Midlight } }) {
            // QRect's right() and bottom() are the last column and row inside the box, so
            // subtracting the depth steps inward.
            const int d = ring.depth;
            const struct {
                const char *side;
                QPoint at;
                QPalette::ColorRole role;
            } sides[] = {
                { "top", { r.center().x(), r.top() + d }, ring.topLeft },
                { "left", { r.left() + d, r.center().y() }, ring.topLeft },
                { "bottom", { r.center().x(), r.bottom() - d }, ring.bottomRight },
                { "right", { r.right() - d, r.center().y() }, ring.bottomRight },
            };
            // For the viewport, 281 by 241 at the origin, the outer right point is (280, 120) and
            // the outer bottom one (140, 240). The bars begin at column 280 and row 240, so these
            // two are skipped, while the inner ring at 279 and 239 is still checked.
            for (const auto &side : sides) {
                // The viewport's outermost right column and bottom row lie under its scroll bars.
                if (w.HScroll1->geometry().contains(side.at) || w.VScroll1->geometry().contains(side.at))
                    continue;
                EXPECT_EQ(shown(side.at), palette.color(side.role).name())
                    << (box == w.picColor ? "picColor " : "Picture1 ") << side.side << " ring " << d;
            }
        }
    }

    // Loaded at Left -1, Top -1: the picture's pixel (1, 1) at the inner top-left corner, and
    // its first row and column hidden.
    const QPoint inner = w.picColor->geometry().topLeft() + QPoint(2, 2);
    EXPECT_EQ(shown(inner), QColor(picture.pixel(1, 1)).name());
    // Five right and three down from pixel (1, 1) is pixel (6, 4), with the colour (36, 32, 200).
    // A second point shows that the picture is not scaled.
    EXPECT_EQ(shown(inner + QPoint(5, 3)), QColor(picture.pixel(6, 4)).name());
    // The swatch's drawing area shows its colour.
    EXPECT_EQ(shown(w.Picture1->geometry().center()), palette.color(QPalette::Dark).name());
}
