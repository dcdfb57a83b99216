#!/bin/sh
# Gathers the game's message files that Vorlane Atelier works on into EXTRACTED_MES/.
# Run from the game folder; names are found ignoring letter case, as Windows does.

# Sets glob to a pattern matching $1 in any letter case ("data" gives "[dD][aA][tT][aA]"),
# without starting a program per character.
ci_glob() {
  g_left=$1
  glob=
  while [ -n "$g_left" ]; do
    g_tail=${g_left#?}
    c=${g_left%"$g_tail"}
    g_left=$g_tail
    case $c in
      a|A) glob="$glob[aA]" ;; b|B) glob="$glob[bB]" ;; c|C) glob="$glob[cC]" ;;
      d|D) glob="$glob[dD]" ;; e|E) glob="$glob[eE]" ;; f|F) glob="$glob[fF]" ;;
      g|G) glob="$glob[gG]" ;; h|H) glob="$glob[hH]" ;; i|I) glob="$glob[iI]" ;;
      j|J) glob="$glob[jJ]" ;; k|K) glob="$glob[kK]" ;; l|L) glob="$glob[lL]" ;;
      m|M) glob="$glob[mM]" ;; n|N) glob="$glob[nN]" ;; o|O) glob="$glob[oO]" ;;
      p|P) glob="$glob[pP]" ;; q|Q) glob="$glob[qQ]" ;; r|R) glob="$glob[rR]" ;;
      s|S) glob="$glob[sS]" ;; t|T) glob="$glob[tT]" ;; u|U) glob="$glob[uU]" ;;
      v|V) glob="$glob[vV]" ;; w|W) glob="$glob[wW]" ;; x|X) glob="$glob[xX]" ;;
      y|Y) glob="$glob[yY]" ;; z|Z) glob="$glob[zZ]" ;;
      '*'|'?'|'[') glob="$glob[$c]" ;;
      *) glob="$glob$c" ;;
    esac
  done
}

# Sets found to the path below the current folder that matches $1 ("data/mes/x.mes")
# ignoring letter case; fails when there is none.
find_ci() {
  cur=.
  rest=$1
  while [ -n "$rest" ]; do
    part=${rest%%/*}
    case $rest in */*) rest=${rest#*/} ;; *) rest= ;; esac
    ci_glob "$part"
    match=
    for entry in "$cur"/$glob; do
      if [ -e "$entry" ]; then match=$entry; break; fi
    done
    [ -n "$match" ] || return 1
    cur=$match
  done
  found=$cur
}

take() {
  if find_ci "$1" && [ -f "$found" ]; then
    cp -f "$found" "EXTRACTED_MES/$2" && echo "Extracted $2"
  else
    echo "Not found: $1"
  fi
}

# The game's own copy when it has one, else the working file it starts from.
game() {
  if find_ci "$1"; then take "$1" "$3"; else take "$2" "$3"; fi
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
