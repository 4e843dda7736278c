#!/usr/bin/env bash
# Two friends on one tidewell-server: Anna and Bea each make an account with her farm; the server, started again,
# makes them friends; each then finds the other in her friends tab holding a gift, visits the other's farm, collects
# the gift there and comes home. The bots keep still and are nobody's friends, so that the gifts can only be theirs.
# After `./dev build`: tests/two_players/friends.sh (KEEP=1 keeps the folder with the logs and the server's database).
source "$(dirname "${BASH_SOURCE[0]}")/two_players.sh"

start_server --players-only
play friends/anna_account.journey friends/bea_account.journey
stop_server

start_server --players-only --friends anna@example.org,bea@example.org
play friends/anna_visit.journey friends/bea_visit.journey
stop_server

# Each farm is stored under its account, with the other's gift collected: no owner left, and its experience earned.
farm() { sql "SELECT json_extract(document, '\$.$1') FROM states WHERE name = 'state' AND player = '$account'"; }
for player in anna bea; do
  account=$(sql "SELECT id FROM social_accounts WHERE email = '$player@example.org'")
  [ -n "$account" ] || fail "The server has no account of $player"
  [ "$(farm firstName)" != "" ] || fail "The server has no farm of $player under her account"
  [ "$(farm locations.town.friends_state.ids)" = "[]" ] ||
    fail "$player's farm still lists the gifts of $(farm locations.town.friends_state.ids)"
  [ "$(farm consumables.xp)" -gt 0 ] || fail "$player's farm earned no experience from the gift"
done
echo "Two friends: all four journeys passed; each collected the other's gift at her farm."
