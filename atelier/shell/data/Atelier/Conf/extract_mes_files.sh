#!/bin/sh
# Gathers the game's message files that Vorlane Atelier works on into EXTRACTED_MES/.
# Run from the game folder, with gather_mes beside this script: it takes each file from the
# game's data archives in the order the game loads them, loose files below data/ winning
# (names found ignoring letter case). Exit code 0 when every file was found.
tool="$(dirname "$0")/gather_mes"
if [ ! -f "$tool" ]; then
  echo "Not found: $tool (it ships beside this script in the Atelier's Conf folder)"
  exit 2
fi
# A copy may have lost its execute permission on the way.
[ -x "$tool" ] || chmod +x "$tool" 2>/dev/null
exec "$tool" . EXTRACTED_MES
