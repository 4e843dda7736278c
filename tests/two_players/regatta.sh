#!/usr/bin/env bash
# Two players of one clan in a regatta, on one tidewell-server whose clock stands so many hours ahead: half an hour
# before a race Anna founds a clan and Bea joins it; ten minutes into the race Anna enters first,
# which makes the clan's boat, and Bea finds the same boat. With the boat's tasks made known, Anna takes one, and Bea's
# board shows it taken with Anna's name; Bea takes another and finishes it, and Anna's race view sails the boat on.
# After the race each takes the clan's place and her own buoy cards, and the clan server holds the one place. After
# `./dev build`: tests/two_players/regatta.sh (KEEP=1 keeps the folder with the logs and the server's database).
source "$(dirname "${BASH_SOURCE[0]}")/two_players.sh"

# The calendar of the starter pack: a race every Monday from the first, five days long. The game signs its requests by
# the machine's clock, which the server takes within a week of its own, so the race played is one whose end, an hour
# and some minutes after its last day, is less than a week away: the server's clock runs ahead or behind to it.
first=1704067200
week=$((7 * 86400))
latest=$(($(date +%s) + 46 * 3600))
start=$((first + (latest - first) / week * week))
finish=$((start + 5 * 86400))

# hours_to TIME: how far ahead the server's clock runs for it to stand at that time now.
hours_to() { awk -v at="$1" -v now="$(date +%s)" 'BEGIN { printf "%.4f", (at - now) / 3600 }'; }

# A clan founded, or joined, after a race's start sails from the next one: both are members half an hour before.
start_server --players-only --clock-ahead "$(hours_to $((start - 1800)))"
play regatta/anna_clan.journey regatta/bea_clan.journey
stop_server
clan=$(sql "SELECT id FROM neighborhood_clans WHERE name = 'Harbour Sails'")
[ -n "$clan" ] || fail "The server has no clan named Harbour Sails"
members=$(sql "SELECT COUNT(*) FROM neighborhood_members WHERE clan = $clan")
[ "$members" = 2 ] || fail "The clan has $members members"

# Ten minutes into the race: Anna's game makes the boat, and Bea's then finds it.
racing=$(hours_to $((start + 600)))
start_server --players-only --clock-ahead "$racing"
play regatta/anna_enter.journey
play regatta/bea_enter.journey
stop_server
races=$(sql "SELECT COUNT(*) FROM regatta_races WHERE start = $start
             AND EXISTS (SELECT 1 FROM json_each(boats) WHERE json_extract(value, '\$.neighborhood') = $clan)")
[ "$races" = 1 ] || fail "The clan sails in $races races"
crew=$(sql "SELECT json_array_length(json_extract(boat.value, '\$.players')) FROM regatta_races, json_each(boats) AS boat
            WHERE start = $start AND json_extract(boat.value, '\$.neighborhood') = $clan")
[ "$crew" = 2 ] || fail "The clan's boat has $crew players"

# The boat's tasks, made known: three of a single wheat each, worth a score that no buoy or rival shows, so that the
# board holds its new tasks and those in progress in one view. A take adds the game's own new task in its place,
# worth less, which the board lists first.
task='{"number": 1, "tokens": 12, "score": 913, "dif": "easy", "type": "produce_crop", "consumable": "wheat", "duration": 7200}'
tasks="[$task, $task, $task]"
sql "UPDATE regatta_races SET boats = (SELECT json_group_array(CASE WHEN json_extract(value, '\$.neighborhood') = $clan
     THEN json_set(value, '\$.tasks', json('$tasks')) ELSE json(value) END) FROM json_each(regatta_races.boats))
     WHERE start = $start"

# Anna takes a task and Bea sees it hers; Bea finishes another, and Anna's race view sails the boat on.
start_server --players-only --clock-ahead "$racing"
play regatta/anna_race.journey regatta/bea_race.journey
stop_server
boat="SELECT boat.value FROM regatta_races, json_each(boats) AS boat
      WHERE start = $start AND json_extract(boat.value, '\$.neighborhood') = $clan"
anna=$(sql "SELECT json_extract(task.value, '\$.assignee') FROM ($boat) AS b, json_each(b.value, '\$.tasks') AS task
            WHERE json_extract(task.value, '\$.done') IS NULL AND json_extract(task.value, '\$.assignee') IS NOT NULL")
done=$(sql "SELECT json_extract(task.value, '\$.assignee') FROM ($boat) AS b, json_each(b.value, '\$.tasks') AS task
            WHERE json_extract(task.value, '\$.done')")
[ -n "$anna" ] && [ -n "$done" ] && [ "$anna" != "$done" ] ||
  fail "The boat holds a task in progress by \"$anna\" and one done by \"$done\""

# An hour and ten minutes past the race's end: each takes the clan's place and her cards.
start_server --players-only --clock-ahead "$(hours_to $((finish + 4200)))"
play regatta/anna_end.journey regatta/bea_end.journey
stop_server
places=$(sql "SELECT COUNT(*) FROM regatta_results WHERE clan = $clan AND start = $start")
[ "$places" = 1 ] || fail "The regatta server holds $places results of the clan's race"
place=$(sql "SELECT json_extract(regatta, '\$.regattaPlaces.\"$((start * 1000))\"') FROM neighborhood_clans WHERE id = $clan")
[ -n "$place" ] || fail "The clan server holds no place of the race"
echo "Two players in a regatta: all journeys passed; the clan ended the race in place $place."
