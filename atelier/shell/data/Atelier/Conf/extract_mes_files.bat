@echo off
rem Gathers the game's message files that Vorlane Atelier works on into EXTRACTED_MES\.
rem Run from the game folder; Vorlane Atelier copies the result into its Conf\ folder.
if not exist "EXTRACTED_MES" mkdir "EXTRACTED_MES"
call :take "data\mes\description.mes" description.mes
call :take "data\oemes\oname.mes" oname.mes
call :take "data\mes\item_effect.mes" item_effect.mes
call :game "data\mes\gamedesc.mes" "data\mes\description.mes" gamedesc.mes
call :game "data\oemes\gameoname.mes" "data\oemes\oname.mes" gameoname.mes
call :game "data\mes\gameitemeffect.mes" "data\mes\item_effect.mes" gameitemeffect.mes
call :take "data\rules\InvenSource.mes" InvenSource.mes
call :take "data\rules\InvenSource.mes" InvenSource2.mes
call :take "data\rules\schematic.mes" schematic.mes
call :take "data\mes\schematic_text.mes" schematic_text.mes
call :take "data\art\interface\interface.mes" interface.mes
call :take "data\art\item\item_inven.mes" item_inven.mes
call :take "data\art\item\item_ground.mes" item_ground.mes
call :take "data\art\item\item_paper.mes" item_paper.mes
call :take "data\mes\gameback.mes" gameback.mes
call :take "data\rules\backgrnd.mes" backgrnd.mes
call :take "data\rules\backgrnd.mes" backgrnd_tmp.mes
call :take "data\rules\effect.mes" effect.mes
call :take "data\mes\SpellList.mes" SpellList.mes
echo Done.
goto :eof

:take
if exist %1 (
  copy /Y %1 "EXTRACTED_MES\%2" >nul
  echo Extracted %2
) else (
  echo Not found: %~1
)
goto :eof

:game
if exist %1 (
  call :take %1 %3
) else (
  call :take %2 %3
)
goto :eof
