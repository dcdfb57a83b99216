@echo off
rem Extracts the main campaign module into modules\Vorlane.PATCH5, the working module that the
rem world editor edits. Run from the game folder; Vorlane Atelier copies it there, with its own
rem packer datpack.exe beside it. Kegmaker.exe extracts when the user has put it there, else datpack.
type VorlaneCampaignEditor.txt
if exist "modules\Vorlane.PATCH5" (
  echo modules\Vorlane.PATCH5 already exists: delete it from the WorldEd menu first.
  pause
  exit /b 1
)
mkdir "modules\Vorlane.PATCH5"
if exist "modules\Vorlane" xcopy /E /I /Y /Q "modules\Vorlane" "modules\Vorlane.PATCH5" >nul
if not exist "modules\Vorlane.dat" (
  echo modules\Vorlane.dat was not found: only modules\Vorlane was copied.
  goto refresh
)
cd "modules\Vorlane.PATCH5"
if exist "..\..\Kegmaker.exe" (
  echo Extracting modules\Vorlane.dat with Kegmaker.exe
  ..\..\Kegmaker.exe -x ..\Vorlane.dat
) else (
  echo Extracting modules\Vorlane.dat with the Atelier's own packer datpack.exe
  ..\..\datpack.exe -x ..\Vorlane.dat
)
set status=%errorlevel%
cd ..\..
if not "%status%"=="0" (
  echo Failed: the packer could not extract modules\Vorlane.dat ^(exit code %status%^).
  pause
  exit /b 1
)
:refresh
call RefreshMaps.bat
echo Done. Open the module Vorlane.PATCH5 in WorldEd.
pause
