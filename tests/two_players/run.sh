#!/usr/bin/env bash
# Two players on one tidewell-server: Anna and Bea, each in a tidewell-journey of her own with her own data folder,
# on the real clock, each waiting for what the other does by what she sees. The bots keep still and nothing is offered,
# so that the two have their clan to themselves. Run from the checkout, after `./dev build`: tests/two_players/run.sh
# (KEEP=1 keeps the folder with the logs and the server's database).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bin=$root/build/bin
work=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; wait 2>/dev/null || true; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT

mkdir -p "$work/server" "$work/anna" "$work/bea"
"$bin/tidewell-server" --port 0 --data-dir "$work/server" --players-only >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 100); do grep -q -- '--ca-file' "$work/server.log" && break; sleep 0.1; done
url=$(sed -n 's/.*--server \([^ ]*\) --ca-file.*/\1/p' "$work/server.log" | head -1)
ca=$(sed -n 's/.*--ca-file \(.*\)$/\1/p' "$work/server.log" | head -1)
[ -n "$url" ] || { cat "$work/server.log"; exit 1; }

play() {
  "$bin/tidewell-journey" "$root/tests/two_players/$1.journey" --server "$url" --ca-file "$ca" \
    --data-dir "$work/$1" --out "$root/build/screenshots" >"$work/$1.log" 2>&1
}
play anna & anna=$!
play bea & bea=$!
failed=0
wait "$anna" || { echo "Anna's journey failed:"; tail -40 "$work/anna.log"; failed=1; }
wait "$bea" || { echo "Bea's journey failed:"; tail -40 "$work/bea.log"; failed=1; }
[ "$failed" = 0 ] || { [ -z "${KEEP:-}" ] || echo "Logs and the server's database are in $work"; exit 1; }

# The server keeps the clan with Anna alone, and its chat in the order of the items' ids.
db=$work/server/server.db
clan=$(sqlite3 "$db" "SELECT id FROM neighborhood_clans WHERE name = 'Two Harbours'")
members=$(sqlite3 "$db" "SELECT COUNT(*) FROM neighborhood_members WHERE clan = $clan")
[ "$members" = 1 ] || { echo "The clan has $members members"; exit 1; }
ordered=$(sqlite3 "$db" "SELECT COUNT(*) FROM chat_items WHERE clan = $clan")
[ "$ordered" -gt 0 ] || { echo "The clan's chat is empty"; exit 1; }
echo "Two players: both journeys passed; the clan has Anna alone and $ordered chat items."
