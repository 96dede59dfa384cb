#!/usr/bin/env bash
# Writes app/startup-order.txt: the functions of the game's own binary that `help` and a
# `drive` start and quit run, in the order they are first met. The release link places
# them side by side at the front of the program's code, so a start maps in a few dozen
# pages of code instead of pages scattered over the whole of it.
#
# Needs a release build (cmake --preset release && cmake --build --preset release),
# valgrind and python3. Run it again after large changes to the start; a stale list only
# places code less well, it never changes what the program does.
set -euo pipefail
cd "$(dirname "$0")/.."
binary=build/release/app/hearthvale
out=app/startup-order.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'start\nquit\n' >"$work/start-quit.txt"
export XDG_CACHE_HOME="$work/cache"
profile() { valgrind -q --tool=callgrind --demangle=no --callgrind-out-file="$work/$1.out" "$binary" "${@:2}" >/dev/null; }
profile help help
# The first start only makes the content cache (the program under valgrind is another
# program to the cache); the second reads it, as every start but the first does.
profile files drive "$work/start-quit.txt"
profile cached drive "$work/start-quit.txt"
python3 - "$work/help.out" "$work/cached.out" "$binary" >"$out" <<'PY'
import re, sys
*profiles, binary = sys.argv[1:]
line_re = re.compile(r'^(ob|cob|fn|cfn)=\((\d+)\)(?: (.*))?$')
seen, order = set(), []
for path in profiles:
    objects, functions = {}, {}
    current = called = None
    for line in open(path, encoding='utf-8', errors='replace'):
        m = line_re.match(line.rstrip('\n'))
        if not m:
            continue
        kind, key, name = m.groups()
        if kind in ('ob', 'cob'):
            if name:
                objects[key] = name
            if kind == 'ob':
                current, called = objects.get(key), None
            else:
                called = objects.get(key)
            continue
        if name:
            functions[key] = name
        owner = current if kind == 'fn' else (called or current)
        if kind == 'cfn':
            called = None
        symbol = functions.get(key, '').split("'")[0]
        if owner != binary and not (owner or '').endswith('/' + binary):
            continue
        if not symbol or symbol.startswith('0x') or symbol.startswith('(') or symbol in seen:
            continue
        seen.add(symbol)
        order.append(symbol)
print('\n'.join(order))
PY
echo "$(wc -l <"$out") functions in $out"
