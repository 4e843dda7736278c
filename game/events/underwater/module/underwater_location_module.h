#pragma once

#include "base/async/cancellation.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/events/locations/base_event_location_module.h"
#include "game/events/underwater/competition/underwater_competition.h"
#include "game/events/underwater/configs/underwater_configs.h"
#include "game/events/underwater/map/underwater_location_logic.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_state_transition.h"
#include "game/location/modules/i_location_module.h"

namespace Tidewell {

class IConsumableGeneratorModule;
class ILocationEventTop;
class ItemConsumableConfig;
class IUnderwaterTopData;
class LocationEventRequest;
class LocationEventTopElement;
class SceneObject;
class Timer;
class TopData;
class UnderwaterLocationRewards;
class UnderwaterPersonalReward;

namespace Message::Other {
struct UpdateConsumables;
}  // namespace Message::Other

class IUnderwaterLocationModule : public virtual IEventLocationModule {
public:
  // The configured maximum oxygen with the extra capacity of the oxygen tanks.
  virtual int MaxOxygen() const = 0;
  // Null while oxygen does not regenerate.
  virtual Ref<IConsumableGeneratorModule> OxygenGenerator() const = 0;

  // Joins the competition's room, or joins it again, and keeps its id.
  virtual Task<> GetRoomUid() = 0;
  // The room's rows with the player's place; none when the server gave none or could not be reached in time.
  virtual Task<Ref<ILocationEventTop>> GetLeaderboardTop(
      CancellationToken token = {}, UnderwaterGetRetries retries = UnderwaterGetRetries::WhileRunning()) = 0;
  virtual Task<> RemovePlayerFromRoom() = 0;

  virtual Ref<IUnderwaterTopData> ActiveLocationData() const = 0;
  virtual int PlayersCount() const = 0;
  virtual bool IsInCompetition() const = 0;
  virtual Ref<UnderwaterLocationRewards> LocationRewards() const = 0;
  // The pearls of this run, as the device counts them.
  virtual int SavedScore() const = 0;

  // The personal goals in rising order; false before the start, or without goals of the dive's kind.
  virtual std::pair<bool, std::vector<Ref<UnderwaterPersonalReward>>> TryGetPersonalRewards() const = 0;
  // The joining deadline has passed.
  virtual bool IsDeadlineAchieved() const = 0;
  // When the joining deadline falls; the least time when the event's config or listing is not known.
  virtual DateTime JoinDeadline() const = 0;
  // The joining deadline has passed and the player never sat in a room: the competition is closed to them.
  virtual bool IsDisabledByDeadline() const = 0;
  // When the run ends; the least time when the event's listing is not known.
  virtual DateTime RunEnd() const = 0;
  // The run's end has come: the dive is closing and takes no one down any more.
  virtual bool IsRunOver() const = 0;
  // A goal that the score has reached but the leaderboard has not yet shown, and so not paid.
  virtual bool HasNotTakenGifts() const = 0;
};

// The underwater event: it starts from its level while the server lists it and before its deadline, fills the
// oxygen at its first start and lets it regenerate while it runs.
class UnderwaterLocationModule final
    : public BaseEventLocationModule<IUnderwaterLocationConfig, IUnderwaterLocationLogic>,
      public virtual IUnderwaterLocationModule {
public:
  static constexpr int MAX_PLAYERS_IN_ROOM = 30;

  UnderwaterLocationModule(Ref<EventLocationData> eventLocationData, std::string releaseTrigger);

  int MaxOxygen() const override;
  Ref<IConsumableGeneratorModule> OxygenGenerator() const override { return _oxygenGenerator; }

  Task<> GetRoomUid() override;
  Task<Ref<ILocationEventTop>> GetLeaderboardTop(
      CancellationToken token = {}, UnderwaterGetRetries retries = UnderwaterGetRetries::WhileRunning()) override;
  Task<> RemovePlayerFromRoom() override;
  Ref<IUnderwaterTopData> ActiveLocationData() const override;
  int PlayersCount() const override { return _playersCount; }
  bool IsInCompetition() const override;
  Ref<UnderwaterLocationRewards> LocationRewards() const override;
  int SavedScore() const override;
  std::pair<bool, std::vector<Ref<UnderwaterPersonalReward>>> TryGetPersonalRewards() const override;
  bool IsDeadlineAchieved() const override;
  DateTime JoinDeadline() const override;
  bool IsDisabledByDeadline() const override;
  DateTime RunEnd() const override;
  bool IsRunOver() const override;
  bool HasNotTakenGifts() const override;

  // The event's end less its deadline period is at or before now.
  static bool IsDeadlineAchieved(const IUnderwaterLocationConfig& config, DateTime endTime, DateTime now);

protected:
  Task<bool> DoTryStartLocation() override;
  Task<LocationAction> GetLocationAction(Ref<ILocationConfig> locationConfig,
                                         Ref<ILocationModel> locationModel) override;
  Task<> OnStartLocation(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel,
                         Ref<EventLocationData> eventLocationData) override;
  Task<> OnStartModule(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel) override;
  Task<> OnStopModule(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel) override;
  Task<> OnInitializeModule() override;
  void OnReleaseModule() override;
  void OnSubscribe() override;
  Task<> HandleLocationTransition(std::string locationUid, LocationStateTransition transition) override;
  // Only from the dive or the town: its end shows the last leaderboard and sends the player home, which would break
  // into another island. A run that ended there closes as the player comes home.
  bool CanCloseLocation(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel) const override;
  Task<> OnCloseLocation(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel) override;
  // Moves the record on to the next map: the n-th close goes to the n-th of the config's maps, round again after the
  // last. A config without maps closes nothing.
  Task<bool> OnCloseLocationMap(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel) override;

private:
  enum class ScoreReport { Sent, Failed, RoomGone };

  Task<> FixLeaderboardScore(Ref<LocationEventTopElement> row, int savedScore);
  Task<Ref<ILocationEventTop>> GetFixedLeaderboardAndRoom(UnderwaterGetRetries retries);
  Task<> UpdateTop(int previous, int current);
  // Whether the run has a room to report pearls to; a warning that they stay on the device when not.
  bool HasRoomForScore() const;
  Task<ScoreReport> ReportScore(int previous, int current);
  // Joins the run's room for a score that has none yet, or waits for such a join already on its way.
  Task<> JoinBeforeScore();
  // Finds the player a room again after `lostRoom` has refused a score, as the board's reading does, and waits for
  // the join that stores it.
  Task<> RecoverRoomBeforeScore(int64_t lostRoom);
  Task<> JoinAndFetch();
  void OnConsumablesUpdated(const Message::Other::UpdateConsumables& message);
  Ref<LocationEventRequest> TopRequest() const;

  // The oxygen tanks held raise the maximum, one unit each.
  Task<> CountExtraCapacity();
  // Once until the player leaves or reloads the town; none once joining has closed to the player.
  void AddTownQuests();
  // The town's quests lead to a dive: when joining closes to a player who never sat in a room, they go, and the next
  // run's start brings them back.
  void WatchJoinDeadline();
  void StopWatchingJoinDeadline();
  void DropTownQuests();
  // Once the start popup has gone.
  Task<> RunOnStartActions(Task<> popupClosed);
  Task<> ActivateGenerator(bool resetTime);
  void DeactivateGenerator();

  Ref<IConsumableGeneratorModule> _oxygenGenerator;
  int _extraOxygenCapacity = 0;
  bool _questsAdded = false;
  std::string _capacityUpgradeUid;
  Ref<TopData> _activeLocationTopData;
  int _playersCount = 0;
  int _startSessionScore = 0;
  Ref<ItemConsumableConfig> _scoreConsumable;
  Ref<Timer> _joinDeadlineTimer;
  Task<> _scoreJoin;  // The join on its way that pearls wait for, if any.
  Task<> _roomRecovery;
  Subscription _joinDeadlineDone;
};

}  // namespace Tidewell
