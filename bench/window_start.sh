#!/usr/bin/env bash
# Times the start in a real window: from exec to the first tap that reaches the starter town, for a new player (who
# first accepts the welcome popup) and for one who comes back. Taps a field and watches for its bubble; a new player's
# first taps go to the lesson's greeting, which they page through, so its time includes those.
# Usage: bench/window_start.sh [DISPLAY_NUMBER] [RUNS]; it starts Xvfb on that display when none is there.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export DISPLAY=:${1:-99}
runs=${2:-3}
game=$root/build/bin/tidewell
shot=$(mktemp --suffix=.png)
xdotool getdisplaygeometry >/dev/null 2>&1 || { Xvfb "$DISPLAY" -screen 0 1280x720x24 >/dev/null 2>&1 & sleep 1; }

now() { echo $(($(date +%s%N) / 1000000)); }
mean() { convert "$shot" -crop "$1" +repage -format "%[fx:$2]" info: 2>/dev/null || echo 0; }
above() { awk "BEGIN { exit !($1 > $2) }"; }

# The cream panel of the welcome popup, once it has faded in.
wait_for_welcome() {
  for _ in $(seq 200); do
    import -window root "$shot" 2>/dev/null || continue
    above "$(mean 10x10+330+420 '(mean.r>0.95)*(mean.b>0.8)')" 0.5 && return
  done
  return 1
}

# Taps Accept (where the starter pack puts it) until the popup has gone, and prints when the tap that did it was sent.
accept() {
  local sent
  for _ in $(seq 100); do
    sent=$(now)
    xdotool mousemove 640 503 click 1
    sleep 0.1
    import -window root "$shot" 2>/dev/null || continue
    above "$(mean 10x10+330+420 '(mean.r>0.95)*(mean.b>0.8)')" 0.5 || { echo "$sent"; return; }
  done
  return 1
}

# Taps the first field until its bubble shows (white) over the town (the level star, yellow, in the corner). Prints the
# times of the last tap that did not open it (or $1) and of the one that did.
tap_until_bubble() {
  local before=$1 sent
  for _ in $(seq 200); do
    sent=$(now)
    xdotool mousemove 515 565 click 1
    sleep 0.03
    import -window root "$shot" 2>/dev/null || continue
    if above "$(mean 12x12+440+522 'mean.intensity')" 0.9 && above "$(mean 10x10+45+45 'mean.r-mean.b')" 0.4; then
      echo "$before $sent"
      return
    fi
    before=$sent
  done
  return 1
}

# The screen may still show the game before, so nothing counts until the new window is up.
play() {
  "$game" --data-dir "$1" >/dev/null 2>&1 &
  pid=$!
  until window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1) && [ -n "$window" ]; do sleep 0.01; done
}

stop() { kill -TERM "$pid" && wait "$pid" || true; }
trap 'kill "${pid:-}" 2>/dev/null || true' EXIT

echo "load average $(cut -d' ' -f1-3 /proc/loadavg)"
for run in $(seq "$runs"); do
  data=$(mktemp -d)
  start=$(now)
  play "$data"
  wait_for_welcome
  welcome=$(($(now) - start))
  accepted=$(accept)
  read -r before sent < <(tap_until_bubble "$accepted")
  echo "new player $run: welcome at ${welcome} ms; town answers $((before - accepted))-$((sent - accepted)) ms after Accept"
  stop

  start=$(now)
  play "$data"
  read -r before sent < <(tap_until_bubble "$start")
  echo "returning player $run: town answers $((before - start))-$((sent - start)) ms after exec"
  stop
  rm -rf "$data"
done
rm -f "$shot"
