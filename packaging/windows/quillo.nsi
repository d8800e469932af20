; SPDX-License-Identifier: GPL-3.0-or-later
; SPDX-FileCopyrightText: 2026 The Quillo developers
;
; Quillo's 64-bit installer, made by scripts/build-windows.sh from the installed folder:
;   makensis -DVERSION=... -DSTAGE=folder -DOUTFILE=setup.exe -DFILES=files.nsh quillo.nsi
; FILES lists the installed files and folders (FILE, DIR lines), so that the uninstaller
; removes exactly those and never a folder the user had before. The program holds the named
; mutex Global\QuilloRunning while it runs: neither the installer nor the uninstaller goes on
; while it is there (a silent one ends with an error).

Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "x64.nsh"

!define APP "Quillo"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillo"
!define APP_KEY "Software\Classes\Applications\quillo.exe"

Name "${APP} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${APP}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${APP} ${VERSION}"

; The installer's own version resource, as Explorer's Properties show it.
VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${APP}"
VIAddVersionKey /LANG=1033 "CompanyName" "The Quillo developers"
VIAddVersionKey /LANG=1033 "FileDescription" "${APP} ${VERSION} Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "GPL-3.0-or-later, 2026 The Quillo developers"
VIAddVersionKey /LANG=1033 "OriginalFilename" "quillo-${VERSION}-win64-setup.exe"

!define MUI_ICON "${STAGE}\quillo.ico"
!define MUI_UNICON "${STAGE}\quillo.ico"
!insertmacro MUI_PAGE_LICENSE "${STAGE}\COPYING.txt"
; The libraries that come with it, each under its own licence: shown, nothing to agree to.
!define MUI_PAGE_HEADER_TEXT "Third-party software"
!define MUI_PAGE_HEADER_SUBTEXT "The libraries that come with ${APP}, and their licences."
!define MUI_LICENSEPAGE_TEXT_TOP "Qt and the MinGW-w64 runtime are part of ${APP}'s download, each under its own licence:"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "These notices are also in THIRD-PARTY-NOTICES.txt in the program's folder."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${STAGE}\THIRD-PARTY-NOTICES.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The picture types offered "Open with Quillo", those the program reads.
!macro PICTURE_TYPES MACRO
  !insertmacro ${MACRO} ".bmp"
  !insertmacro ${MACRO} ".dib"
  !insertmacro ${MACRO} ".jpg"
  !insertmacro ${MACRO} ".jpeg"
  !insertmacro ${MACRO} ".gif"
  !insertmacro ${MACRO} ".png"
  !insertmacro ${MACRO} ".ico"
  !insertmacro ${MACRO} ".cur"
  !insertmacro ${MACRO} ".pcx"
  !insertmacro ${MACRO} ".pbm"
  !insertmacro ${MACRO} ".pgm"
  !insertmacro ${MACRO} ".ppm"
  !insertmacro ${MACRO} ".xbm"
  !insertmacro ${MACRO} ".xpm"
!macroend
!macro OPEN_WITH EXT
  WriteRegStr HKLM "${APP_KEY}\SupportedTypes" "${EXT}" ""
  WriteRegStr HKLM "Software\Classes\${EXT}\OpenWithList\quillo.exe" "" ""
!macroend
!macro NO_OPEN_WITH EXT
  DeleteRegKey HKLM "Software\Classes\${EXT}\OpenWithList\quillo.exe"
  DeleteRegKey /ifempty HKLM "Software\Classes\${EXT}\OpenWithList"
  DeleteRegKey /ifempty HKLM "Software\Classes\${EXT}"
!macroend

; Waits while Quillo runs (its mutex is there), for the user to close it; a silent run, or a
; user who cancels, ends here with an error.
!macro WAIT_WHILE_RUNNING UN
Function ${UN}waitWhileRunning
  retry:
  ; SYNCHRONIZE access: enough to see it.
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "Global\QuilloRunning") p .r0'
  StrCmp $0 0 done
  System::Call 'kernel32::CloseHandle(p r0)'
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Quillo is running. Close it, then choose Retry." /SD IDCANCEL IDRETRY retry
  SetErrorLevel 3
  Quit
  done:
FunctionEnd
!macroend
!insertmacro WAIT_WHILE_RUNNING ""
!insertmacro WAIT_WHILE_RUNNING "un."

; For every user of the machine: the program goes in Program Files, so its Start menu entry
; goes in the all-users Start menu.
Function .onInit
  SetRegView 64
  SetShellVarContext all
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "Quillo needs a 64-bit Windows."
    Abort
  ${EndIf}
  Call waitWhileRunning
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
  Call un.waitWhileRunning
FunctionEnd

Section "Quillo"
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortCut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\quillo.exe" "" "$INSTDIR\quillo.exe" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Quillo developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quillo.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1

  ; "Open with Quillo" for pictures; the program takes the file on its command line.
  WriteRegStr HKLM "${APP_KEY}" "FriendlyAppName" "${APP}"
  WriteRegStr HKLM "${APP_KEY}\DefaultIcon" "" "$INSTDIR\quillo.exe,0"
  WriteRegStr HKLM "${APP_KEY}\shell\open" "FriendlyAppName" "${APP}"
  WriteRegStr HKLM "${APP_KEY}\shell\open\command" "" '"$INSTDIR\quillo.exe" "%1"'
  !insertmacro PICTURE_TYPES OPEN_WITH
  ; Tell the shell that file associations changed (SHCNE_ASSOCCHANGED).
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

!macro FILE PATH
  Delete "$INSTDIR\${PATH}"
!macroend
!macro DIR PATH
  RMDir "$INSTDIR\${PATH}"
!macroend

Section "Uninstall"
  !include "${FILES}"
  Delete "$INSTDIR\uninstall.exe"
  ; Only an empty folder goes: the user's own files in it stay.
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${APP}.lnk"
  !insertmacro PICTURE_TYPES NO_OPEN_WITH
  DeleteRegKey HKLM "${APP_KEY}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
