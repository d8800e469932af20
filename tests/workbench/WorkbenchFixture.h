// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "FakeDialogs.h"
#include "StandInHost.h"
#include "TestSupport.h"
#include "WorkbenchParts.h"
#include "workbench/SwatchStrip.h"
#include "workbench/WorkbenchWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// A workbench on a stand-in host, its row file in a folder of the test's own.
class WorkbenchFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        open();
    }
    void TearDown() override { window.reset(); }

    QString rowPath() const { return folder.filePath(QStringLiteral("state/palette-row.txt")); }
    // A new window on the same row file, as at the next start.
    void open()
    {
        window.reset();
        window = std::make_unique<workbench::WorkbenchWindow>(host, dialogs, workbench::RowStore(rowPath()));
    }
    void add(const std::vector<ColorValue> &colors)
    {
        for (ColorValue c : colors) {
            host.set(c);
            window->addCurrentColor();
        }
    }
    std::vector<ColorValue> row() const { return window->rowColors(); }
    QPoint slotCentre(int i) const { return parts(window).strip()->slotRect(i).center(); }
    // Shows the window and makes it the active one, where its shortcuts work.
    void showActive()
    {
        window->showAndRaise();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // A key press as the user gives it, through the window's shortcuts.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window->windowHandle(), key, modifiers);
    }

    QTemporaryDir folder;
    StandInHost host;
    FakeDialogs dialogs;
    std::unique_ptr<workbench::WorkbenchWindow> window;
};

// A file's bytes, empty when it cannot be read.
inline QByteArray fileText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes a file, making its folder.
inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

inline constexpr ColorValue rgb(int r, int g, int b)
{
    return r | (g << 8) | (b << 16);
}
