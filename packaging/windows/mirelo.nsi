; The Windows installer of mirelo, made by packaging/windows/make-installer:
;   makensis -DVERSION=x.y -DOUTFILE=... -DFILES=files.nsh -DUNFILES=unfiles.nsh -DICON=mirelo.ico mirelo.nsi
; FILES installs the staged program folder, UNFILES removes exactly those
; files and then the folders left empty, so that letters and settings a clinic
; keeps in them stay. A silent install for a clinic's IT person:
;   mirelo-setup-x.y-x64.exe /S /D=C:\Program Files\mirelo
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include "MUI2.nsh"
!include "x64.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\mirelo"

Name "mirelo ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\mirelo"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "mirelo ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "mirelo"
  !include "${FILES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\mirelo.lnk" "$INSTDIR\mirelo.exe" "" "$INSTDIR\mirelo.exe" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "mirelo ${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "mirelo developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\mirelo.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1

  ; The machine's settings folder (%PROGRAMDATA%\mirelo), where every user may
  ; otherwise create files: written by administrators and the system only, read
  ; by everyone else, so that nobody can plant a mirelo.ini that sends letters
  ; elsewhere. An existing folder keeps what is in it.
  CreateDirectory "$APPDATA\mirelo"
  nsExec::ExecToLog 'icacls "$APPDATA\mirelo" /inheritance:r /grant:r *S-1-5-32-544:(OI)(CI)F *S-1-5-18:(OI)(CI)F *S-1-5-32-545:(OI)(CI)RX'
  Pop $0
  DetailPrint "icacls: $0"
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\mirelo.lnk"
  !include "${UNFILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ; %PROGRAMDATA%\mirelo and every clinic folder stay: they hold the clinic's
  ; settings and letters.
SectionEnd
