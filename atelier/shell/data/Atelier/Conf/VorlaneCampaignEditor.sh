#!/bin/sh
# Extracts the main campaign module into modules/Vorlane.PATCH5, the working module that the
# world editor edits. Run from the game folder; Vorlane Atelier copies it there, with its own
# packer datpack beside it. "Kegmaker.exe" extracts when the user has put it there, else datpack.
cat VorlaneCampaignEditor.txt
if [ -e modules/Vorlane.PATCH5 ]; then
  echo "modules/Vorlane.PATCH5 already exists: delete it from the WorldEd menu first."
  exit 1
fi
mkdir -p modules/Vorlane.PATCH5 || { echo "Failed: modules/Vorlane.PATCH5 cannot be made."; exit 1; }
if [ -d modules/Vorlane ] && ! cp -R modules/Vorlane/. modules/Vorlane.PATCH5/; then
  echo "Failed: modules/Vorlane cannot be copied into modules/Vorlane.PATCH5."
  exit 1
fi
if [ -f modules/Vorlane.dat ]; then
  if [ -f Kegmaker.exe ]; then
    echo "Extracting modules/Vorlane.dat with Kegmaker.exe"
    (cd modules/Vorlane.PATCH5 && wine ../../Kegmaker.exe -x ../Vorlane.dat)
  else
    echo "Extracting modules/Vorlane.dat with the Atelier's own packer datpack"
    # A copy may have lost its execute permission on the way.
    [ -x ./datpack ] || chmod +x ./datpack 2>/dev/null
    (cd modules/Vorlane.PATCH5 && ../../datpack -x ../Vorlane.dat)
  fi
  status=$?
  if [ $status -ne 0 ]; then
    echo "Failed: the packer could not extract modules/Vorlane.dat (exit code $status)."
    exit 1
  fi
else
  echo "modules/Vorlane.dat was not found: only modules/Vorlane was copied."
fi
sh ./RefreshMaps.sh
echo "Done. Open the module Vorlane.PATCH5 in WorldEd."
