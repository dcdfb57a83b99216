#!/bin/sh
# Extracts the main campaign module into modules/Vorlane.PATCH5, the working module that the
# world editor edits. Run from the game folder; Vorlane Atelier copies it there.
cat VorlaneCampaignEditor.txt
if [ -e modules/Vorlane.PATCH5 ]; then
  echo "modules/Vorlane.PATCH5 already exists: delete it from the WorldEd menu first."
  exit 1
fi
mkdir -p modules/Vorlane.PATCH5
[ -d modules/Vorlane ] && cp -R modules/Vorlane/. modules/Vorlane.PATCH5/
if [ -f modules/Vorlane.dat ]; then
  (cd modules/Vorlane.PATCH5 && wine ../../Kegmaker.exe -x ../Vorlane.dat)
fi
sh ./RefreshMaps.sh
echo "Done. Open the module Vorlane.PATCH5 in WorldEd."
