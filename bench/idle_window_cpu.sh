#!/bin/sh
# The CPU an idle window costs: runs COMMAND under a virtual X display with SDL kept off the
# sound card and drawing in software, lets it settle for five seconds, then prints the share
# of one core its threads ran over the next SECONDS. Used to compare the game's idle window
# with the bare window (hv_bare_window) of the same size:
#   bench/idle_window_cpu.sh 20 build/release/bench/hv_bare_window 0
#   bench/idle_window_cpu.sh 20 build/release/app/hearthvale play --save "$(mktemp -d)"
set -eu
seconds=$1
shift
exec xvfb-run -a -s '-screen 0 1024x1024x24' env SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software sh -c '
  seconds=$1
  shift
  "$@" >/dev/null 2>&1 &
  pid=$!
  ran() { cat /proc/$pid/task/*/schedstat | awk "{ns += \$1} END {print ns}"; }
  sleep 5
  t0=$(ran)
  sleep "$seconds"
  t1=$(ran)
  kill -TERM $pid
  wait $pid || true
  echo "$t0 $t1 $seconds" | awk "{printf \"%.5f of a core over %d s\n\", (\$2 - \$1) / 1e9 / \$3, \$3}"
' sh "$seconds" "$@"
