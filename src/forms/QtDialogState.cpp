// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "forms/QtDialogState.h"

#include <QFileInfo>
#include <QSettings>

#ifdef _WIN32
#include <windows.h>
#endif

namespace forms {

namespace {

// The settings of Qt's dialogs: the organisation "QtProject" of the user scope, in the native
// format (an INI file on Linux, the registry on Windows).
const QString QtDialogOrganisation = QStringLiteral("QtProject");
const QString NowhereFolder = QStringLiteral("/dev/null");

#ifdef _WIN32
// Where the native format keeps them: HKCU\Software\QtProject\OrganizationDefaults.
const wchar_t QtProjectKey[] = L"Software\\QtProject";

bool qtProjectKeyExists()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, QtProjectKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// The user's own part only, without the machine's (HKLM) under it.
void openUserPart(QSettings &settings)
{
    settings.setFallbacksEnabled(false);
}
#endif

} // namespace

QString QtDialogStateNotStored::settingsFile()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QtDialogOrganisation).fileName();
}

QtDialogStateNotStored::QtDialogStateNotStored() : m_previousFolder(QFileInfo(settingsFile()).absolutePath())
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, NowhereFolder);
#ifdef _WIN32
    // The registry has no folder to move: what is there now is noted, and put back after.
    m_registryExisted = qtProjectKeyExists();
    if (m_registryExisted) {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QtDialogOrganisation);
        openUserPart(settings);
        for (const QString &key : settings.allKeys())
            m_registryValues.insert(key, settings.value(key));
    }
#endif
}

QtDialogStateNotStored::~QtDialogStateNotStored()
{
#ifdef _WIN32
    {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QtDialogOrganisation);
        openUserPart(settings);
        for (const QString &key : settings.allKeys())
            if (!m_registryValues.contains(key))
                settings.remove(key);
        for (auto it = m_registryValues.cbegin(); it != m_registryValues.cend(); ++it)
            if (settings.value(it.key()) != it.value())
                settings.setValue(it.key(), it.value());
    }
    // Qt makes the keys as it opens them, for reading too: a key that was not there goes whole.
    if (!m_registryExisted) {
        RegDeleteTreeW(HKEY_CURRENT_USER, QtProjectKey);
        RegDeleteKeyW(HKEY_CURRENT_USER, QtProjectKey);
    }
#endif
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_previousFolder);
}

} // namespace forms
