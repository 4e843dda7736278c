#!/usr/bin/env bash
# The layers' check passes a tree whose includes point the right way and names each include that points against them:
# the kernel including a feature or the launch, a feature including the launch, the game including the server.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# tree LINES...: a fresh tree of one-line headers, each given as PATH:INCLUDED
tree() {
  rm -rf "$work/tree" && mkdir -p "$work/tree"
  for line in "$@"; do
    mkdir -p "$work/tree/$(dirname "${line%%:*}")"
    printf '#include "%s"\n' "${line#*:}" >"$work/tree/${line%%:*}"
  done
}

sound=(game/core/bus/bus.h:game/core/log/log.h game/ui/popup.h:game/core/bus/bus.h
  game/economy/goods.h:game/ui/popup.h game/ui/counter.h:game/economy/goods.h
  game/launch/session.cpp:game/economy/goods.h game/launch/global.cpp:game/core/bus/bus.h)
tree "${sound[@]}"
"$root/cmake/check_layers.sh" "$work/tree" || fail "a sound tree is refused"

for wrong in game/core/log/log.h:game/ui/popup.h game/core/messages/m.h:game/economy/goods.h \
  game/core/bus/bus.h:game/launch/session.h game/ui/popup.cpp:game/launch/global/global_config.h \
  game/economy/goods.cpp:server/database.h; do
  tree "${sound[@]}" "$wrong"
  if "$root/cmake/check_layers.sh" "$work/tree" 2>"$work/err"; then fail "$wrong passes"; fi
  grep -q "^${wrong%%:*}:1:" "$work/err" || fail "$wrong is refused without being named: $(cat "$work/err")"
done
echo "the layers' check holds"
