#!/usr/bin/env bash
# A journey played with --keep leaves the farm that it ended with in its folder, at the game time it ended at: the
# runner names that farm, and the server's database and the clock note in the folder hold the same. A farm grown to
# level 15 is the one that the window opens.
#
# TIDEWELL_BIN names the folder of the programs (build/bin of the checkout by default), TIDEWELL_SCREENSHOTS where
# the screenshots go.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bin=${TIDEWELL_BIN:-$root/build/bin}
screenshots=${TIDEWELL_SCREENSHOTS:-$root/build/screenshots}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
farm=$work/farm

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

"$bin/tidewell-journey" --keep "$farm" --out "$screenshots" "$root/tests/journeys/level_fifteen.journey" >"$work/out"
kept=$(grep "^kept " "$work/out") || fail "the runner names no kept farm"
echo "$kept"
pattern='^kept .*: the farm at level ([0-9]+) with ([0-9]+) coins, at game time (.+)$'
[[ $kept =~ $pattern ]] || fail "the kept farm's line reads otherwise"
level=${BASH_REMATCH[1]} coins=${BASH_REMATCH[2]} left=${BASH_REMATCH[3]}
[ "$level" = 15 ] || fail "the journey ended at level $level, not 15"

player=$(sed -n 's/^ *"user_id": "\(.*\)",\?$/\1/p' "$farm/preferences.json")
[ -n "$player" ] || fail "the kept folder names no player"
stored=$(sqlite3 "$farm/server.db" \
  "select json_extract(document, '\$.consumables.level') || ' ' || json_extract(document, '\$.consumables.coin')
   from states where name = 'state' and player = '$player'")
[ "$stored" = "$level $coins" ] || fail "the database holds level and coins '$stored', the journey ended with '$level $coins'"

noted=$(sed -n 's/.*"gameTime": *\([0-9]*\).*/\1/p' "$farm/kept_clock.json")
[ "$((noted / 1000))" = "$(date -u -d "$left" +%s)" ] || fail "the clock note says $noted, the journey ended at $left"
echo "kept farm: 1 passed, 0 failed"
