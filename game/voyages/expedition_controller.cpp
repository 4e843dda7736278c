/*
 * Takes a ship's voyage from boxes to fill, through the time at sea and the way home, to the
 * arrival with its earnings, and keeps it in the profile. The path is GenerateExpedition, LoadBox
 * for each paid box, StartExploring, StartReturning, OnArrive, and then a new voyage. The steps
 * share _currentExpeditionContext, which can be replaced while events run or a payment is awaited,
 * so several methods hold their own reference and compare it afterwards. The stored record has no
 * messages or rewards; Initialize gets them back by having the events generator play the voyage
 * again, and must run before the ship is sent out.
 */
#include "game/voyages/expedition_controller.h"

#include <cmath>

#include "base/text/format.h"
#include "game/core/collections/random_picks.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/economy/boosters/booster_commands.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/economy/levels/user_level_messages.h"
#include "game/events/decoration/decoration_event_balance.h"
#include "game/events/decoration/temporary_order_traits.h"
#include "game/expeditions/expedition_messages.h"
#include "game/profile/models/update_model_command.h"
#include "game/services/audio/audio_commands.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "game/voyages/expedition_events_generator.h"
#include "game/voyages/expedition_record.h"
#include "game/voyages/voyage_messages.h"

namespace Tidewell {
namespace {

// Reads back what ToServerSeconds wrote. A stored 0 gives the epoch, which the context treats as a
// time that is not set.
DateTime FromStoredSeconds(int64_t seconds) { return DateTime::UnixEpoch() + Seconds(static_cast<uint32_t>(seconds)); }

// These texts go into the stored record, and LoadExpedition compares against the same constants,
// so changing one makes voyages already stored load as idle.
std::string StateText(ExpeditionState state) {
  switch (state) {
    case ExpeditionState::Exploring:
      return ExpeditionController::EXPLORING;
    case ExpeditionState::Returning:
      return ExpeditionController::RETURNING;
    case ExpeditionState::Idle:
      break;
  }
  return ExpeditionController::IDLE;
}

}  // namespace

// Whether a payment belongs to the way home is judged by the events' own clock, not by the
// present, so a replay sorts it the same way. With a start at 1000 s and a turn at 1600 s, a
// payment at EventsTime 600 s counts as homeward and one at 599 s does not. The TurnedForHome test
// is needed because an unset turn would make the difference negative and let every payment
// through.
void ExpeditionContext::Earn(int coins, int xp) {
  RewardCoins += coins;
  RewardXp += xp;
  if (!TurnedForHome() || EventsTime < ReturningStartTime - StartTime) return;
  HomewardCoins += coins;
  HomewardXp += xp;
}

// State, times, boxes, rates and the message counters stay as they are, since a replay starts from
// them.
void ExpeditionContext::Clear() {
  ContinuePhase = nullptr;
  ContinueIndex = 0;
  ContinueDelay = 0;
  ContinueLastStepDelay = 0;
  ContinuePending = false;
  RewardCoins = 0;
  RewardXp = 0;
  HomewardCoins = 0;
  HomewardXp = 0;
  EventsTime = {};
  Rewards.clear();
  Messages.clear();
}

// A replay raises the unread count for old messages too, so Initialize works it out afresh once
// the replay is over.
void ExpeditionContext::AddMessage(Ref<ExpeditionTextMessage> message) {
  Messages.push_back(std::move(message));
  ++UnreadMessagesCounter;
  Message::Expedition::ExpeditionMessagesUpdated::Publish();
}

// The read count is the number of messages so far, which lets a later load tell old messages from
// new ones. Nothing is saved here; the count goes into the record at the next SaveState.
void ExpeditionContext::MarkMessagesRead() {
  UnreadMessagesCounter = 0;
  ReadMessagesCounter = static_cast<int>(Messages.size());
  Message::Expedition::ExpeditionMessagesUpdated::Publish();
}

// The level provider and the decoration balance may be null: GenerateExpedition then takes level 0
// and GiveTemporaryReward pays nothing. The time service and the config are used without a check.
ExpeditionController::ExpeditionController(Ref<IProfileService> profileManager, Ref<ITimeService> timeService,
                                           Ref<ILevelProvider> levelProvider, Ref<ExpeditionConfig> config,
                                           Ref<DecorationEventBalance> decorationEventBalanceConfig)
    : _levelProvider(std::move(levelProvider)),
      _timeService(std::move(timeService)),
      _config(std::move(config)),
      _profileManager(std::move(profileManager)),
      _decorationEventBalanceConfig(std::move(decorationEventBalanceConfig)) {}

// Either message may come before Initialize has made a voyage. Both handlers then return, as
// State() answers Idle without a context and OnLevelIncreased tests for one.
void ExpeditionController::OnConstructed() {
  _compositeDisposable += Message::Other::ExpeditionEvent::Subscribe(this, &ExpeditionController::OnExpeditionEvent);
  _compositeDisposable += Message::UserLevel::Increased::Subscribe(this, &ExpeditionController::OnLevelIncreased);
}

const std::vector<uint32_t>& ExpeditionController::ConsumablesMaxForEachLootBox() const {
  return _config->ConsumablesMaxForEachLootBox();
}

DateTime ExpeditionController::CurrentTime() const { return _timeService->CurrentTime(); }

const std::string& ExpeditionController::LoadBoosterUid() const { return _config->LoadBoosterUid(); }

Task<> ExpeditionController::Initialize() {
  _diamondConfig = Global::Config::Consumable::GetDiamondConfig();
  // The key is the number of filled boxes, which is how LoadBox and GetDurationWithBoxes look an
  // entry up. Of two entries with the same number the later one stays.
  for (const auto& box : _config->ConfigDependsFromBox()) _configDependsFromFilledBoxesNumberByUid[box.Uid()] = box;
  _expeditionEventsGenerator = New<ExpeditionEventsGenerator>(Weak<ExpeditionController>(this),
                                                              _config->ExpeditionEventsGeneratorConfig(), _timeService);
  _eventsUpdated = _expeditionEventsGenerator->UpdatedEvent.Subscribe(this, &ExpeditionController::OnEventsUpdated);

  const auto model = ProfileServiceUtility::GetModel<IExpeditionModel>();
  const Expedition record = model ? model->GetExpedition() : Expedition{};
  // A record without a state means that no voyage was stored, so a fresh one is made and saved at
  // once.
  if (!record.State) {
    GenerateExpedition();
    co_return;
  }
  // Until this is cleared, UpdateArriveTimer only notes that an arrival is due. Otherwise a ship
  // whose time ran out during the absence could arrive before its boxes and events are back.
  _initializing = true;
  co_await LoadExpedition(record);
  UpdateAutoBackTime();
  const Ref<ExpeditionContext> expedition = _currentExpeditionContext;
  // A ship that never left has both times at the epoch and nothing to replay. One that has come
  // home but still holds its reward is idle with its times set, and is replayed to find that
  // reward again.
  if (expedition->StartTime > DateTime::UnixEpoch() || expedition->ArrivingTime > DateTime::UnixEpoch())
    _expeditionEventsGenerator->Create(CurrentTime());
  // This has to come before the call to UpdateArriveTimer below, which would otherwise put the
  // arrival off once more.
  _initializing = false;
  // The whole voyage has been played again by now, so an arrival that fell due meanwhile finds all it earned.
  if (_currentExpeditionContext == expedition && expedition->State == ExpeditionState::Returning) {
    _arrivalDue = false;
    UpdateArriveTimer();
  }
  // The replay has counted old messages as unread on top of the stored number. With 7 messages
  // made and 5 read, 2 are left unread; the floor of 0 covers a replay that makes fewer than were
  // read.
  if (_currentExpeditionContext == expedition)
    expedition->UnreadMessagesCounter =
        std::max(0, static_cast<int>(expedition->Messages.size()) - expedition->ReadMessagesCounter);
}

// The record is taken by value because the coroutine goes on using it after its awaits, when a
// caller's own copy may be gone.
Task<> ExpeditionController::LoadExpedition(Expedition record) {
  Log::Info("[Expeditions] LoadExpedition");
  const auto expedition = New<ExpeditionContext>();
  expedition->FullBoxesCounter = record.FullBoxesCounter;
  expedition->Duration = Seconds(record.Duration);
  expedition->SpeedUpTimes = record.SpeedUpTimes;
  expedition->RewardCoinsPerSecond = record.coins;
  expedition->RewardXpPerSecond = record.Xp;
  expedition->ArrivingTime = FromStoredSeconds(record.ArrivingTime);
  expedition->StartTime = FromStoredSeconds(record.StartTime);
  expedition->ReturningStartTime = FromStoredSeconds(record.ReturningStartTime);
  expedition->UnreadMessagesCounter = record.UnreadMessagesCounter;
  expedition->ReadMessagesCounter = record.ReadMessagesCounter;
  // The voyage becomes current before its boxes are loaded, so during the awaits below others can
  // see it with some boxes still absent.
  _currentExpeditionContext = expedition;
  if (expedition->Context.empty()) _config->Initialize(expedition->Context);

  const std::string state = record.State.value_or("");
  if (state == EXPLORING) {
    expedition->State = ExpeditionState::Exploring;
    // The end is counted from the stored start, so time spent away from the game is part of the
    // voyage.
    StartExploringTimer(expedition->StartTime + expedition->Duration);
  } else if (state == RETURNING) {
    // No arrive timer is started here. Initialize does that after the events have been played.
    expedition->State = ExpeditionState::Returning;
  } else if (state != IDLE) {
    Log::Warning("[Expeditions] a stored voyage in the unknown state \"" + state + "\" is taken as idle");
  }

  for (const auto& stored : record.Boxes) {
    const std::string uid = stored.Uid.value_or("");
    const auto item =
        uid.empty() ? nullptr : co_await TryLoadConsumableConfigCommand<ItemConsumableConfig>(uid).Execute();
    // One box that cannot be resolved is dropped and the rest still load. An empty uid skips the
    // lookup altogether.
    if (!item) {
      Log::Error("[Expeditions] a stored box asks for \"" + uid + "\", which is no good, and is left out");
      continue;
    }
    const auto box = New<ExpeditionBox>();
    box->Item = item;
    box->RequiredQuantity = stored.Count;
    box->State = stored.State.value_or(ExpeditionBox::IDLE);
    expedition->Boxes.push_back(box);
  }
  ExpeditionStateChangedEvent.Invoke();
}

// The end of this timer does not turn the ship; it only tells listeners to look at the state
// again. The turn comes through StartReturning. The handlers are attached before Start so that
// they are in place for the first tick.
void ExpeditionController::StartExploringTimer(DateTime end) {
  if (const auto timer = std::exchange(_exploringTimer, nullptr)) timer->Release();
  _exploringTimer = Timer::Create(end, AutoStart::No);
  _exploringTimer->CompletedEvent.Subscribe(this, [this](Ref<Timer>) { ExpeditionStateChangedEvent.Invoke(); })
      .Detach();
  _exploringTimer->TickEvent.Subscribe(this, &ExpeditionController::CallUpdateTimerEvent).Detach();
  _exploringTimer->Start();
}

// The time is derived from StartTime and is not stored, so it must be worked out again whenever
// StartTime changes or a voyage is loaded. Entries are taken by position: 3 full boxes use the
// third one, and a count beyond the list uses the last. This relies on the list being ordered by
// number of boxes.
void ExpeditionController::UpdateAutoBackTime() {
  const auto& expedition = _currentExpeditionContext;
  const auto& boxes = _config->ConfigDependsFromBox();
  if (expedition->FullBoxesCounter == 0 || boxes.empty()) return;
  const int count = std::clamp(expedition->FullBoxesCounter, 1, static_cast<int>(boxes.size()));
  expedition->AutoBackTime = expedition->StartTime + Seconds(boxes[count - 1].AutoBackTime());
}

// A level without an entry falls back to the one for the lowest level. The result can still be
// null, so callers have to check it.
const ExpeditionLevel* ExpeditionController::LevelConfigFor(int level) const {
  const ExpeditionLevel* config = _config->GetConfigByLevel(level);
  return config ? config : _config->GetConfigByLevel(_config->MinLevel());
}

void ExpeditionController::GenerateExpedition() {
  Log::Info("[Expeditions] GenerateExpedition");
  // The generator is stopped before the context is replaced, so that the old voyage's events do
  // not run on beside the new one.
  if (_expeditionEventsGenerator) _expeditionEventsGenerator->Stop();
  _currentExpeditionContext = New<ExpeditionContext>();
  _config->Initialize(_currentExpeditionContext->Context);
  const int level = _levelProvider ? _levelProvider->LevelCount() : 0;
  if (const ExpeditionLevel* config = LevelConfigFor(level)) {
    // The necessary box goes in first and counts towards BoxesNumber; TryAddResourcesToBox fills
    // up only what remains.
    TryAddNecessaryResourcesToBox(*config, level);
    TryAddResourcesToBox(*config, config->BoxesNumber(), level);
  } else {
    Log::Error(Format("[Expeditions] no level entry for level {0}", level));
  }
  ExpeditionGeneratedEvent.Invoke();
  SaveState();
}

// One item is drawn from all necessary ones, and its amount then comes from the group that lists
// it. If several groups list it, the last one decides; if none does, the amount stays 0.
void ExpeditionController::TryAddNecessaryResourcesToBox(const ExpeditionLevel& level, int userLevel) {
  const auto& items = level.AllNecessaryResources();
  if (items.empty()) return;
  const auto box = New<ExpeditionBox>();
  box->Item = GetRandom(items);
  for (const auto& group : level.NecessaryResources())
    if (std::ranges::any_of(group.Types(), [&](const auto& item) { return item && item->Uid() == box->Item->Uid(); }))
      box->RequiredQuantity = group.GetRandomNumber(userLevel);
  _currentExpeditionContext->Boxes.push_back(box);
}

// A locked item gets the rate 0 instead of being removed, because rates and resources are matched
// by index. An item whose level equals the player's stays available.
void ExpeditionController::DisableLockedByLevelConsumables(const std::vector<ExpeditionResource>& resources,
                                                           std::vector<float>& rates, int userLevel) {
  for (size_t i = 0; i < resources.size() && i < rates.size(); ++i)
    if (resources[i].Item() && resources[i].Item()->Level() > userLevel) rates[i] = 0;
}

// The quantity is the total wanted, not the number to add: with 1 box present and a quantity of 4,
// three are drawn. Boxes that were there before the call do not lower the rate of their items.
void ExpeditionController::TryAddResourcesToBox(const ExpeditionLevel& level, int boxesQuantity, int userLevel) {
  const auto& resources = level.AllResources();
  std::vector<float> rates = level.AllResourcesRates();
  DisableLockedByLevelConsumables(resources, rates, userLevel);
  auto& boxes = _currentExpeditionContext->Boxes;
  while (static_cast<int>(boxes.size()) < boxesQuantity) {
    const size_t index = GetRandomIndex(std::min(resources.size(), rates.size()), rates);
    // An index outside either list ends the filling with the boxes drawn so far. Without the
    // return the lines below would read past the end.
    if (index >= resources.size() || index >= rates.size()) {
      Log::Error(
          Format("Critical expedition bug! AllResourcesRates: {0}, AllResources {1}", rates.size(), resources.size()));
      return;
    }
    const auto box = New<ExpeditionBox>();
    box->Item = resources[index].Item();
    // A drawn item stays possible but becomes rare: a rate of 50 falls to 0.5 after one draw and
    // to 0.005 after two. The rates are a local copy, so the config is untouched.
    rates[index] *= REPEAT_MULTIPLIER;
    box->RequiredQuantity = resources[index].GetRandomNumber(userLevel);
    boxes.push_back(box);
  }
}

// Boxes already offered keep their item, amount and state; a rise from 4 boxes to 5 draws just one
// more. The level is taken from the message, not from the provider.
void ExpeditionController::OnLevelIncreased(const Message::UserLevel::Increased& message) {
  if (!_currentExpeditionContext || State() != ExpeditionState::Idle) return;
  const ExpeditionLevel* config = LevelConfigFor(message.Level);
  if (!config || static_cast<int>(Boxes().size()) >= config->BoxesNumber()) return;
  TryAddResourcesToBox(*config, config->BoxesNumber(), message.Level);
  SaveState();
  ExpeditionGeneratedEvent.Invoke();
}

Task<> ExpeditionController::TryLoadBox(Ref<ExpeditionBox> box, BoxLoaded success,
                                        TemporaryRewardGiven successLoadCallback) {
  if (!box || box->IsFull() || !box->Item) co_return;
  // The flag is held until the coroutine ends, so a second tap during the payment leaves here
  // instead of paying again.
  const auto loading = box->Loading.TryHold();
  if (!loading) co_return;
  const auto spend = SpendConsumablesCommand{.ConsumableUid = box->Item->Uid(),
                                             .ConsumableCount = box->RequiredQuantity,
                                             .SpendReason = "expedition_box_reward",
                                             .SpendObjectName = box->Item->Uid()}
                         .Execute();
  co_await spend.Settled();
  if (!spend.IsSucceeded() || box->IsFull()) co_return;
  // The box is full before the callback runs, so the callback sees the new state and counters.
  LoadBox(box);
  if (success) success(box);
  GiveTemporaryReward(successLoadCallback);
}

Task<> ExpeditionController::TryLoadBoxWithBooster(Ref<ExpeditionBox> box, BoxLoaded success,
                                                   TemporaryRewardGiven successLoadCallback) {
  if (!box || box->IsFull()) co_return;
  // This is the same flag that TryLoadBox holds, so one box cannot be paid for with goods and with
  // a booster at the same time.
  const auto loading = box->Loading.TryHold();
  if (!loading) co_return;
  const auto spend =
      SpendConsumableBoostersCommand{.Uid = LoadBoosterUid(), .Count = 1, .SpendReason = "expedition_box_reward"}
          .Execute();
  co_await spend.Settled();
  // The command may succeed and still answer false, which counts as not paid.
  if (!spend.IsSucceeded() || !spend.Result() || box->IsFull()) co_return;
  LoadBox(box);
  if (success) success(box);
  GiveTemporaryReward(successLoadCallback);
}

// The callback runs without waiting for the goods to be added. It gets the configured list as it
// stands, including entries without a config, which are left out of the payment.
void ExpeditionController::GiveTemporaryReward(const TemporaryRewardGiven& callback) const {
  if (!_decorationEventBalanceConfig || !IsDecorationEventRunning()) return;
  const auto& reward = _decorationEventBalanceConfig->RewardForExpeditionBox();
  AddConsumablesCommand add{.SourceActionName = "expedition_box_reward"};
  for (const auto& entry : reward)
    if (entry.ItemConsumableConfig) add.Consumables.push_back({entry.ItemConsumableConfig, entry.Count});
  if (add.Consumables.empty()) return;
  add.Execute().Forget();
  if (callback) callback(reward);
}

// Nothing is checked or paid here, and a second call for the same box would count it twice; the
// callers see to both. The duration is replaced, not added to: the third box swaps the time for 2
// boxes for the time for 3. If the table has no entry for the count, the previous duration stays.
void ExpeditionController::LoadBox(const Ref<ExpeditionBox>& box) {
  const auto& expedition = _currentExpeditionContext;
  box->State = ExpeditionBox::FULL;
  ++expedition->FullBoxesCounter;
  const auto found = _configDependsFromFilledBoxesNumberByUid.find(expedition->FullBoxesCounter);
  if (found != _configDependsFromFilledBoxesNumberByUid.end())
    expedition->Duration = Seconds(found->second.Time());
  else
    Log::Error(Format("[Expeditions] no box config for {0} loaded boxes", expedition->FullBoxesCounter));
  SaveState();
  Message::Expedition::BoxLoaded::Publish(expedition);
  BoxLoadedEvent.Invoke();
  Message::Other::Event::Publish(std::string("ExpeditionEvent.BOX_FILL"));
}

void ExpeditionController::PlayArriveAwayClip() const {
  if (_arriveAwayClip.IsSet()) PlayEffectCommand{_arriveAwayClip}.Execute().Forget();
}

void ExpeditionController::StartExploring() {
  PlayArriveAwayClip();
  Log::Info("[Expeditions] StartExploring");
  const Ref<ExpeditionContext> expedition = _currentExpeditionContext;
  if (expedition->FullBoxesCounter == 0) return Log::Error("fullBoxesCounter = 0");
  if (expedition->State != ExpeditionState::Idle) return;
  // The duration used here was set by the last LoadBox, so the timer depends on the number of
  // loaded boxes alone.
  StartExploringTimer(CurrentTime() + expedition->Duration);
  expedition->StartTime = CurrentTime();
  expedition->State = ExpeditionState::Exploring;
  // This reads StartTime and so has to follow its assignment above.
  UpdateAutoBackTime();
  // The rates and the all-filled test both read the boxes, so they must come before the list is
  // cleared. FullBoxesCounter survives the clearing and still tells how many were sent.
  ProcessBoxes();
  const bool allFilled = std::ranges::all_of(expedition->Boxes, [](const auto& box) { return box->IsFull(); });
  // The caps bound what a voyage earns however costly its goods are: 0.05 coins a second is 180 an
  // hour, and 0.02 experience is 72.
  expedition->RewardCoinsPerSecond = std::min(expedition->RewardCoinsPerSecond, MAX_COINS_PER_SECOND);
  expedition->RewardXpPerSecond = std::min(expedition->RewardXpPerSecond, MAX_XP_PER_SECOND);
  expedition->Boxes.clear();
  SaveState();
  _expeditionEventsGenerator->Create(CurrentTime());
  Message::Expedition::StartedExplore::Publish(expedition);
  Message::Other::Event::Publish(std::string("ExpeditionEvent.START"));
  if (allFilled) Message::Other::Event::Publish(std::string("ExpeditionEvent.START_ALL_BOX_FILLED"));
  ExpeditionStartEvent.Invoke();
  ExpeditionStateChangedEvent.Invoke();
}

// Spreads the worth of the loaded goods evenly over the time at sea. Ten goods that sell for 30 on
// a voyage of 7200 s, with a multiplier of 1, give 300 / 7200, about 0.042 coins a second; twenty
// give about 0.083, which StartExploring cuts to 0.05. The rates are zeroed first so that a second
// call does not add to the first.
void ExpeditionController::ProcessBoxes() {
  const auto& expedition = _currentExpeditionContext;
  expedition->RewardCoinsPerSecond = 0;
  expedition->RewardXpPerSecond = 0;
  const auto seconds = static_cast<float>(std::chrono::duration_cast<Seconds>(expedition->Duration).count());
  // Without a duration there is nothing to divide by, and both rates stay 0.
  if (seconds <= 0) return;
  for (const auto& box : expedition->Boxes) {
    if (!box->IsFull() || !box->Item) continue;
    const int quantity = box->RequiredQuantity;
    expedition->RewardCoinsPerSecond +=
        static_cast<float>(box->Item->SellPrice() * quantity) / seconds * _config->CoinsMultiplier();
    expedition->RewardXpPerSecond +=
        static_cast<float>(box->Item->OrderExperience() * quantity) / seconds * _config->ExpMultiplier();
  }
}

// The time in the message is taken as the moment of the turn, which need not be the present.
void ExpeditionController::OnExpeditionEvent(const Message::Other::ExpeditionEvent& message) {
  // Every play of the events turns the ship again; only a ship that is still out listens.
  if (State() == ExpeditionState::Exploring) StartReturning(message.Time);
}

// The way home takes half the time spent going out, and the time out counts up to Duration at
// most. For a 2 hour voyage begun at 10:00, a turn at 11:00 brings the ship home at 11:30, and a
// turn at 13:00 counts 2 hours out and arrives at 14:00. A moment before the start gives an
// immediate arrival.
void ExpeditionController::StartReturning(std::optional<DateTime> time) {
  Log::Info("[Expeditions] StartReturning");
  const Ref<ExpeditionContext> expedition = _currentExpeditionContext;
  const DateTime moment = time.value_or(CurrentTime());
  expedition->ReturningStartTime = moment;
  const TimeSpan out = std::min(moment - expedition->StartTime, expedition->Duration);
  expedition->ArrivingTime = moment + TimeSpan(std::max<int64_t>(0, out.count()) / 2);
  // The state has to change before the events are updated below: OnExpeditionEvent then ignores a
  // further turn instead of starting this method again.
  expedition->State = ExpeditionState::Returning;
  UpdateArriveTimer();
  _expeditionEventsGenerator->UpdateIgnoringDelay(0);
  // If the voyage was replaced during the update, saving and publishing would mix the old one with
  // the new, so the rest is skipped.
  if (_currentExpeditionContext != expedition) return;
  SaveState();
  Message::Expedition::Returned::Publish(expedition);
  ExpeditionStateChangedEvent.Invoke();
}

void ExpeditionController::UpdateArriveTimer() {
  if (const auto timer = std::exchange(_arriveTimer, nullptr)) timer->Release();
  // An arrival inside the events' update, or inside the load, waits for it to end: the voyage must be whole first.
  if (_initializing || (_expeditionEventsGenerator && _expeditionEventsGenerator->IsActive())) {
    // OnEventsUpdated picks this up when the events' update ends, and Initialize does so after a
    // load.
    _arrivalDue = true;
    return;
  }
  _arrivalDue = false;
  // An arrival time already past is moved up to the present. The local reference keeps the timer
  // at hand until Start returns, because OnArrive clears the member.
  const DateTime arriving = std::max(_currentExpeditionContext->ArrivingTime, CurrentTime());
  const auto timer = _arriveTimer = Timer::Create(arriving, AutoStart::No);
  timer->CompletedEvent.Subscribe(this, &ExpeditionController::OnArrive).Detach();
  timer->TickEvent.Subscribe(this, &ExpeditionController::CallUpdateTimerEvent).Detach();
  timer->Start();
}

// During a load nothing is done, since Initialize sets the timer itself. If the generator is still
// active, UpdateArriveTimer marks the arrival as due again and the next update brings it back
// here.
void ExpeditionController::OnEventsUpdated() {
  if (_arrivalDue && !_initializing && State() == ExpeditionState::Returning) UpdateArriveTimer();
}

// Each speed-up of this voyage takes 1 off the price, down to 1: a base of 5 runs 5, 4, 3, 2, 1,
// 1. The count is stored, so a reload does not bring the first price back.
int ExpeditionController::GetSpeedUpPrice() const {
  return std::max(1, _config->SpeedUpPrice() - _currentExpeditionContext->SpeedUpTimes);
}

Task<> ExpeditionController::TrySpeedUp() {
  const auto paying = _speedingUp.TryHold();
  if (!paying || State() != ExpeditionState::Returning || !_diamondConfig) co_return;
  const Ref<ExpeditionContext> expedition = _currentExpeditionContext;
  // The ship may come home while the player is in the bank for the diamonds: then nothing is charged.
  const auto stillReturning = Bind(this, [this, expedition] {
    return _currentExpeditionContext == expedition && State() == ExpeditionState::Returning;
  });
  const auto spend = SpendConsumablesCommand{.ConsumableUid = _diamondConfig->Uid(),
                                             .ConsumableCount = GetSpeedUpPrice(),
                                             .SpendReason = "speedupReturn",
                                             .SpendObjectName = "speedupReturn",
                                             .StillWanted = stillReturning}
                         .Execute();
  co_await spend.Settled();
  // Both tests are needed after the wait: the state alone could belong to another voyage that is
  // also on its way home.
  if (spend.IsSucceeded() && _currentExpeditionContext == expedition && State() == ExpeditionState::Returning)
    SpeedUp();
}

// Halves the time that is left, counted from now: 40 minutes become 20, and a second call at once
// makes them 10. No payment is taken here; TrySpeedUp does that first.
void ExpeditionController::SpeedUp() {
  Log::Info("[Expeditions] Speedup");
  const Ref<ExpeditionContext> expedition = _currentExpeditionContext;
  ++expedition->SpeedUpTimes;
  const DateTime now = CurrentTime();
  expedition->ArrivingTime = now + TimeSpan(std::max<int64_t>(0, (expedition->ArrivingTime - now).count()) / 2);
  UpdateArriveTimer();
  if (_currentExpeditionContext != expedition) return;
  ReturningSpeedUpEvent.Invoke();
  SaveState();
  Message::Expedition::SpedUp::Publish(expedition);
}

// The timer argument is not used, and CheatFinishReturning passes null. The member is released
// first, so GetReturningTimeLeft answers zero for the listeners below.
void ExpeditionController::OnArrive(Ref<Timer>) {
  if (const auto timer = std::exchange(_arriveTimer, nullptr)) timer->Release();
  PlayArriveAwayClip();
  Log::Info("[Expeditions] OnArrive");
  const Ref<ExpeditionContext> expedition = _currentExpeditionContext;
  expedition->State = ExpeditionState::Idle;
  SaveState();
  Message::Expedition::Arrived::Publish(expedition);
  ExpeditionArriveEvent.Invoke();
  ExpeditionStateChangedEvent.Invoke();
  // A voyage with a reward stays current, since the context is where the reward is kept. The
  // comparison guards against a listener having begun a new voyage already, which would be thrown
  // away here.
  if (_currentExpeditionContext == expedition && !expedition->HasReward()) GenerateExpedition();
}

int ExpeditionController::GetDuration() const { return GetDurationWithBoxes(static_cast<int>(Boxes().size())); }

// A count without an entry in the table gives 0.
int ExpeditionController::GetDurationWithBoxes(int loaded) const {
  const auto found = _configDependsFromFilledBoxesNumberByUid.find(loaded);
  return found == _configDependsFromFilledBoxesNumberByUid.end() ? 0 : found->second.Time();
}

// This is an average in whole seconds: 3 boxes and 10000 s give 3333. It describes the boxes on
// offer, so it is 0 at sea, when the list has been cleared.
int ExpeditionController::GetBoxDuration() const {
  const int count = static_cast<int>(Boxes().size());
  return count == 0 ? 0 : GetDuration() / count;
}

// This counts from the start to the present and goes on growing after the ship has turned. A clock
// that reads earlier than the start gives zero.
TimeSpan ExpeditionController::GetExploringTimeSpend() const {
  return std::max(TimeSpan::zero(), CurrentTime() - _currentExpeditionContext->StartTime);
}

TimeSpan ExpeditionController::GetExploringTimeLeft() const {
  return _exploringTimer ? std::max(TimeSpan::zero(), _exploringTimer->TimeLeft()) : TimeSpan::zero();
}

// The share of time left runs from 1 down to 0: 30 minutes of 120 give 0.25. A voyage without a
// duration gives 0 instead of a division by zero.
float ExpeditionController::GetExploringTimeLeftProgress() const {
  const double duration = TotalSeconds(Duration());
  if (duration <= 0) return 0;
  return static_cast<float>(TotalSeconds(GetExploringTimeLeft()) / duration);
}

TimeSpan ExpeditionController::GetReturningTimeLeft() const {
  return _arriveTimer ? std::max(TimeSpan::zero(), _arriveTimer->TimeLeft()) : TimeSpan::zero();
}

// Messages, rewards, earned totals and AutoBackTime are not written, because a load works them out
// again. Times lose their fractions of a second.
void ExpeditionController::SaveState() const {
  const auto& expedition = _currentExpeditionContext;
  if (!expedition) return;
  Expedition record;
  record.FullBoxesCounter = expedition->FullBoxesCounter;
  record.Duration = static_cast<int>(std::chrono::duration_cast<Seconds>(expedition->Duration).count());
  record.SpeedUpTimes = expedition->SpeedUpTimes;
  record.ArrivingTime = ToServerSeconds(expedition->ArrivingTime);
  record.StartTime = ToServerSeconds(expedition->StartTime);
  record.ReturningStartTime = ToServerSeconds(expedition->ReturningStartTime);
  record.UnreadMessagesCounter = expedition->UnreadMessagesCounter;
  record.ReadMessagesCounter = expedition->ReadMessagesCounter;
  // These two fields hold the rates per second, not the sums earned, and LoadExpedition reads them
  // back as such.
  record.coins = expedition->RewardCoinsPerSecond;
  record.Xp = expedition->RewardXpPerSecond;
  record.State = StateText(expedition->State);
  for (const auto& box : expedition->Boxes)
    record.Boxes.push_back(
        {box->Item ? std::optional(box->Item->Uid()) : std::nullopt, box->RequiredQuantity, box->State});
  // The command is not awaited, so the lambda owns a copy of the record and does not refer to this
  // method's locals.
  UpdateModelCommand<IExpeditionModel>(
      [record](const Ref<IExpeditionModel>& model) { model->UpdateExpedition(record); })
      .Execute()
      .Forget();
}

// Moving the start back by a full Duration makes the time out reach its limit, so the way home
// lasts half of Duration. Ten minutes into a 2 hour voyage, 130 minutes seem to have passed, 120
// count, and the return takes 60. AutoBackTime hangs on the start and is therefore renewed.
void ExpeditionController::CheatFinishExploring() {
  if (State() != ExpeditionState::Exploring) return;
  _currentExpeditionContext->StartTime -= _currentExpeditionContext->Duration;
  UpdateAutoBackTime();
  StartReturning();
}

void ExpeditionController::CheatFinishReturning() {
  if (State() != ExpeditionState::Returning) return;
  // The timer is released before the arrival is run by hand, so that it does not bring the same
  // ship home a second time.
  if (const auto timer = std::exchange(_arriveTimer, nullptr)) timer->Release();
  OnArrive(nullptr);
}

// The null tests and exchanges let this run before Initialize or twice over. Nothing is saved
// here; the profile keeps what the last SaveState wrote.
void ExpeditionController::Dispose() {
  if (_expeditionEventsGenerator) _expeditionEventsGenerator->Stop();
  _expeditionEventsGenerator = nullptr;
  _eventsUpdated.Reset();
  if (const auto timer = std::exchange(_exploringTimer, nullptr)) timer->Release();
  if (const auto timer = std::exchange(_arriveTimer, nullptr)) timer->Release();
  _compositeDisposable.Clear();
}

}  // namespace Tidewell
