@echo off
rem Empties the games map cache so that edited maps are built anew.
if exist "modules\Vorlane\maps" del /Q "modules\Vorlane\maps\*.*"
