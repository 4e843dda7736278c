/*
 * Turns the regatta server's JSON into boats, races and rankings, and boats back into JSON.
 * Parsing is strict about the kind of each record and list and throws a FormatError on a mismatch,
 * so a half-read record never reaches a caller. A race is first parsed and then initialized, which
 * loads the members' records of its boats. A ranking is first parsed and then has its positions
 * filled in by comparing two of its lists.
 */
#include "game/regatta/server/regatta_response.h"

#include <unordered_set>

#include "base/async/when.h"
#include "base/diagnostics/errors.h"
#include "game/network/players/player_commands.h"
#include "game/regatta/logic/regatta_task.h"
#include "game/social/people/i_people_service.h"

namespace Tidewell {

namespace {

// The text names the part that was wrong, as in "The regatta's reply holds no tasks".
void RequireKind(const Json& json, Json::Kind kind, std::string_view what) {
  if (json.GetKind() != kind) throw FormatError("The regatta's reply holds no " + std::string(what));
}

// A missing or null list reads as empty, while a value of another kind throws. The result is a
// reference into the JSON, so the JSON must outlive it.
const std::vector<Json>& ArrayOf(const Json& json, std::string_view key) {
  // Static, so that the reference returned for a missing list stays valid.
  static const std::vector<Json> none;
  const Json* member = json.Find(key);
  if (!member || member->IsNull()) return none;
  RequireKind(*member, Json::Kind::Array, key);
  return member->Items();
}

// A clan twice in the list before gives the latest list two previous places to choose from, so that list refuses it;
// the others show what the server ranked.
std::vector<Ref<RegattaWorldTopItem>> TopListOf(const Json& json, std::string_view key, bool unique = false) {
  // Unlike ArrayOf, a missing list is an error here: an empty ranking has to be sent as an empty
  // array.
  const Json* member = json.Find(key);
  if (!member) throw FormatError(std::string("The ranking has no list \"") + std::string(key) + "\"");
  RequireKind(*member, Json::Kind::Array, key);
  std::vector<Ref<RegattaWorldTopItem>> items;
  std::unordered_set<int64_t> ids;
  for (const Json& item : member->Items()) {
    items.push_back(RegattaWorldTopItem::FromJson(item));
    if (unique && !ids.insert(items.back()->Id()).second)
      throw FormatError(std::string("The ranking names a clan twice in \"") + std::string(key) + "\"");
  }
  return items;
}

}  // namespace

Ref<RegattaBoat> RegattaBoat::FromJson(const Json& json) {
  RequireKind(json, Json::Kind::Object, "record");
  auto boat = New<RegattaBoat>();
  boat->_neighbourhoodId = json.Get<int64_t>("neighborhood");
  boat->_name = json.Get<std::string>("name");
  boat->_logo = json.Get<uint32_t>("logo");
  // A null task keeps its slot, because tasks are addressed by index and dropping one would shift
  // those after it.
  for (const Json& task : ArrayOf(json, "tasks"))
    boat->_tasks.push_back(task.IsNull() ? nullptr : RegattaTask::FromJson(task));
  for (const Json& player : ArrayOf(json, "players")) boat->_players.push_back(player.As<std::string>());
  boat->_level = json.Get<int32_t>("level");
  return boat;
}

// Writes lost tasks as null so that indexes survive a round trip. Place, score, checkpoints and
// the loaded player records are left out, so a boat read back has them at their defaults.
Json RegattaBoat::ToJson() const {
  Json tasks = Json::Array();
  for (const Ref<RegattaTask>& task : _tasks) tasks.Add(task ? task->ToJson() : Json());
  Json players = Json::Array();
  for (const std::string& player : _players) players.Add(player);
  return Json::Object({{"neighborhood", _neighbourhoodId},
                       {"name", _name},
                       {"logo", _logo},
                       {"tasks", std::move(tasks)},
                       {"players", std::move(players)},
                       {"level", _level}});
}

Task<> RegattaBoat::Initialize() { _filteredPlayers = co_await GetPlayersCommand(_players).Execute(); }

// Returns the tasks without their indexes; a task's position here is not its position in Tasks().
std::vector<Ref<RegattaTask>> RegattaBoat::IdleTasks() const {
  std::vector<Ref<RegattaTask>> idle;
  for (const Ref<RegattaTask>& task : _tasks)
    if (task && (task->State() == RegattaTaskState::StateIdle || task->State() == RegattaTaskState::StateInactive))
      idle.push_back(task);
  return idle;
}

// Leaves the boat without tasks, so indexes taken earlier must not be used afterwards.
void RegattaBoat::Dispose() {
  for (const Ref<RegattaTask>& task : _tasks)
    if (task) task->Dispose();
  _tasks.clear();
}

Ref<RegattaResponse> RegattaResponse::FromJson(const Json& json) {
  RequireKind(json, Json::Kind::Object, "record");
  auto response = New<RegattaResponse>();
  response->_id = json.Get<int64_t>("_id");
  response->_season = json.Get<std::string>("season");
  response->_league = json.Get<int32_t>("league");
  for (const Json& boat : ArrayOf(json, "boats")) response->_boats.push_back(RegattaBoat::FromJson(boat));
  return response;
}

Task<> RegattaResponse::Initialize() {
  std::vector<Task<>> loads;
  // Boats need no null check, unlike tasks: RegattaBoat::FromJson returns a boat or throws.
  for (const Ref<RegattaBoat>& boat : _boats) loads.push_back(boat->Initialize());
  co_await WhenAll(std::move(loads));
}

void RegattaResponse::Dispose() {
  for (const Ref<RegattaBoat>& boat : _boats) boat->Dispose();
  _boats.clear();
}

Ref<RegattaWorldTopItem> RegattaWorldTopItem::FromJson(const Json& json) {
  RequireKind(json, Json::Kind::Object, "record");
  auto item = New<RegattaWorldTopItem>();
  item->_id = json.Get<int64_t>("_id");
  item->_name = json.Get<std::string>("name");
  item->_logo = json.Get<uint32_t>("logo");
  item->_score = json.Get<int32_t>("score");
  item->_maxLeague = json.Get<int32_t>("maxLeague");
  return item;
}

Ref<RegattaWorldTop> RegattaWorldTop::FromJson(const Json& json) {
  RequireKind(json, Json::Kind::Object, "record");
  auto top = New<RegattaWorldTop>();
  top->_last = TopListOf(json, "last");
  // Only this list must be free of duplicates, since FillPositions looks clans up in it by id.
  top->_prev = TopListOf(json, "prev", true);
  top->_old = TopListOf(json, "old");
  return top;
}

// Positions count from 0. A clan at index 0 of "last" and index 2 of "prev" gets current position
// 0 and last position 2; one that is not in "prev" keeps no last position.
void RegattaWorldTop::FillPositions() {
  for (auto* list : {&_last, &_prev, &_old})
    for (size_t i = 0; i < list->size(); ++i) {
      (*list)[i]->SetCurrentPosition(static_cast<int32_t>(i));
      (*list)[i]->SetLastPosition(std::nullopt);
    }
  for (const Ref<RegattaWorldTopItem>& item : _last) {
    const auto previous =
        std::ranges::find_if(_prev, [&](const Ref<RegattaWorldTopItem>& other) { return other->Id() == item->Id(); });
    if (previous != _prev.end()) item->SetLastPosition(static_cast<int32_t>(previous - _prev.begin()));
  }
}

// The lists keep their items, in contrast to the boat and the race, which empty theirs.
void RegattaWorldTop::Dispose() {
  for (auto* list : {&_last, &_prev, &_old})
    for (const Ref<RegattaWorldTopItem>& item : *list) item->Dispose();
}

}  // namespace Tidewell
