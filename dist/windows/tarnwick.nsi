; The Windows installer: the program folder into Program Files\Tarnwick for
; every user of the machine, a Start-menu entry and an uninstaller.
; scripts/windows-package.sh runs makensis on this with
;   -DVERSION=<project() version>   -DFOLDER=<the program folder>
;   -DLISTS=<folder of files.nsh and unfiles.nsh, made from the folder>
;   -DSIZE_KB=<size of the folder>  -DOUTFILE=<the installer>
; so the version and the file list are written nowhere else.
!macro Need NAME
  !ifndef ${NAME}
    !error "${NAME} is not defined: run makensis through scripts/windows-package.sh"
  !endif
!macroend
!insertmacro Need VERSION
!insertmacro Need FOLDER
!insertmacro Need LISTS
!insertmacro Need SIZE_KB
!insertmacro Need OUTFILE

Unicode true
; The programs are 64-bit; so is the installer, which keeps it off the
; 32-bit views of Program Files and the registry.
Target amd64-unicode
SetCompressor /SOLID lzma

!include MUI2.nsh

!define PRODUCT "Tarnwick"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnwick"
!define SHORTCUT "$SMPROGRAMS\Tarnwick.lnk"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
RequestExecutionLevel admin
ManifestSupportedOS all
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey /LANG=1033 "CompanyName" "The Tarnwick developers"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright The Tarnwick developers. Apache License 2.0."

!define MUI_ICON "${__FILEDIR__}/../../res/tarnwick.ico"
!define MUI_UNICON "${__FILEDIR__}/../../res/tarnwick.ico"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${FOLDER}/LICENSE.txt"
; Qt's licence asks for no consent, only that the user is told: a second
; text page with a plain Next button.
!define MUI_PAGE_HEADER_TEXT "Third-party software"
!define MUI_PAGE_HEADER_SUBTEXT "Qt and the MinGW-w64 runtime come with Tarnwick under their own licences."
!define MUI_LICENSEPAGE_TEXT_TOP "Tarnwick uses Qt under the GNU LGPL version 3. The licence texts are installed in the licenses folder."
!define MUI_LICENSEPAGE_TEXT_BOTTOM "Click Next to continue."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${FOLDER}/licenses/README.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

Function .onInit
  SetShellVarContext all
  ; An earlier installation goes first, by its own uninstaller, so that no
  ; file the new version no longer has stays behind. Waits for it (_?=).
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  StrCmp $0 "" done
  IfFileExists "$0\uninstall.exe" 0 done
  ExecWait '"$0\uninstall.exe" /S _?=$0' $1
  StrCmp $1 0 0 failed
  Delete "$0\uninstall.exe"
  RMDir "$0"
  Goto done
failed:
  MessageBox MB_ICONSTOP "The installed Tarnwick in $0 could not be removed (code $1). Remove it from Apps and Features, then run this setup again." /SD IDOK
  Abort
done:
FunctionEnd

Section "Tarnwick"
  SetOutPath "$INSTDIR"
  !include "${LISTS}/files.nsh"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "${SHORTCUT}" "$INSTDIR\tarnwick.exe" "" "$INSTDIR\tarnwick.exe" 0 \
    SW_SHOWNORMAL "" "Find access-control panels on the LAN and set their addressing"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Tarnwick developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tarnwick.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
  SetShellVarContext all
FunctionEnd

; Removes exactly what the installer put there, then the folders if that
; left them empty: files of the user's own in the folder stay. The folder
; goes last, so whoever waits for the uninstaller can wait for it.
Section "Uninstall"
  Delete "${SHORTCUT}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  !include "${LISTS}/unfiles.nsh"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
