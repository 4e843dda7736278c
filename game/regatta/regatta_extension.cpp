/*
 * Works out the regatta's derived values: scores, tokens, buoys, next league, task counts, the
 * price of an extra task, and whether the player races at all. The functions keep no state of
 * their own; they read the records passed in, and a few also ask the session's services or the
 * profile's models. Score and place are read from the boat as stored, so they must have been set
 * on it before the buoy and league rules run. The questions about the player's part in the race
 * build on each other: SitsOutRegatta asks RacesFromNextRegatta first and then NeedForRegatta.
 * FocusOnTaskRequiredItem is the one coroutine here and drives the camera over several seconds.
 */
#include "game/regatta/regatta_extension.h"

#include <algorithm>

#include "base/text/format.h"
#include "engine/loop/waits.h"
#include "game/core/session/session.h"
#include "game/core/time/time_utility.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/selection/select_item_commands.h"
#include "game/narrative/nodes/base_action.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/regatta/config/regatta_config.h"
#include "game/regatta/config/regatta_season_info.h"
#include "game/regatta/config/regatta_task_configs.h"
#include "game/regatta/logic/i_regatta_provider.h"
#include "game/regatta/logic/regatta_checkpoint.h"
#include "game/regatta/logic/regatta_models.h"
#include "game/regatta/logic/regatta_task.h"
#include "game/regatta/server/regatta_response.h"
#include "game/social/clans/i_neighborhood_service.h"
#include "game/social/clans/neighborhood_model.h"
#include "game/ui/framework/queue/player_work.h"

namespace Tidewell {

// Null entries are tasks the server lost and are skipped. The number comes first in the pair and
// the score second, the reverse of the order in the name: two completed tasks worth 100 and 120
// give {2, 220}.
std::pair<int32_t, int32_t> RegattaExtension::GetScoreAndCompleteCount(const Ref<RegattaBoat>& boat) {
  int32_t count = 0;
  int32_t score = 0;
  for (const auto& task : boat->Tasks())
    if (task && task->State() == RegattaTaskState::StateComplete) {
      ++count;
      score += task->Score();
    }
  return {count, score};
}

// Counts against the score stored on the boat, not a fresh sum of its tasks. A buoy whose score is
// equalled counts as reached: with buoys at 100, 250 and 400, a score of 250 gives 2. The buoys
// need no order, and a missing season gives 0.
int32_t RegattaExtension::GetCompletedCheckpoints(const Ref<RegattaBoat>& boat, const Ref<RegattaSeasonInfo>& info) {
  if (!info) return 0;
  const int32_t score = boat->Score();
  return static_cast<int32_t>(std::ranges::count_if(
      info->CheckPoints(), [score](const Ref<RegattaCheckpoint>& point) { return point && point->Score() <= score; }));
}

int32_t RegattaExtension::GetReceivedTokens(const Ref<RegattaBoat>& boat) {
  int32_t tokens = 0;
  for (const auto& task : boat->Tasks())
    if (task && task->State() == RegattaTaskState::StateComplete) tokens += task->Tokens();
  return tokens;
}

// Needs a season with at least one buoy and a currentLeague from 1 to the number of leagues,
// because at() throws otherwise. The boat's place must be set already: its default 0 would pass
// both place tests.
int32_t RegattaExtension::CalculateNextLeague(const Ref<RegattaBoat>& boat, const Ref<RegattaSeasonInfo>& info,
                                              const std::vector<RegattaLeagueConfig>& leagues, int32_t currentLeague) {
  const int32_t threshold = info->CheckPoints().at(0)->Score();
  const auto count = static_cast<int32_t>(leagues.size());
  const bool reached = boat->Score() >= threshold;
  int32_t candidate = currentLeague;
  // In league 3 of 5 with the first buoy reached, place 2 makes the candidate 4, while place 5
  // leaves it at 3. In the top league the candidate stays where it is.
  if (boat->Place() <= 3 && reached && currentLeague < leagues.at(leagues.size() - 1).Uid() && currentLeague < count)
    candidate = currentLeague + 1;
  // Leagues count from 1 and the vector from 0, hence the step back.
  const int32_t keepingPlace = leagues.at(static_cast<size_t>(currentLeague - 1)).LoweringIfPlaceMoreThan();
  if (boat->Place() <= keepingPlace && reached) return candidate;
  // Out of the keeping place, or short of the first buoy, the clan drops from 3 to 2. League 1 has
  // nothing below it, so there the candidate stands.
  return currentLeague > 1 ? currentLeague - 1 : candidate;
}

// Sums the tasks anew through GetScoreAndCompleteCount, so it does not depend on SetScore having
// run; second is the score.
int32_t RegattaExtension::GetMaxScore(const std::vector<Ref<RegattaBoat>>& boats) {
  int32_t highest = 0;
  for (const auto& boat : boats)
    if (boat) highest = std::max(highest, GetScoreAndCompleteCount(boat).second);
  return highest;
}

// Despite the name, a task counts from the moment it is taken: an active, canceled or failed one
// uses up a turn just as a completed one does. Idle and inactive tasks do not count.
int32_t RegattaExtension::GetSelfCompletedTaskCount(const std::vector<Ref<RegattaTask>>& tasks) {
  // The player's own also under the id of the farm that a connected account came from.
  return static_cast<int32_t>(std::ranges::count_if(tasks, [](const Ref<RegattaTask>& task) {
    if (!task || !task->IsSelfAssigned()) return false;
    const auto state = task->State();
    return state == RegattaTaskState::StateActive || state == RegattaTaskState::StateComplete ||
           state == RegattaTaskState::StateCanceled || state == RegattaTaskState::StateFailed;
  }));
}

// With a total of 5 and two tasks taken, 3 are left. Having taken more than the total gives 0, not
// a negative number.
int32_t RegattaExtension::GetLeftTaskCount(const std::vector<Ref<RegattaTask>>& tasks, int32_t total) {
  return std::max(0, total - GetSelfCompletedTaskCount(tasks));
}

// The task is held by value so that it stays alive across the waits.
Task<> RegattaExtension::FocusOnTaskRequiredItem(Ref<RegattaTask> task, float delaySeconds) {
  co_await Delay(FromSeconds(delaySeconds));
  const std::string alias = Format("regatta_{0}", task->Uid());
  const auto& config = task->RegattaTaskConfig();
  if (!config) co_return;
  if (!config->OverrideLensActions().empty()) {
    // Each action is initialized before the first one runs, so the two loops must not be merged.
    for (const auto& action : config->OverrideLensActions())
      if (action) action->Initialize();
    for (const auto& action : config->OverrideLensActions())
      if (action) action->Run();
    co_return;
  }
  const auto item = config->TryGetLocationItem(task);
  if (!item.Item) co_return;
  constexpr float ARROW_TIME = 7;
  // The player asked for this way: while its arrow stands, nothing that comes by itself (the billboard's first video,
  // a level's popup) flies the camera off it.
  const AskedWayShown shown;
  ShowQuestLocationItemPointerCommand{.Item = item.Item, .PointerAlias = alias, .PointerTimeout = ARROW_TIME}
      .Execute()
      .Forget();
  // The pointer command runs on its own, so this wait is what keeps `shown` alive for as long as
  // the arrow stands. Without it the guard would end at once.
  co_await Delay(FromSeconds(ARROW_TIME));
}

std::optional<Ref<ILocationItem>> RegattaExtension::TryGetFirstByKind(const std::vector<Ref<ILocationItem>>& items,
                                                                      const std::string& kind) {
  for (const auto& item : items)
    if (item && item->LocationItemKind() == kind) return item;
  return std::nullopt;
}

// Needs the current regatta's model in the profile. With 4 bought the price is 30, or 25 if the
// config's cap is 25.
int32_t RegattaExtension::GetBuyTaskPrice(const Ref<RegattaConfig>& config) {
  const int32_t bought = ProfileServiceUtility::GetModel<ICurrentRegattaModel>()->TasksBought();
  return std::min(bought * 5 + 10, config->MaxTaskPrice());
}

bool RegattaExtension::IsNotCanceled(const Ref<RegattaTask>& task, DateTime now) {
  const auto state = task->State();
  if (state != RegattaTaskState::StateIdle && state != RegattaTaskState::StateActive &&
      state != RegattaTaskState::StateInactive)
    return false;
  // A start time at the Unix epoch means that the task has no wait. Otherwise the task counts from
  // the very moment of its start time.
  return task->StartTime() == DateTime::UnixEpoch() || task->StartTime() <= now;
}

// Places below third are passed over: a history of 1, 3, 1, 5 gives two firsts and one third.
RegattaPlaces RegattaExtension::CalculatePlaces(const Ref<NeighborhoodModel>& clan) {
  RegattaPlaces places;
  if (!clan) return places;
  for (const auto& [start, place] : clan->RegattaPlaces()) {
    if (place == 1) ++places.First;
    if (place == 2) ++places.Second;
    if (place == 3) ++places.Third;
  }
  return places;
}

// Takes the final entry, so it relies on the clan's list being kept in the order of the races.
int32_t RegattaExtension::GetLastRegattaPlaces(const Ref<NeighborhoodModel>& clan) {
  if (!clan || clan->RegattaPlaces().empty()) return 0;
  return clan->RegattaPlaces().back().second;
}

// An active race wins over whatever status is stored. Other failures, such as an unknown one or
// too few tasks taken, do not mean that the player must wait for the next race.
bool RegattaExtension::RacesFromNextRegatta(const IRegattaProvider& provider) {
  if (provider.RegattaState() == RegattaStateType::Active || !provider.GetCurrentRegattaInfo()) return false;
  switch (provider.GetRegattaStatusCode()) {
    case RegattaStatusCode::FailedImmatureNeighborhood:
    case RegattaStatusCode::FailedNeighborhoodJoinedRegattaWithoutThisPlayer:
    case RegattaStatusCode::FailedCannotCreateNewRegatta:
      return true;
    default:
      return false;
  }
}

// The clan is checked first, so a disabled regatta is reported as a lack of the yacht club only to
// a player who has a clan. A clan with id 0 counts as none.
RegattaExtension::RegattaNeed RegattaExtension::NeedForRegatta(const IRegattaProvider& provider) {
  const auto clans = Session::Service::TryGet<INeighborhoodService>();
  const auto clan = clans ? clans->GetNeighborhoodModel() : nullptr;
  if (!clan || clan->Id() == 0) return RegattaNeed::Clan;
  if (provider.RegattaState() == RegattaStateType::Disabled) return RegattaNeed::YachtClub;
  return RegattaNeed::Nothing;
}

bool RegattaExtension::SitsOutRegatta(const IRegattaProvider& provider) {
  if (provider.RegattaState() == RegattaStateType::Active) return false;
  if (RacesFromNextRegatta(provider)) return true;
  const auto info = provider.FindCurrentRegattaInfo();
  if (!info) return false;
  switch (NeedForRegatta(provider)) {
    case RegattaNeed::Clan:
      return true;
    case RegattaNeed::YachtClub: {
      // A clan founded after the start races from the next one, as the regatta answers for it once the club stands
      // (its id is the moment of its founding, in milliseconds). A join time not yet known counts as before the
      // start, as the server's boat does.
      const auto start = static_cast<int64_t>(ToServerTime(info->StartDate()));
      const auto clans = Session::Service::TryGet<INeighborhoodService>();
      const auto clan = clans ? clans->GetNeighborhoodModel() : nullptr;
      // The start is in seconds and the id in milliseconds. The start is widened to 64 bits before
      // the product, since 1700000000 * 1000 does not fit in 32 bits.
      if (clan && clan->Id() > start * 1000) return true;
      const auto state = ProfileServiceUtility::GetModel<IStateModel>();
      const int64_t joined = state ? state->NeighborhoodJoinTime() : 0;
      // Joining at the very second of the start already counts as after it.
      return joined != 0 && joined >= start;
    }
    case RegattaNeed::Nothing:
      return false;
  }
  return false;
}

}  // namespace Tidewell
