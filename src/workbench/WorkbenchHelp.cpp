// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "workbench/WorkbenchHelp.h"

#include "forms/OnScreen.h"
#include "forms/Placement.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace workbench {

namespace {

const char *const Page = R"(<h2>Palette Workbench</h2>
<p>The workbench takes colours picked in the main window to a ROM's palettes and back out as a
patch. Words are written <tt>$7FFF</tt> (the SNES word: 5 bits each of blue, green and red),
their bytes as they stand in the ROM <tt>FF 7F</tt>, screen colours <tt>#RRGGBB</tt>.</p>

<h3>1. Pick the colours (Row section)</h3>
<p>In the main window press the eyedropper button and point at the picture; the magnifier here
shows the pixels around the pointer, the arrow keys move it by one pixel, a click or
<b>Escape</b> ends picking with the last colour kept. <b>Ctrl+R</b> in either window adds the
current colour to the row (16 at most); the status bar says which place it took.</p>
<p>In the row, click a swatch or move with the <b>arrow keys</b>, <b>Home</b> and <b>End</b>;
Shift chooses the other end of a blend, <b>Ctrl+B</b> fills the place between with colours in
the console's levels. <b>Delete</b> removes the chosen colour; drag a swatch to move it.</p>

<h3>Screen colors</h3>
<p>A picture shows each of the console's 5-bit levels as an 8-bit value, and not every emulator
or screenshot shows them alike. <b>Row &gt; Screen Colors</b> chooses how a picked colour goes
back to its word: <b>Auto</b> (the curve under which most of the open picture's colours are
exact; with no picture, the row's), <b>Bit replication</b>, <b>Shift</b>, <b>Scaled</b>,
<b>Gamma ramp</b> (an emulator's colour correction) or <b>Custom File...</b>, a curve of your
own. The line under the row says which is in use and, where another built-in curve fits the
row better, offers it. A picked colour's word follows the curve; a word taken from a ROM, a file
of words or the clipboard stays that word, whatever the curve.</p>

<h3>2. Find them in the ROM (ROM section)</h3>
<p><b>Ctrl+Shift+O</b> opens a ROM. Check the row's colours to look for, choose the order,
window and tolerance (a screenshot taken through a colour filter may need a level or two), and
press <b>Ctrl+F</b>. The hits are listed best first; <b>F3</b> and <b>Shift+F3</b> step through
them. Matched says how many of the checked colours stand at a hit now.</p>
<p>Or save a state in the emulator at the scene you want to change and press
<b>Ctrl+Shift+T</b> (Find Palettes of State): every palette of the state's colour memory is
listed where it stands in the ROM, with its place in colour memory; "partial" marks one the
game changed while it ran.</p>

<h3>Or find the picture's palettes (Picture section)</h3>
<p>With a picture open in the main window and a ROM open here, <b>ROM &gt; Find Palettes of
Picture</b> (<b>Ctrl+Shift+F</b>) looks for the palettes that hold the picture's colours,
read through the screen colors: choose the palette size and how many of the picture's colours
a palette must hold at least, and press <b>Find</b>. The hits are listed with how many pixels
each covers; the preview dims the pixels the chosen one does not. Activate a hit to edit it in
the Palette section, or press <b>Add Palette to Row</b> to take its words into the row, as
words.</p>

<h3>Or find a saved state's palettes (State section)</h3>
<p>With a ROM open, <b>ROM &gt; Find Palettes of State...</b> (<b>Ctrl+Shift+T</b>) opens a
state an emulator saved of the game (or a dump of its colour memory) and lists where the
palettes of its colour memory stand in the ROM; <b>Add Palette to Row</b> takes a hit's words
into the row, as words.</p>

<h3>3. Edit the palette (Palette section)</h3>
<p>The palette at the chosen hit is shown with the palettes around it, 16 words a line from the
hit's first word on, the words the search found marked in a corner and the selected word outlined. Move with the arrow
keys, <b>Home</b>/<b>End</b> and <b>Page Up</b>/<b>Page Down</b>; <b>Alt+Left</b>,
<b>Alt+Right</b> move the view by a word (where palettes start), <b>Alt+Up</b>,
<b>Alt+Down</b> by a palette and <b>Alt+Page Up</b>, <b>Alt+Page Down</b> by a page.</p>
<p>Change the selected colour by its word, its red, green and blue (0 to 31) or its
<tt>#RRGGBB</tt>: the ROM follows as you type, and each box's edit is one step to undo.
<b>Ctrl+Shift+R</b>, in either window, sets it from the main window's current colour.
<b>Ctrl+Shift+W</b> (Write Row to ROM) writes the whole row from the selected word on, the words
the row shows; where one changed since you last changed the row (another picture's screen
colors, another program's row), it lists them and asks first.</p>
<p><b>Ctrl+Z</b> undoes the workbench's last change, of the row or of the ROM, as the Edit menu
names it; in a text box it undoes the box's typing.</p>

<h3>See the edit (Preview and Graphics sections)</h3>
<p><b>Ctrl+Shift+F</b> (Find Palettes of Picture) scans the ROM for the palettes of the picture
open in the main window. The Preview section then shows that picture drawn with the ROM's words
as they are now, edited and not saved: the pixels of the ticked palettes (the chosen hit's until
you tick your own) take their words' colours at every keystroke. <b>F6</b> shows Before and
After; File &gt; Export Preview... writes it as a PNG.</p>
<p>The Graphics section draws the ROM's bytes from an offset as 8 x 8 tiles (2, 4 or 8 bits a
pixel, or Mode 7) with the chosen hit's palette, the row or greys. On the tiles, <b>Left</b> and
<b>Right</b> move a tile, <b>Up</b> and <b>Down</b> a row, <b>Page Up</b> and <b>Page Down</b> a
page, <b>Ctrl+Left</b> and <b>Ctrl+Right</b> a byte; <b>Ctrl+G</b> goes to an offset. The
pointer tells a pixel's tile offset, colour index and word.</p>
<h3>4. Save and share</h3>
<p><b>Ctrl+S</b> saves the ROM with its checksum fixed (the ROM line says "will be fixed on
save" while edits are unsaved); <b>Ctrl+Shift+S</b> saves a copy. <b>Ctrl+Shift+E</b> exports an IPS
or BPS patch from the ROM as opened to the ROM as it would be saved. The status bar tells what
each command did.</p>
)";

} // namespace

WorkbenchHelp::WorkbenchHelp(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Palette Workbench Help"));
    auto *layout = new QVBoxLayout(this);
    page = new QTextBrowser(this);
    page->setHtml(QString::fromUtf8(Page));
    page->setOpenLinks(false);
    layout->addWidget(page);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
}

void WorkbenchHelp::showOver(QWidget *owner)
{
    const QScreen *screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    if (!isVisible()) {
        // As tall as the screen allows, about as wide as the workbench.
        resize(std::min(460, area.width() - 40), std::min(620, area.height() - 60));
        const QRect o = owner ? owner->frameGeometry() : area;
        const forms::WindowPos centred
            = forms::CentredOver({ o.left(), o.top(), o.right() + 1, o.bottom() + 1 }, { 0, 0, width(), height() });
        const forms::WindowPos kept = forms::KeptWithin(
            { centred.x, centred.y, centred.x + frameGeometry().width(), centred.y + frameGeometry().height() },
            { area.left(), area.top(), area.right() + 1, area.bottom() + 1 });
        move(kept.x, kept.y);
    }
    show();
    // Its frame is known only once the window manager has framed it.
    forms::keepWithin(this, area);
    raise();
    activateWindow();
}

} // namespace workbench
