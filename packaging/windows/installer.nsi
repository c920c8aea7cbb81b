; Korimbo's Windows installer: for the current user only, without administrator rights, in
; Japanese. makensis gets VERSION, STAGE (the portable folder), OUTFILE, UNINSTALL_FILES and ICON
; from packaging/windows.sh.
Unicode true
Target amd64-unicode
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "WinMessages.nsh"

Name "Korimbo"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Korimbo"
RequestExecutionLevel user
SetCompressor /SOLID lzma
BrandingText "Korimbo ${VERSION}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Korimbo"
; A reinstall goes where the earlier install is, wherever the host put it.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\korimbo.exe"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=${LANG_JAPANESE} "ProductName" "Korimbo"
VIAddVersionKey /LANG=${LANG_JAPANESE} "FileDescription" "Korimbo のインストーラー"
VIAddVersionKey /LANG=${LANG_JAPANESE} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "LegalCopyright" "© 2026 Korimbo"

; With --sign, packaging/windows.sh gives SIGN: the command that signs a program in place.
!ifdef SIGN
  !uninstfinalize '${SIGN} "%1"'
!endif

Function .onInit
  SetShellVarContext current
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

; A running Korimbo is asked to close the way its own window closes, so it saves its settings, and
; is given ten seconds; one that stays (a dialog open in it) is the host's to close.
!macro CloseRunningKorimbo un
Function ${un}closeRunningKorimbo
  retry:
  FindWindow $0 "" "Korimbo"
  ${If} $0 == 0
    Return
  ${EndIf}
  SendMessage $0 ${WM_CLOSE} 0 0 /TIMEOUT=2000
  ${For} $1 1 50
    Sleep 200
    FindWindow $0 "" "Korimbo"
    ${If} $0 == 0
      Return
    ${EndIf}
  ${Next}
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Korimbo が動いています。Korimbo を閉じてから「再試行」を押してください。" /SD IDCANCEL IDRETRY retry
  Abort "Korimbo が動いているため、中止しました。"
FunctionEnd
!macroend
!insertmacro CloseRunningKorimbo ""
!insertmacro CloseRunningKorimbo "un."

Section "Korimbo"
  Call closeRunningKorimbo
  SetOutPath "$INSTDIR"
  File /r /x def.txt "${STAGE}/*"
  ; The installed program finds this beside itself and keeps the host's files in
  ; Documents\Korimbo; the zip's copy has none and stays portable.
  FileOpen $0 "$INSTDIR\installed.txt" w
  FileWrite $0 "Korimbo was installed here. It keeps its prizes, sounds, pictures and settings in Documents\Korimbo.$\r$\n"
  FileClose $0
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Korimbo.lnk" "$INSTDIR\korimbo.exe" "" "$INSTDIR\korimbo.exe" 0
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Korimbo"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Korimbo"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\korimbo.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Only what the installer put in place goes: the host's Documents\Korimbo stays as it is.
Section "Uninstall"
  Call un.closeRunningKorimbo
  Delete "$SMPROGRAMS\Korimbo.lnk"
  !include "${UNINSTALL_FILES}"
  Delete "$INSTDIR\installed.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
