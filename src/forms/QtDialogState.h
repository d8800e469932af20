// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

namespace forms {

// Qt's own dialogs keep state of their own in "QtProject.conf" in the user's configuration
// folder, through QSettings(QSettings::UserScope, "QtProject"): the file dialog its history,
// places and view when it is destroyed, the colour dialog its custom colours when it closes.
// The program writes nothing there but its settings file, so while an object of this class
// lives, that user scope points at a folder that can never be made ("/dev/null" is no folder,
// for root neither): Qt then reads nothing from it and fails, silently, to write anything.
// On Windows Qt keeps them in the registry (HKCU\Software\QtProject), which no folder moves:
// there what Qt's dialogs change meanwhile is put back as it was when the object goes, and the
// key goes too where there was none before.
// Make one before a Qt dialog and let it outlive the dialog; it gives the scope back after.
class QtDialogStateNotStored final {
public:
    QtDialogStateNotStored();
    ~QtDialogStateNotStored();
    QtDialogStateNotStored(const QtDialogStateNotStored &) = delete;
    QtDialogStateNotStored &operator=(const QtDialogStateNotStored &) = delete;

    // Where Qt's dialogs would find their settings file now.
    static QString settingsFile();

private:
    QString m_previousFolder;
    // Windows: whether HKCU\Software\QtProject was there, and what the dialogs' part held.
    bool m_registryExisted = false;
    QMap<QString, QVariant> m_registryValues;
};

} // namespace forms
