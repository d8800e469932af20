// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "app/HelpText.h"

#include <QStringList>

QString helpText()
{
    // One entry a line; the topic paragraphs are one line each, however long, and the box
    // wraps them at its width.
    static const char *const lines[] = {
        "::::::::::::::",
        "Quillo (Tintwork)",
        "::::::::::::::",
        "",
        "",
        "INTRODUCTION",
        "-------------",
        "Quillo is a tool to help anybody find the palettes in SNES game images: it shows the red, green "
        "and blue values, the hex color code and the SNES color of any color you pick.",
        "",
        "HOW TO USE",
        "-----------",
        "When the program starts, a dialog asks you for a picture file to open. Nearly every kind of "
        "picture can be opened. The picture is shown in the box on the left, and the scroll bars move "
        "around it.",
        "",
        "ZOOM IN- To zoom in on the image simply left click on the image. ",
        "",
        "ZOOM OUT- To zoom out on the image simply right click on the image. ",
        "",
        "EYE DROPPER- The eye dropper tool is used to select a color in the image or even outside of the "
        "image. Click the eye dropper button, then anywhere on the screen. While the mouse moves, the red, "
        "green and blue boxes follow the color under the pointer; a left click selects it. The SNES color "
        "then stands in the box labelled SNES and the hex color code below it. Repeat for another color.",
        "",
        "BLEND BAR- The blend bar is great for rom hacking. It helps you blend text or other objects into "
        "backgrounds. A right click on the top or the bottom box of the blend bar sets that box to the "
        "active color.",
        "",
        "CUSTOM COLOR- The custom color button is handy for inputting your own custom colors into a Snes "
        "rom. Click the button and choose a color; it is shown in the box below the button, and the eye "
        "dropper then gives its SNES color.",
        "",
        "FILE OPEN- Use this to open another image file to work with.",
        "",
        "ALWAYS ON TOP- Use this to keep Quillo always on top of other windows. Handy when you have a hex "
        "editor open at the same time.",
        "",
        "NOT ALWAYS ON TOP- This returns Quillo back to its normal state of not being on top all the time.",
        "",
        "Quillo HELP- This opens up the help menu text box which contains this document. To close help "
        "just double click the text box.",
        "",
        "DOUBLE CLICK TO CLOSE HELP",
    };
    QString text;
    for (const char *line : lines)
        text += QString::fromLatin1(line) + QStringLiteral("\r\n");
    return text;
}

QString aboutText()
{
    return QStringLiteral("Quillo (Tintwork), made by The Quillo developers, 2026");
}

QString aboutTitle()
{
    return QStringLiteral("Quillo");
}
