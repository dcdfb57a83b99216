@echo off
rem Gathers the game's message files that Vorlane Atelier works on into EXTRACTED_MES\.
rem Run from the game folder, with gather_mes.exe beside this batch: it takes each file from the
rem game's data archives in the order the game loads them, loose files below data\ winning.
rem Vorlane Atelier copies the result into its Conf\ folder. Exit code 0 when all were found.
"%~dp0gather_mes.exe" . EXTRACTED_MES
exit /b %errorlevel%
