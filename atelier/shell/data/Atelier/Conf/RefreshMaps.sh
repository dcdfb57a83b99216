#!/bin/sh
# Empties the game's map cache so that edited maps are built anew.
[ -d modules/Vorlane/maps ] && find modules/Vorlane/maps -maxdepth 1 -type f -delete
exit 0
