#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json/json.h"
#include "base/time/date_time.h"
#include "game/battle_pass/season/i_battle_pass.h"

namespace Tidewell {

class IBattlePassTask;

// The seasons the player has met, under "battlepass.events", each a record keyed by the bare season uid. Nothing
// else writes there; every write reads the record back, so `Entries` shows what the state holds.
class IBattlePassStateModel : public virtual IModel {
public:
  using SeasonEntries = std::vector<std::pair<std::string, Json>>;

  struct BasicEventData {
    bool HasSeason = false;
    bool Closed = false;
    std::optional<std::string> LocationUid;
    DateTime End;
  };

  // In stored order; the same list at every call.
  virtual const SeasonEntries& Entries() = 0;
  virtual void SetScore(const std::string& uid, int value) = 0;
  virtual void SetScoreSeen(const std::string& uid, int value) = 0;
  virtual void SetPremium(const std::string& uid, bool value) = 0;
  virtual void SetRewards(const std::string& uid, const BattlePassRewards& rewards) = 0;
  virtual void StartSeason(const IBattlePass& season) = 0;
  virtual void FinishSeason(const std::string& uid) = 0;
  virtual void UpdateTasks(const std::string& uid, const std::vector<Ref<IBattlePassStaticTask>>& staticTasks,
                           const std::vector<Ref<IBattlePassDailyTask>>& dailyTasks) = 0;
  virtual void UpdateTask(const std::string& uid, bool isDaily, const Ref<IBattlePassTask>& task) = 0;
  virtual void SetGeneratedRewards(const std::string& uid, const BattlePassRewards& rewards) = 0;
  virtual void RemoveSeason(const std::string& uid) = 0;
  virtual void Clear() = 0;
  virtual BasicEventData GetBasicEventData(const std::string& uid) = 0;
};

namespace BattlePassStateKeys {
inline constexpr char EVENTS_KEY[] = "events";
// The feed's ids carry it; a stored key that begins with it is a legacy entry that readers skip.
inline constexpr char OVERRIDE_UID_VALUE[] = "battlepass:";

// Empty keys and legacy ones name no season.
bool IsSeasonKey(const std::string& key);
// A record is open while its "closed" is missing or false.
bool IsOpen(const Json& record);
}  // namespace BattlePassStateKeys

}  // namespace Tidewell
