// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "FakeDialogs.h"
#include "app/frmColorRef.h"

#include <QIcon>
#include <QImage>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

struct Picture {
    const char *path;
    int size;
};

// The pictures are compiled into quillo_ui; a program linking it must find them without
// initialising anything itself.
TEST(Pictures, AreCompiledInWithTheirSizesAndAtMost256Colours)
{
    const Picture pictures[] = {
        { ":/quillo/quillo.png", 48 },
        { ":/quillo/pick.png", 16 },
        { ":/quillo/change.png", 16 },
    };
    for (const Picture &p : pictures) {
        SCOPED_TRACE(p.path);
        const QImage image(QString::fromLatin1(p.path));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(p.size, p.size));
        // Stored with a palette: the window's icon is a 256-colour picture.
        EXPECT_EQ(image.format(), QImage::Format_Indexed8);
        EXPECT_LE(image.colorCount(), 256);
        EXPECT_TRUE(image.hasAlphaChannel());
        EXPECT_FALSE(QIcon(QString::fromLatin1(p.path)).isNull());
    }
}

TEST(Pictures, TheWindowShowsItsIconAndTheTwoButtonPictures)
{
    FakeDialogs dialogs;
    Services services;
    services.dialogs = &dialogs;
    frmColorRef window(services);

    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_FALSE(window.windowIcon().pixmap(48, 48).isNull());
    for (QWidget *button : { window.cmdPick, window.cmdChange }) {
        auto *toolButton = qobject_cast<QToolButton *>(button);
        ASSERT_NE(toolButton, nullptr);
        EXPECT_FALSE(toolButton->icon().isNull()) << toolButton->toolTip().toStdString();
        EXPECT_EQ(toolButton->icon().pixmap(16, 16).size(), QSize(16, 16));
    }
}

} // namespace
