#!/usr/bin/env bash
# Fails when an include points the wrong way: game -> engine -> base, server -> base, SDL only in engine/sdl/, and
# inside game/ the launch (game/launch/) -> the features -> the kernel (game/core/): the kernel includes only itself,
# and no feature includes the launch.
cd "$1" || exit 2
includes() { grep -rsnE --include='*.h' --include='*.cpp' "^\s*#\s*include\s*[\"<]($1)" "${@:2}"; }
outer='\.\./|(app|tools|tests|bench)/'
wrong=$(
  includes "$outer|(engine|game|server)/" base
  includes "$outer|(game|server)/" engine
  includes "$outer|server/" game
  includes "$outer|(engine|game)/" server
  includes 'SDL' base engine game server app tools | grep -v '^engine/sdl/'
  includes 'game/' game/core | grep -v '"game/core/'
  includes 'game/launch/' game | grep -v '^game/launch/'
)
[ -z "$wrong" ] || { printf 'These includes point against the layers:\n%s\n' "$wrong" >&2 && exit 1; }
