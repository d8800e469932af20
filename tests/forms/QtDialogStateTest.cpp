// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "forms/QtDialogState.h"

#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QSettings>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <memory>

using forms::QtDialogStateNotStored;

namespace {

// What Qt's dialogs keep where they keep it unless told otherwise: a file on Linux, the registry
// (HKCU\Software\QtProject) on Windows, where every Qt program keeps its dialogs' state.
std::unique_ptr<QSettings> qtDialogSettings()
{
    auto settings
        = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("QtProject"));
    settings->setFallbacksEnabled(false);
    return settings;
}

QStringList nativelyStored()
{
    return qtDialogSettings()->allKeys();
}

void forgetNativelyStored()
{
    qtDialogSettings()->clear();
    QFile::remove(QtDialogStateNotStored::settingsFile());
}

} // namespace

// With nothing stored before, and with another Qt program's value stored: after Qt's file and
// colour dialogs have come and gone, what is stored is what was.
TEST(QtDialogState, QtsDialogsStoreNothingWhileItLivesAndTheScopeComesBackAfter)
{
    const QString stored = QtDialogStateNotStored::settingsFile();
#ifndef _WIN32
    ASSERT_EQ(stored,
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/QtProject.conf"));
#endif
    const QString otherKey = QStringLiteral("FileDialog/history");
    for (const bool otherProgramsValue : { false, true }) {
        forgetNativelyStored();
        if (otherProgramsValue)
            qtDialogSettings()->setValue(otherKey, QStringList { QStringLiteral("C:/theirs") });
        const QStringList before = nativelyStored();
        {
            const QtDialogStateNotStored outer;
            {
                const QtDialogStateNotStored inner;
#ifndef _WIN32
                EXPECT_EQ(QtDialogStateNotStored::settingsFile(), QStringLiteral("/dev/null/QtProject.conf"));
#endif
            }
#ifndef _WIN32
            EXPECT_EQ(QtDialogStateNotStored::settingsFile(), QStringLiteral("/dev/null/QtProject.conf"));
#endif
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
        EXPECT_EQ(nativelyStored(), before) << otherProgramsValue;
        if (otherProgramsValue)
            EXPECT_EQ(qtDialogSettings()->value(otherKey).toStringList(), QStringList { QStringLiteral("C:/theirs") });
        else
            EXPECT_FALSE(QFile::exists(stored));
    }

    // Without it, Qt's file dialog stores its state as it ends: the reason for the class.
    forgetNativelyStored();
    {
        QFileDialog dialog;
    }
    EXPECT_NE(nativelyStored(), QStringList());
    forgetNativelyStored();
}
