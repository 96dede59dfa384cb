#!/usr/bin/env bash
# The installed game: put into a prefix, the prefix moved elsewhere, and run from an empty
# folder. It must find its content and pictures beside itself, and name no folder of the
# machine that built it.
set -euo pipefail
build=$1
source=$2
sanitized=${3:-OFF}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null
mv "$work/prefix" "$work/moved"
game="$work/moved/bin/hearthvale"
test -f "$work/moved/share/hearthvale/content/boards.json"
test -d "$work/moved/share/hearthvale/assets/sprites"
test -d "$work/moved/share/hearthvale/assets/fonts"
test -d "$work/moved/share/hearthvale/assets/sounds"

mkdir "$work/empty"
cd "$work/empty"
"$game" validate-content
printf 'start\nwait 1\nscreenshot shot.png\ndump wallet\n' | "$game" drive --out "$work/empty" - >dump.txt
test -s shot.png
grep -q '"wallet"' dump.txt

# The program's constant data (its texts) holds no source or build folder. A sanitized
# build keeps the source file of every checked line for its reports, so it is not asked.
if [ "$sanitized" != ON ]; then
  objcopy -O binary --only-section=.rodata "$game" "$work/rodata"
  for folder in "$source" "$build"; do
    if grep -qaF "$folder" "$work/rodata"; then
      echo "the installed binary names $folder"
      exit 1
    fi
  done
fi
echo "installed game runs from $work/moved"
