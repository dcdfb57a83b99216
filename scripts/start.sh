#!/usr/bin/env bash
# Sets up, builds and starts VorlaneAtelier. On first use, with no game configured, it
# prepares a small synthetic game folder in build/demo-game and points Conf/Config.conf at it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh
conf=build/dist/Atelier/Conf/Config.conf
if [ ! -s "$conf" ]; then
  game=$(./build/tests/support/builders/vorlane-demo-game "$PWD/build/demo-game")
  printf '%s\r\n%s\r\n' "$game" "$PWD/build/demo-game/WorldEd.exe" > "$conf"
  echo "No game configured: using the synthetic game in build/demo-game"
fi
exec ./build/dist/VorlaneAtelier "$@"
