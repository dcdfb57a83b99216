@echo off
rem Extracts the main campaign module into modules\Vorlane.PATCH5, the working module that the
rem world editor edits. Run from the game folder; Vorlane Atelier copies it there.
type VorlaneCampaignEditor.txt
if exist "modules\Vorlane.PATCH5" (
  echo modules\Vorlane.PATCH5 already exists: delete it from the WorldEd menu first.
  pause
  goto :eof
)
mkdir "modules\Vorlane.PATCH5"
if exist "modules\Vorlane" xcopy /E /I /Y /Q "modules\Vorlane" "modules\Vorlane.PATCH5" >nul
cd "modules\Vorlane.PATCH5"
if exist "..\Vorlane.dat" ..\..\Kegmaker.exe -x ..\Vorlane.dat
cd ..\..
call RefreshMaps.bat
echo Done. Open the module Vorlane.PATCH5 in WorldEd.
pause
