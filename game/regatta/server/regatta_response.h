#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/json/json.h"
#include "base/object/ref.h"

namespace Tidewell {

class IPlayer;
class RegattaTask;

// One clan's boat in a race: its tasks, addressed by their index, and the members who race in it.
class RegattaBoat final : public virtual Object {
public:
  static Ref<RegattaBoat> FromJson(const Json& json);
  Json ToJson() const;

  int64_t NeighbourhoodId() const { return _neighbourhoodId; }
  const std::string& Name() const { return _name; }
  uint32_t Logo() const { return _logo; }
  // Null entries stand for tasks the server lost; the active state puts canceled tasks in their place.
  std::vector<Ref<RegattaTask>>& Tasks() { return _tasks; }
  const std::vector<Ref<RegattaTask>>& Tasks() const { return _tasks; }
  const std::vector<std::string>& Players() const { return _players; }
  int32_t Level() const { return _level; }

  // The members that have a record, in the order of Players, once Initialize has run.
  const std::vector<Ref<IPlayer>>& FilteredPlayers() const { return _filteredPlayers; }
  int32_t Place() const { return _place; }
  void SetPlace(int32_t place) { _place = place; }
  int32_t Score() const { return _score; }
  void SetScore(int32_t score) { _score = score; }
  int32_t Checkpoints() const { return _checkpoints; }
  void SetCheckpoints(int32_t checkpoints) { _checkpoints = checkpoints; }

  // Loads the members' records through the people service.
  Task<> Initialize();
  // The free tasks, waiting or not, in list order.
  std::vector<Ref<RegattaTask>> IdleTasks() const;
  void Dispose();

private:
  int64_t _neighbourhoodId = 0;
  std::string _name;
  uint32_t _logo = 0;
  std::vector<Ref<RegattaTask>> _tasks;
  std::vector<std::string> _players;
  int32_t _level = 0;
  std::vector<Ref<IPlayer>> _filteredPlayers;
  int32_t _place = 0;
  int32_t _score = 0;
  int32_t _checkpoints = 0;
};

// The "get" reply: one race with its boats.
class RegattaResponse final : public virtual Object {
public:
  // Throws a FormatError when the text is no such record.
  static Ref<RegattaResponse> FromJson(const Json& json);

  int64_t RegattaId() const { return _id; }
  const std::string& Season() const { return _season; }
  int32_t League() const { return _league == 0 ? 1 : _league; }
  const std::vector<Ref<RegattaBoat>>& Boats() const { return _boats; }

  // Initializes every boat together; fails when any does.
  Task<> Initialize();
  void Dispose();

private:
  int64_t _id = 0;
  std::string _season;
  int32_t _league = 0;
  std::vector<Ref<RegattaBoat>> _boats;
};

// One clan of the season's ranking.
class RegattaWorldTopItem final : public virtual Object {
public:
  static Ref<RegattaWorldTopItem> FromJson(const Json& json);

  int64_t Id() const { return _id; }
  const std::string& Name() const { return _name; }
  uint32_t Logo() const { return _logo; }
  int32_t Score() const { return _score; }
  int32_t MaxLeague() const { return _maxLeague; }

  // The item's index in its own list.
  int32_t CurrentPosition() const { return _currentPosition; }
  void SetCurrentPosition(int32_t position) { _currentPosition = position; }
  // For the "last" list: the clan's index in "prev", when it is there.
  std::optional<int32_t> LastPosition() const { return _lastPosition; }
  void SetLastPosition(std::optional<int32_t> position) { _lastPosition = position; }

  void Dispose() {}

private:
  int64_t _id = 0;
  std::string _name;
  uint32_t _logo = 0;
  int32_t _score = 0;
  int32_t _maxLeague = 0;
  int32_t _currentPosition = 0;
  std::optional<int32_t> _lastPosition;
};

// The "get-season-regatta-top" reply: this season's ranking so far, the one before the last race, and the last
// season's leaders.
class RegattaWorldTop final : public virtual Object {
public:
  // Throws a FormatError when a list is missing or names a clan twice.
  static Ref<RegattaWorldTop> FromJson(const Json& json);

  const std::vector<Ref<RegattaWorldTopItem>>& Last() const { return _last; }
  const std::vector<Ref<RegattaWorldTopItem>>& Prev() const { return _prev; }
  const std::vector<Ref<RegattaWorldTopItem>>& Old() const { return _old; }

  // Numbers each list and finds each clan of "last" in "prev".
  void FillPositions();
  void Dispose();

private:
  std::vector<Ref<RegattaWorldTopItem>> _last;
  std::vector<Ref<RegattaWorldTopItem>> _prev;
  std::vector<Ref<RegattaWorldTopItem>> _old;
};

}  // namespace Tidewell
