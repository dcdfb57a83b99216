#!/usr/bin/env bash
# Sets up, builds and starts VorlaneAtelier. On first use, with no game configured, it
# prepares a small synthetic game folder in build/demo-game, points Conf/Config.conf at it and
# gathers its message files into Conf/ with the project's own extraction script, so the main
# window opens ready to use.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh
project=build/dist/Atelier
conf=$project/Conf/Config.conf
if [ ! -s "$conf" ]; then
  game=$(./build/tests/support/builders/vorlane-demo-game "$PWD/build/demo-game")
  printf '%s\r\n%s\r\n' "$game" "$PWD/build/demo-game/WorldEd.exe" > "$conf"
  echo "No game configured: using the synthetic game in build/demo-game"
  if [ ! -e "$project/Conf/oname.mes" ]; then
    (cd build/demo-game && sh "$OLDPWD/$project/Conf/extract_mes_files.sh" >/dev/null &&
       cp -f EXTRACTED_MES/*.mes "$OLDPWD/$project/Conf/" && rm -rf EXTRACTED_MES)
  fi
fi
exec ./build/dist/VorlaneAtelier "$@"
