// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "TestSupport.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <array>
#include <functional>

// Drives Qt's colour dialog as a user does, once it is open.

inline QColorDialog *openColorDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QColorDialog *>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Runs act on the colour dialog that opens next, from inside its modal loop. act answers it
// (OK or Cancel); if it cannot find the dialog, the dialog is rejected by itself.
inline void whenColorDialogOpens(std::function<void(QColorDialog *)> act)
{
    QTimer::singleShot(0, [act = std::move(act)] {
        if (!waitUntil([] { return openColorDialog() && openColorDialog()->isActiveWindow(); })) {
            if (QColorDialog *dialog = openColorDialog())
                dialog->reject();
            return;
        }
        act(openColorDialog());
    });
}

inline void clickButton(QColorDialog *dialog, QDialogButtonBox::StandardButton which)
{
    auto *box = dialog->findChild<QDialogButtonBox *>();
    QTest::mouseClick(box->button(which), Qt::LeftButton);
}

// Makes colour the dialog's current colour and adds it to the custom colours, in the slot
// after the last one added (the dialog starts at slot 0).
inline void addCustomColor(QColorDialog *dialog, const QColor &colour)
{
    dialog->setCurrentColor(colour);
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        if (button->text() == QStringLiteral("&Add to Custom Colors")) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    // Qt leaves the custom colours out on a screen under 480 x 350 logical pixels.
    ADD_FAILURE() << "the colour dialog has no button to add a custom colour (screen "
                  << dialog->screen()->geometry().width() << " x " << dialog->screen()->geometry().height() << ")";
}

// Sixteen colours that differ in every channel.
inline std::array<QColor, 16> sixteenColors()
{
    std::array<QColor, 16> colours;
    for (int i = 0; i < 16; ++i)
        colours[static_cast<std::size_t>(i)] = QColor(16 * i + 1, 255 - 7 * i, 3 * i + 100);
    return colours;
}
