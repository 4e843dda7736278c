# Shared by the two-player runs, which source it: a tidewell-server in a folder of its own, and journeys that play at
# once against it, each in a tidewell-journey with its own data folder, on the real clock. A journey waits for what
# the other player does by what it sees, never by a fixed pause, so a loaded machine only makes a run slower.
#
# TIDEWELL_BIN names the folder of the programs (build/bin of the checkout by default), TIDEWELL_SCREENSHOTS where
# the screenshots go, and KEEP=1 keeps the run's folder with the logs and the server's database.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
here=$root/tests/two_players
bin=${TIDEWELL_BIN:-$root/build/bin}
screenshots=${TIDEWELL_SCREENSHOTS:-$root/build/screenshots}
work=$(mktemp -d)
db=$work/server/server.db
server=
starts=0
url=
ca=

stop_server() {
  [ -n "$server" ] || return 0
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  server=
}

finish() {
  stop_server
  if [ -n "${KEEP:-}" ]; then echo "Logs and the server's database are in $work"; else rm -rf "$work"; fi
}
trap finish EXIT

fail() {
  echo "$*" >&2
  exit 1
}

# start_server [OPTION...]: the server's own options beside its port and folder. A server started again on the same
# folder keeps its database and certificate, and takes a new port.
start_server() {
  starts=$((starts + 1))
  local log=$work/server-$starts.log
  mkdir -p "$work/server"
  "$bin/tidewell-server" --port 0 --data-dir "$work/server" "$@" >"$log" 2>&1 &
  server=$!
  for _ in $(seq 600); do
    grep -q -- '--ca-file' "$log" && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
  done
  url=$(sed -n 's/.*--server \([^ ]*\) --ca-file.*/\1/p' "$log" | head -1)
  ca=$(sed -n 's/.*--ca-file \(.*\)$/\1/p' "$log" | head -1)
  [ -n "$url" ] || { cat "$log" >&2; fail "The server did not start"; }
}

# play JOURNEY...: plays the journeys of tests/two_players/ at once and waits for all of them. A journey's player is
# the first word of its file's name (friends/anna_visit.journey is Anna's), whose data folder stays from one play to
# the next.
play() {
  local journey name player failed=0
  local -a pids=() names=()
  for journey in "$@"; do
    name=$(basename "$journey" .journey)
    player=${name%%_*}
    mkdir -p "$work/$player"
    "$bin/tidewell-journey" "$here/$journey" --server "$url" --ca-file "$ca" --data-dir "$work/$player" \
      --out "$screenshots" >"$work/$name.log" 2>&1 &
    pids+=("$!")
    names+=("$name")
  done
  for index in "${!pids[@]}"; do
    wait "${pids[$index]}" && continue
    echo "The journey ${names[$index]} failed:" >&2
    tail -60 "$work/${names[$index]}.log" >&2
    failed=1
  done
  [ "$failed" = 0 ] || fail "A journey failed"
}

# sql QUERY: one answer of the server's database.
sql() { sqlite3 "$db" "$1"; }
