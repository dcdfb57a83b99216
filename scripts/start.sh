#!/usr/bin/env bash
# Sets up, builds and starts VorlaneAtelier. On a machine with no game configured it prepares
# the demo game world in build/demo-game (a small game of our own, written by the suite's own
# code), points the settings that are not set yet at it, and runs the first start's extraction
# of the message files from the demo game's archives, so the main window opens ready to use.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh
dist=build/dist
project=$dist/Atelier
conf=$project/Conf/Config.conf
demo=$PWD/build/demo-game
if [ ! -s "$conf" ]; then
  game=$(./build/tests/support/builders/vorlane-demo-game "$demo")
  printf '%s\r\n%s\r\n' "$game" "$demo/WorldEd.exe" > "$conf"
  echo "No game configured: using the demo game world in build/demo-game"
  if [ ! -e "$project/Conf/oname.mes" ]; then
    # The extraction as the settings form runs it: the script and gather_mes copied into the
    # game folder and run there; what they gathered goes into Conf/.
    cp -f "$project/Conf/extract_mes_files.sh" "$project/Conf/gather_mes" "$demo/"
    (cd "$demo" && sh ./extract_mes_files.sh)
    cp -f "$demo"/EXTRACTED_MES/*.mes "$project/Conf/"
    rm -rf "$demo/EXTRACTED_MES" "$demo/extract_mes_files.sh" "$demo/gather_mes"
  fi
fi
# The other programs' settings, each only when it is not set yet.
if [ -d "$demo" ]; then
  ./build/tests/support/builders/vorlane-demo-game --settings "$demo" "$dist"
fi
exec ./build/dist/VorlaneAtelier "$@"
