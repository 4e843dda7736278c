#pragma once

#include <functional>

#include "base/async/task.h"
#include "base/events/event.h"
#include "base/events/subscription.h"
#include "base/stored/asset_reference.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/services/audio/audio_data.h"
#include "game/voyages/expedition_context.h"
#include "game/voyages/voyage_messages.h"

namespace Tidewell {

class DecorationEventBalance;
class ExpeditionEventsGenerator;
class ILevelProvider;
class IProfileService;
class ITimeService;
class Timer;
struct Expedition;

namespace Message::Other {
struct ExpeditionEvent;
}
namespace Message::UserLevel {
struct Increased;
}

// The voyage of one stone pier's ship: the boxes it offers while it is moored, its time at sea and on the way home,
// and what it brings back. The pier's state makes one when it is entered and disposes of it when it is left.
class ExpeditionController final : public virtual Object {
public:
  static constexpr char START_TURN_BACK[] = "ExpeditionEvent.START_TURN_BACK";
  static constexpr float REPEAT_MULTIPLIER = 0.01f;
  static constexpr double MAX_COINS_PER_SECOND = 0.05;
  static constexpr double MAX_XP_PER_SECOND = 0.02;
  static constexpr char IDLE[] = "idle";
  static constexpr char RETURNING[] = "returning";
  static constexpr char EXPLORING[] = "exploring";

  ExpeditionController(Ref<IProfileService> profileManager, Ref<ITimeService> timeService,
                       Ref<ILevelProvider> levelProvider, Ref<ExpeditionConfig> config,
                       Ref<DecorationEventBalance> decorationEventBalanceConfig);

  const Ref<ExpeditionContext>& CurrentExpeditionContext() const { return _currentExpeditionContext; }
  const std::vector<Ref<ExpeditionTextMessage>>& Messages() const { return _currentExpeditionContext->Messages; }
  const std::vector<std::pair<Ref<BaseConfig>, int>>& Reward() const { return _currentExpeditionContext->Rewards; }
  int CoinsReward() const { return _currentExpeditionContext->RewardCoins; }
  int XpReward() const { return _currentExpeditionContext->RewardXp; }
  ExpeditionState State() const {
    return _currentExpeditionContext ? _currentExpeditionContext->State : ExpeditionState::Idle;
  }
  const std::vector<Ref<ExpeditionBox>>& Boxes() const { return _currentExpeditionContext->Boxes; }
  TimeSpan Duration() const { return _currentExpeditionContext->Duration; }
  const std::vector<uint32_t>& ConsumablesMaxForEachLootBox() const;
  DateTime CurrentTime() const;
  const std::string& LoadBoosterUid() const;
  const AssetReferenceAudioClip& ArriveAwayClip() const { return _arriveAwayClip; }
  void SetArriveAwayClip(AssetReferenceAudioClip clip) { _arriveAwayClip = std::move(clip); }
  const Ref<ExpeditionConfig>& Config() const { return _config; }

  Task<> Initialize();
  Task<> LoadExpedition(Expedition record);
  void UpdateAutoBackTime();

  using BoxLoaded = std::function<void(Ref<ExpeditionBox>)>;
  using TemporaryRewardGiven = std::function<void(std::vector<ConsumableInfo>)>;
  // Pays the box's goods, buying what is missing; nothing for a box that is full or being paid for.
  Task<> TryLoadBox(Ref<ExpeditionBox> box, BoxLoaded success, TemporaryRewardGiven successLoadCallback);
  // Pays one booster for the box instead.
  Task<> TryLoadBoxWithBooster(Ref<ExpeditionBox> box, BoxLoaded success, TemporaryRewardGiven successLoadCallback);
  // While a decoration event runs, a loaded box pays its tokens.
  void GiveTemporaryReward(const TemporaryRewardGiven& callback) const;
  void LoadBox(const Ref<ExpeditionBox>& box);

  void OnArrive(Ref<Timer> timer);
  void StartExploring();
  void CallUpdateTimerEvent() const { ExpeditionTimerUpdateEvent.Invoke(); }
  void ProcessBoxes();
  void StartReturning(std::optional<DateTime> time = std::nullopt);
  void UpdateArriveTimer();
  int GetSpeedUpPrice() const;
  Task<> TrySpeedUp();
  void SpeedUp();
  void GenerateExpedition();
  void TryAddResourcesToBox(const ExpeditionLevel& level, int boxesQuantity, int userLevel);
  static void DisableLockedByLevelConsumables(const std::vector<ExpeditionResource>& resources,
                                              std::vector<float>& rates, int userLevel);
  void TryAddNecessaryResourcesToBox(const ExpeditionLevel& level, int userLevel);
  int GetDuration() const;     // Seconds, with every offered box loaded.
  int GetBoxDuration() const;  // Seconds that each box adds.
  // Seconds at sea with so many boxes loaded: the time grows faster than the boxes, so no share of a box tells it.
  int GetDurationWithBoxes(int loaded) const;
  TimeSpan GetExploringTimeSpend() const;
  TimeSpan GetExploringTimeLeft() const;
  float GetExploringTimeLeftProgress() const;
  TimeSpan GetReturningTimeLeft() const;
  const Ref<Timer>& ArriveTimer() const { return _arriveTimer; }
  const Ref<Timer>& ExploringTimer() const { return _exploringTimer; }
  void SaveState() const;
  void CheatFinishExploring();
  void CheatFinishReturning();
  void Dispose();

  Event<> ExpeditionStateChangedEvent;
  Event<> ExpeditionStartEvent;
  Event<> ExpeditionArriveEvent;
  Event<> ExpeditionGeneratedEvent;
  Event<> BoxLoadedEvent;
  Event<> ReturningSpeedUpEvent;
  Event<> ExpeditionTimerUpdateEvent;

private:
  void OnConstructed() override;
  void OnExpeditionEvent(const Message::Other::ExpeditionEvent& message);
  void OnLevelIncreased(const Message::UserLevel::Increased& message);
  void OnEventsUpdated();
  const ExpeditionLevel* LevelConfigFor(int level) const;
  void StartExploringTimer(DateTime end);
  void PlayArriveAwayClip() const;

  Ref<ExpeditionContext> _currentExpeditionContext;
  std::unordered_map<int, ExpeditionBoxConfig> _configDependsFromFilledBoxesNumberByUid;
  Ref<ILevelProvider> _levelProvider;
  Ref<ITimeService> _timeService;
  Ref<ExpeditionConfig> _config;
  Ref<IProfileService> _profileManager;
  Ref<DecorationEventBalance> _decorationEventBalanceConfig;
  Ref<ExpeditionEventsGenerator> _expeditionEventsGenerator;
  Ref<Timer> _arriveTimer;
  Ref<Timer> _exploringTimer;
  Subscriptions _compositeDisposable;
  Subscription _eventsUpdated;
  Ref<ItemConsumableConfig> _diamondConfig;
  AssetReferenceAudioClip _arriveAwayClip;
  BusyFlag _speedingUp;
  bool _initializing = false;
  bool _arrivalDue = false;  // An arrive timer waits for the events' update, or the load, to end.
};

}  // namespace Tidewell
