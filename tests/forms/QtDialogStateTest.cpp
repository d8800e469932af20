// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "forms/QtDialogState.h"

#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QSettings>
#include <QStandardPaths>
#include <gtest/gtest.h>

using forms::QtDialogStateNotStored;

// Nests two guards, runs Qt's file and colour dialogs under them, then checks that the settings
// path is back and no file was written. A last dialog without a guard proves that the file would
// otherwise appear.
TEST(QtDialogState, QtsDialogsStoreNothingWhileItLivesAndTheScopeComesBackAfter)
{
    if (QSettings(QSettings::UserScope, QStringLiteral("QtProject")).format() != QSettings::NativeFormat
        || !QtDialogStateNotStored::settingsFile().endsWith(QStringLiteral(".conf")))
        GTEST_SKIP() << "Qt keeps its dialogs' state in the registry here (Windows), which no folder redirects";
    const QString stored = QtDialogStateNotStored::settingsFile();
    ASSERT_EQ(stored,
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/QtProject.conf"));
    // A file left by an earlier run would fail the check that nothing was stored.
    QFile::remove(stored);
    {
        const QtDialogStateNotStored outer;
        {
            const QtDialogStateNotStored inner;
            // /dev/null is a device, not a folder, so no file can be created beneath it.
            EXPECT_EQ(QtDialogStateNotStored::settingsFile(), QStringLiteral("/dev/null/QtProject.conf"));
        }
        // The inner guard's end must leave the outer's path in force, not bring back the stored
        // one.
        EXPECT_EQ(QtDialogStateNotStored::settingsFile(), QStringLiteral("/dev/null/QtProject.conf"));
        {
            QFileDialog dialog;
            dialog.setHistory({ QStringLiteral("/tmp") });
        }
        QColorDialog::setCustomColor(3, Qt::red);
        {
            QColorDialog dialog;
        }
    }
    EXPECT_EQ(QtDialogStateNotStored::settingsFile(), stored);
    EXPECT_FALSE(QFile::exists(stored));

    // Without it, Qt's file dialog stores its state as it ends: the reason for the class.
    {
        QFileDialog dialog;
    }
    EXPECT_TRUE(QFile::exists(stored));
    QFile::remove(stored);
}
