#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "base/async/task.h"
#include "base/object/ref.h"
#include "base/time/date_time.h"

namespace Tidewell {

class ILocationItem;
class IRegattaProvider;
class NeighborhoodModel;
class RegattaBoat;
class RegattaConfig;
class RegattaLeagueConfig;
class RegattaSeasonInfo;
class RegattaTask;

// Counts of a clan's first, second and third places in past regattas.
struct RegattaPlaces {
  int First = 0;
  int Second = 0;
  int Third = 0;
};

// The regatta's small rules, on its records.
namespace RegattaExtension {

// The completed tasks of a boat: their number, then the sum of their scores.
std::pair<int32_t, int32_t> GetScoreAndCompleteCount(const Ref<RegattaBoat>& boat);
// The buoys that the boat's stored score reaches.
int32_t GetCompletedCheckpoints(const Ref<RegattaBoat>& boat, const Ref<RegattaSeasonInfo>& info);
int32_t GetReceivedTokens(const Ref<RegattaBoat>& boat);
// The league of the clan's next regatta: up one from the top three, kept within the league's keeping place, down one
// otherwise; the first buoy must have been reached to rise or to stay.
int32_t CalculateNextLeague(const Ref<RegattaBoat>& boat, const Ref<RegattaSeasonInfo>& info,
                            const std::vector<RegattaLeagueConfig>& leagues, int32_t currentLeague);
// The highest completed-task score of any boat, 0 for none.
int32_t GetMaxScore(const std::vector<Ref<RegattaBoat>>& boats);
// The tasks the player has taken this regatta, whatever became of them.
int32_t GetSelfCompletedTaskCount(const std::vector<Ref<RegattaTask>>& tasks);
int32_t GetLeftTaskCount(const std::vector<Ref<RegattaTask>>& tasks, int32_t total);
// Points the camera and an arrow at the item that serves the task; ends when the arrow has gone.
Task<> FocusOnTaskRequiredItem(Ref<RegattaTask> task, float delaySeconds);
std::optional<Ref<ILocationItem>> TryGetFirstByKind(const std::vector<Ref<ILocationItem>>& items,
                                                    const std::string& kind);
// The price in diamonds of one more task: 10, then 5 more for each bought, up to the config's cap.
int32_t GetBuyTaskPrice(const Ref<RegattaConfig>& config);
// Whether the task is still on offer or in progress, and not waiting to come back.
bool IsNotCanceled(const Ref<RegattaTask>& task, DateTime now);
RegattaPlaces CalculatePlaces(const Ref<NeighborhoodModel>& clan);
// The clan's place in its last regatta, 0 for none.
int32_t GetLastRegattaPlaces(const Ref<NeighborhoodModel>& clan);
// A regatta runs, but the server has no boat in it for the player: his clan came too late to enter it, or he came
// to a clan that sails without him. He races from the next regatta on, so what shows him a race's time counts to
// that one's start.
bool RacesFromNextRegatta(const IRegattaProvider& provider);
// What the player still lacks to sail: a clan first, then the yacht club that the boat sets out from.
enum class RegattaNeed { Nothing, Clan, YachtClub };
RegattaNeed NeedForRegatta(const IRegattaProvider& provider);
// A regatta is under way and sails without the player, whatever he builds or joins now: he has no clan (a clan
// joined after the start races from the next regatta), he joined his clan after the start and has no yacht club yet,
// or the server has no boat for him. What shows him a race's time then counts to the next one's start.
bool SitsOutRegatta(const IRegattaProvider& provider);

}  // namespace RegattaExtension

}  // namespace Tidewell
