#!/usr/bin/env bash
# Two players of one clan on one tidewell-server: Anna founds a clan that players join on request, Bea finds it and
# asks to join, Anna lets her in from the chat, they write to each other, Bea asks for wheat, Anna gives and Bea takes,
# and Anna makes Bea an elder and removes her. The bots keep still and nothing is offered, so that the two have their
# clan to themselves. After `./dev build`:
# tests/two_players/clan.sh (KEEP=1 keeps the folder with the logs and the server's database).
source "$(dirname "${BASH_SOURCE[0]}")/two_players.sh"

start_server --players-only
play clan/anna.journey clan/bea.journey
stop_server

# The server keeps the clan, on request, with Anna alone; Bea's request as Anna accepted it; and the chat in the
# order of the items' ids.
clan=$(sql "SELECT id FROM neighborhood_clans WHERE name = 'Two Harbours'")
[ -n "$clan" ] || fail "The server has no clan named Two Harbours"
access=$(sql "SELECT access FROM neighborhood_clans WHERE id = $clan")
[ "$access" = request ] || fail "The clan takes players by \"$access\", not on request"
members=$(sql "SELECT COUNT(*) FROM neighborhood_members WHERE clan = $clan")
[ "$members" = 1 ] || fail "The clan has $members members"
accepted=$(sql "SELECT COUNT(*) FROM chat_items WHERE clan = $clan AND kind = 'joinRequest'
                AND json_extract(item, '\$.accepter') = (SELECT player FROM neighborhood_members WHERE clan = $clan)")
[ "$accepted" = 1 ] || fail "The chat holds $accepted join requests that Anna accepted"
ordered=$(sql "SELECT COUNT(*) FROM chat_items WHERE clan = $clan")
misplaced=$(sql "SELECT COUNT(*) FROM chat_items WHERE clan = $clan AND json_extract(item, '\$._id') != id")
[ "$ordered" -gt 0 ] && [ "$misplaced" = 0 ] || fail "The clan's chat has $ordered items, $misplaced out of their place"
echo "Two players of a clan: both journeys passed; the clan has Anna alone and $ordered chat items."
