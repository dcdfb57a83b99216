#!/bin/sh
# Gathers the game's message files that Vorlane Atelier works on into EXTRACTED_MES/.
# Run from the game folder; names are found ignoring letter case, as Windows does.

# Prints the path below the current folder that matches $1 ("data/mes/x.mes") ignoring case.
find_ci() {
  cur=.
  rest=$1
  while [ -n "$rest" ]; do
    part=${rest%%/*}
    case $rest in */*) rest=${rest#*/} ;; *) rest= ;; esac
    want=$(printf '%s' "$part" | tr '[:upper:]' '[:lower:]')
    match=
    for entry in "$cur"/* "$cur"/.[!.]*; do
      [ -e "$entry" ] || continue
      name=$(printf '%s' "${entry##*/}" | tr '[:upper:]' '[:lower:]')
      if [ "$name" = "$want" ]; then match=$entry; break; fi
    done
    [ -n "$match" ] || return 1
    cur=$match
  done
  printf '%s\n' "$cur"
}

take() {
  if src=$(find_ci "$1") && [ -f "$src" ]; then
    cp -f "$src" "EXTRACTED_MES/$2" && echo "Extracted $2"
  else
    echo "Not found: $1"
  fi
}

# The game's own copy when it has one, else the working file it starts from.
game() {
  if find_ci "$1" >/dev/null; then take "$1" "$3"; else take "$2" "$3"; fi
}

mkdir -p EXTRACTED_MES
take data/mes/description.mes description.mes
take data/oemes/oname.mes oname.mes
take data/mes/item_effect.mes item_effect.mes
game data/mes/gamedesc.mes data/mes/description.mes gamedesc.mes
game data/oemes/gameoname.mes data/oemes/oname.mes gameoname.mes
game data/mes/gameitemeffect.mes data/mes/item_effect.mes gameitemeffect.mes
take data/rules/InvenSource.mes InvenSource.mes
take data/rules/InvenSource.mes InvenSource2.mes
take data/rules/schematic.mes schematic.mes
take data/mes/schematic_text.mes schematic_text.mes
take data/art/interface/interface.mes interface.mes
take data/art/item/item_inven.mes item_inven.mes
take data/art/item/item_ground.mes item_ground.mes
take data/art/item/item_paper.mes item_paper.mes
take data/mes/gameback.mes gameback.mes
take data/rules/backgrnd.mes backgrnd.mes
take data/rules/backgrnd.mes backgrnd_tmp.mes
take data/rules/effect.mes effect.mes
take data/mes/SpellList.mes SpellList.mes
echo Done.
