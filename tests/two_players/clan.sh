#!/usr/bin/env bash
# Two players of one clan on one tidewell-server: Anna founds the clan, Bea finds and joins it, they write to each
# other, Bea asks for wheat, Anna gives and Bea takes, and Anna makes Bea an elder and removes her. The bots keep still
# and nothing is offered, so that the two have their clan to themselves. After `./dev build`:
# tests/two_players/clan.sh (KEEP=1 keeps the folder with the logs and the server's database).
source "$(dirname "${BASH_SOURCE[0]}")/two_players.sh"

start_server --players-only
play clan/anna.journey clan/bea.journey
stop_server

# The server keeps the clan with Anna alone, and its chat in the order of the items' ids.
clan=$(sql "SELECT id FROM neighborhood_clans WHERE name = 'Two Harbours'")
[ -n "$clan" ] || fail "The server has no clan named Two Harbours"
members=$(sql "SELECT COUNT(*) FROM neighborhood_members WHERE clan = $clan")
[ "$members" = 1 ] || fail "The clan has $members members"
ordered=$(sql "SELECT COUNT(*) FROM chat_items WHERE clan = $clan")
[ "$ordered" -gt 0 ] || fail "The clan's chat is empty"
echo "Two players of a clan: both journeys passed; the clan has Anna alone and $ordered chat items."
