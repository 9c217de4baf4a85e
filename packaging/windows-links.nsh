; One copy of each DLL on disk. Every DLL (and Qt plug-in) of examples\ that
; the top folder holds too is the same file byte for byte
; (windows-deploy.cmake copies the one into the other); the installer
; replaces the one in examples\ by a hard link to the top folder's, so that
; both programs still find their DLLs in their own folder, where Windows
; looks first, and the disk holds them once. Where the file system has no
; hard links (FAT32), the copy is put back. The uninstaller deletes the links
; as it deletes files. Included into the installer's main section by
; packaging/cpack.cmake (CPACK_NSIS_EXTRA_INSTALL_COMMANDS).

!macro DorvenalLinkDlls ID SUBFOLDER
  FindFirst $0 $1 "$INSTDIR\examples${SUBFOLDER}\*.dll"
  dorvenal_link_${ID}:
    StrCmp $1 "" dorvenal_link_done_${ID}
    IfFileExists "$INSTDIR${SUBFOLDER}\$1" 0 dorvenal_link_next_${ID}
      StrCpy $2 "$INSTDIR\examples${SUBFOLDER}\$1"
      StrCpy $3 "$INSTDIR${SUBFOLDER}\$1"
      Delete $2
      System::Call "kernel32::CreateHardLinkW(w r2, w r3, p 0) i .r4"
      StrCmp $4 "0" 0 dorvenal_link_next_${ID}
        CopyFiles /SILENT $3 $2
    dorvenal_link_next_${ID}:
    FindNext $0 $1
    Goto dorvenal_link_${ID}
  dorvenal_link_done_${ID}:
  FindClose $0
!macroend

  !insertmacro DorvenalLinkDlls top ""
  !insertmacro DorvenalLinkDlls platforms "\platforms"
  !insertmacro DorvenalLinkDlls styles "\styles"
