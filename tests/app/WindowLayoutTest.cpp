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

using namespace forms;

// Checks the main window against its fixed design: the place, stacking order, captions, colours
// and fonts of its controls, its menus, its state at start and the pixels it paints. The tests add
// no setup of their own; each takes the window made by the base fixture and reads its public
// members directly. The last two tests grab the client area into an image and compare single
// pixels with the window's own palette, so they do not depend on one colour scheme. The numbers in
// the tables are the design itself, so a deliberate change to the form has to be made here too.
class WindowLayout : public WindowFixture { };

// A child's geometry is relative to its parent, so the rectangles count from the client area's
// corner, except that Text2 lies inside Frame1 and counts from there. Frame1, 393 by 265, covers
// the whole 392 by 263 client area.
TEST_F(WindowLayout, EveryControlStandsAtItsPixelPlace)
{
    frmColorRef &w = *window;
    struct Place {
        const char *name;
        QWidget *widget;
        QRect rect;
    };
    const QList<Place> places {
        { "Frame1", w.Frame1, { 0, 0, 393, 265 } },
        { "Text2", w.Text2, { 4, 8, 381, 249 } },
        { "Text1", w.Text1, { 340, 204, 49, 22 } },
        { "Picture1", w.Picture1, { 308, 164, 37, 33 } },
        { "HScroll1", w.HScroll1, { 0, 240, 281, 17 } },
        { "VScroll1", w.VScroll1, { 280, 0, 17, 241 } },
        { "picColor", w.picColor, { 0, 0, 281, 241 } },
        { "picAnchor(1)", w.picAnchor[1], { 356, 160, 35, 35 } },
        { "picAnchor(0)", w.picAnchor[0], { 355, 4, 35, 36 } },
        { "cmdPick", w.cmdPick, { 308, 88, 37, 33 } },
        { "txtVB", w.txtVB, { 320, 236, 69, 22 } },
        { "txtG", w.txtG, { 316, 28, 33, 25 } },
        { "txtB", w.txtB, { 316, 52, 33, 25 } },
        { "txtR", w.txtR, { 316, 4, 33, 25 } },
        { "cmdChange", w.cmdChange, { 308, 132, 37, 33 } },
        { "Label1", w.Label1, { 300, 204, 41, 21 } },
        { "lblVB", w.lblVB, { 300, 236, 21, 21 } },
        { "lblG", w.lblG, { 304, 32, 15, 20 } },
        { "lblB", w.lblB, { 304, 56, 13, 20 } },
        { "lblR", w.lblR, { 304, 8, 14, 20 } },
    };
    for (const Place &p : places)
        EXPECT_EQ(p.widget->geometry(), p.rect) << p.name;

    // The tops are listed by array index, not from top to bottom. Indices 2, 5, 8 and 11 have the
    // tops 44, 72, 100 and 128, a step of 28 with a height of 29, so neighbours share one pixel
    // row.
    const std::array<int, 15> tops { 56, 72, 44, 92, 108, 72, 128, 144, 100, 172, 188, 128, 212, 228, 244 };
    for (int i = 0; i < 15; ++i) {
        // The other eleven labels stand at x 408, beyond the client width of 392, so they exist
        // but cannot be seen.
        const bool visible = i == 2 || i == 5 || i == 8 || i == 11;
        EXPECT_EQ(w.lblBlend[i]->geometry(), visible ? QRect(356, tops[i], 33, 29) : QRect(408, tops[i], 33, 17))
            << "lblBlend(" << i << ")";
        // Only the column between the anchors lies inside the client area.
        EXPECT_EQ(w.clientArea()->rect().intersects(w.lblBlend[i]->geometry()), visible) << i;
    }
    EXPECT_EQ(w.Image1->geometry(), QRectF(0, 0, 84, 94));
    EXPECT_EQ(w.Image2->geometry(), QRectF(404, 12, 45, 41));
    EXPECT_FALSE(w.Image2->Visible());
    EXPECT_EQ(w.clientArea()->size(), QSize(392, 263));
}

TEST_F(WindowLayout, ControlsStackFromTheHelpPanelDown)
{
    frmColorRef &w = *window;
    // From the top of the z-order down; a widget later in its parent's children stacks higher.
    const QList<QWidget *> topDown { w.Frame1, w.Text1, w.Picture1, w.HScroll1, w.VScroll1, w.picColor, w.picAnchor[1],
        w.picAnchor[0], w.cmdPick, w.txtVB, w.txtG, w.txtB, w.txtR, w.cmdChange, w.Label1, w.lblVB, w.lblG, w.lblB,
        w.lblR };
    // Children are listed from the bottom of the stack up, so prepending gives a list from the top
    // down. Filtering by topDown leaves out the blend labels and other children without a place in
    // that list, and the null cast leaves out children that are not widgets.
    QList<QWidget *> stacking;
    for (QObject *child : w.clientArea()->children())
        if (auto *widget = qobject_cast<QWidget *>(child); widget && topDown.contains(widget))
            stacking.prepend(widget);
    EXPECT_EQ(stacking, topDown);
    // Text2 is missing from the list above because it is a child of Frame1 and stacks only among
    // that panel's children.
    EXPECT_EQ(w.Text2->parentWidget(), w.Frame1);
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
