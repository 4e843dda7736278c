/*
 * Carries the underwater event from its offer to its close. A run starts if it is offered, the
 * level is reached and the join deadline has not passed; the start resets the location's record
 * and brings the town quests. From then on each change of the score consumable that does not lower
 * it goes through UpdateTop, which first makes sure of a competition room, then reports the count
 * and rereads the board. The room id in the location model is the state that joins, reports and
 * the deadline share, with 0 for no room. Closing pays the rewards before it drops consumables and
 * clears the room.
 */
#include "game/events/underwater/module/underwater_location_module.h"

#include <algorithm>

#include "base/text/format.h"
#include "game/core/global/analytics_constants.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/core/tasks/task_utility.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/economy/consumables/closing/drop_consumables_commands.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/economy/storage/storage_configs.h"
#include "game/economy/storage/storage_utility.h"
#include "game/events/compendium/give_compendium_rewards_command.h"
#include "game/events/locations/competition/location_event_commands.h"
#include "game/events/locations/competition/location_event_request.h"
#include "game/events/locations/competition/location_event_top.h"
#include "game/events/locations/i_downloadable_locations_service.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/events/locations/ui/universal_start_event_popup.h"
#include "game/events/underwater/competition/underwater_competition.h"
#include "game/events/underwater/oxygen/oxygen_generator_module.h"
#include "game/events/underwater/ui/underwater_leaderboard_popup.h"
#include "game/events/underwater/ui/underwater_reward_popups.h"
#include "game/events/underwater/underwater_messages.h"
#include "game/location/config/location_description_config.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/fresh_map.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_state_transition.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/loading/location_loading_commands.h"
#include "game/location/modules/location_module_factory.h"
#include "game/narrative/nodes/base_action.h"
#include "game/narrative/nodes/node.h"
#include "game/narrative/quests/compendium_quest.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/i_quests_model.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/narrative/quests/quest_configs.h"
#include "game/network/network_service.h"
#include "game/network/transport/response_checks.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/services/content/commands/asset_references.h"
#include "game/services/content/commands/load_commands.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

REGISTER_LOCATION_MODULE(LocationType::UnderWater, UnderwaterLocationModule);

// The top data is created here and not with the first answer from the server, so UpdateTop,
// TopRequest and GetLeaderboardTop use it without a null check.
UnderwaterLocationModule::UnderwaterLocationModule(Ref<EventLocationData> eventLocationData, std::string releaseTrigger)
    : BaseEventLocationModule(std::move(eventLocationData), std::move(releaseTrigger)),
      _activeLocationTopData(New<TopData>()) {}

Ref<IUnderwaterTopData> UnderwaterLocationModule::ActiveLocationData() const { return _activeLocationTopData; }

// Any id other than 0 counts as a seat. The start, the close and GetFixedLeaderboardAndRoom write
// 0 to give the seat up, and GetRoomUid writes the id that the server answers with.
bool UnderwaterLocationModule::IsInCompetition() const {
  const auto model = LocationModel();
  return model && model->CompetitionRoomUid() != 0;
}

Ref<UnderwaterLocationRewards> UnderwaterLocationModule::LocationRewards() const {
  const auto config = GetLocationConfig();
  return config ? As<UnderwaterLocationRewards>(config->LocationRewards()) : nullptr;
}

// The device's own count of the score consumable for this location, which GetLeaderboardTop
// prefers to the server's number. It is also 0 while OnStartModule has not yet loaded the
// consumable or when there is no model, so 0 alone does not prove an empty dive.
int UnderwaterLocationModule::SavedScore() const {
  const auto model = LocationModel();
  return _scoreConsumable && model ? ConsumableUtility::TryGetConsumableCount(_scoreConsumable->Uid(), model->Uid())
                                   : 0;
}

// The extra part comes from CountExtraCapacity and changes during a run when the upgrade is
// bought: a configured 100 with 20 extra gives 120. Without a config only the extra part is left.
int UnderwaterLocationModule::MaxOxygen() const {
  const auto config = LocationEventConfig();
  return (config ? config->MaxOxygen() : 0) + _extraOxygenCapacity;
}

bool UnderwaterLocationModule::IsDeadlineAchieved(const IUnderwaterLocationConfig& config, DateTime endTime,
                                                  DateTime now) {
  // The deadline itself already counts as achieved. With an end at 18:00 and a duration of two
  // hours, 15:59 is still in time and 16:00 is too late.
  return endTime - config.DeadlineDuration() <= now;
}

Task<LocationModuleCore::LocationAction> UnderwaterLocationModule::GetLocationAction(
    Ref<ILocationConfig> locationConfig, Ref<ILocationModel>) {
  // The service held by the module is preferred, and the session's is asked only when there is
  // none. With neither, the offer stays empty and the answer is Idle, the same as for an offer
  // that could not be read.
  const Ref<IDownloadableLocationsService> service = DownloadableLocationsService
                                                         ? DownloadableLocationsService
                                                         : Session::Service::TryGet<IDownloadableLocationsService>();
  const auto offered = service ? co_await service->RequestLocations() : std::vector<Ref<EventLocationData>>{};
  if (offered.empty()) {
    Log::Warning("[UnderwaterLocationModule] '" + locationConfig->Uid() + "' error receiving active events!");
    co_return LocationAction::Idle;
  }
  // The match is by uid and not by pointer, since the service may hand out other data objects than
  // the one this module was built with. An offer that has entries but not this event gives Idle
  // without a warning.
  const bool listed =
      std::ranges::any_of(offered, [this](const auto& data) { return data && data->Uid == Data()->Uid; });
  if (!listed) co_return LocationAction::Idle;
  const auto config = As<IUnderwaterLocationConfig>(locationConfig);
  const auto levels = Session::Provider::TryGet<IUserLevelProvider>();
  // A level equal to the unlock level is enough. A config of another type or a missing level
  // provider counts as not reached, so the event waits instead of starting unchecked.
  const bool levelReached = config && levels && levels->LevelCount() >= config->UnlockLevel();
  co_return levelReached ? LocationAction::Start : LocationAction::Idle;
}

Task<bool> UnderwaterLocationModule::DoTryStartLocation() {
  // The config is awaited before the deadline is looked at, because the deadline's duration comes
  // from it. If it cannot be had, the event does not start.
  if (!co_await GetLocationConfig(Data()->Uid)) co_return false;
  const auto config = LocationEventConfig();
  const auto model = LocationModel();
  const bool started = model && model->EventState() == LocationState::Started;
  // The deadline holds back new runs only. A run whose stored state is already Started passes, so
  // a player who comes back in the last hours gets the event again.
  if (config && !started && IsDeadlineAchieved(*config, Data()->EndTime, TimeService->CurrentTime())) co_return false;
  co_return co_await BaseEventLocationModule::DoTryStartLocation();
}

Task<> UnderwaterLocationModule::OnStartLocation(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel,
                                                 Ref<EventLocationData> eventLocationData) {
  // The whole maximum is added when the count is below it, so a player who spent it all starts full.
  const int maxOxygen = MaxOxygen();
  // With a maximum of 100, a count of 99 asks for 100 more and a count of 100 for nothing.
  if (const auto oxygen = Global::Config::Consumable::GetOxygenConfig();
      oxygen && ConsumableUtility::GetConsumableCount(oxygen->Uid()) < maxOxygen)
    co_await AddConsumablesCommand{.Consumables = {{oxygen, maxOxygen}}, .SourceActionName = "initialize"}.Execute();

  // The room knows the player by the profile's id, which the room's removal checks against.
  const auto state = ProfileServiceUtility::GetModel<IStateModel>();
  const auto network = Session::Service::TryGet<INetworkService>();
  std::string playerId = state ? state->CurrentId() : std::string();
  // The network's identifier stands in only when the profile state gives no id. The result is
  // stored as the competition user below, and RemovePlayerFromRoom acts only while that stored
  // value equals the profile's current id.
  if (playerId.empty() && network) playerId = network->GetPlayerIdentifier().Id();
  co_await FreshStart{.StartsTheEvent = true,
                      .TakesTheRunsId = true,
                      .TakesVersion = FreshStart::Version::FromConfig,
                      .Kept = FreshMap::Keeps::Nothing,
                      .Also =
                          [playerId](Ref<ILocationModel> record) {
                            // OnCloseLocationMap picks the next map by this counter, so a new run
                            // begins the round of maps again.
                            record->SetCounter(0);
                            record->SetEventCompetitionRewardTaken(false);
                            // A room id left from an earlier run would make IsInCompetition true,
                            // and the first pearls would be reported to that room without a join.
                            record->SetCompetitionRoomUid(0);
                            record->SetCompetitionLastSeenScore(0);
                            record->SetCompetitionUserUid(playerId);
                          }}
      .Apply(locationConfig, locationModel, eventLocationData);
  // The start popup comes first; the event's character greets the diver with a gift once it has gone.
  const Task<> popupClosed = WaitForMessage<Message::Ui::Element::Hid>(
      [this](const Message::Ui::Element::Hid& hid) {
        // Other events can show the same kind of popup, so only the one whose module carries this
        // module's data ends the wait. The wait is set up before the popup is asked for; set up
        // afterwards, it could miss a popup that hides quickly.
        const auto popup = As<UniversalStartEventPopupModel>(hid.ElementModel);
        return popup && popup->LocationModule && popup->LocationModule->Data() == Data();
      },
      Session::Token());
  Message::Underwater::StartEventPopupShowed::Publish();
  const auto config = LocationEventConfig();
  ShowUniversalEventPopupCommand(Ref<IEventLocationModule>(this),
                                 config ? config->StartEventPopupReference() : AssetReference{})
      .ComingByItself()
      .Execute()
      .Forget();
  // Neither the popup nor the start actions are waited for: the location counts as started while
  // the popup is still on the screen, and the quests come at once.
  AddTownQuests();
  RunOnStartActions(popupClosed).Forget();
}

Task<> UnderwaterLocationModule::RunOnStartActions(Task<> popupClosed) {
  // The player may keep the popup open for long, and this reference keeps the module alive until
  // the coroutine ends.
  const Ref<UnderwaterLocationModule> held = this;
  co_await popupClosed;
  Message::Underwater::StartEventPopupClosed::Publish();
  const auto config = LocationEventConfig();
  // The run may have ended while the popup was open, so the state is read again here. The message
  // above goes out in either case.
  if (!config || !IsStarted()) co_return;
  // The actions are initialized before any of them runs, and OnReleaseModule releases them; the
  // two calls belong together.
  NodeExtensions::Initialize(config->OnStartActions(), nullptr);
  for (const auto& action : config->OnStartActions())
    if (action) action->Run();
}

void UnderwaterLocationModule::AddTownQuests() {
  const auto config = LocationEventConfig();
  const auto quests = Session::Service::TryGet<IQuestsService>();
  // The start, the module's start and the entry into the town all come here, and the flag lets the
  // first successful one add the quests for the whole stay. Leaving the town clears it in
  // HandleLocationTransition. A return before the flag is set leaves a later call free to try
  // again.
  if (_questsAdded || !config || !quests || config->TownQuestConfigReferenceInfos().empty()) return;
  if (IsDisabledByDeadline()) return;
  quests->AddQuests(config->TownQuestConfigReferenceInfos());
  _questsAdded = true;
}

// Arms one timer for the moment when joining ends. When it completes, this method runs again and
// decides afresh: a player who has a room by then keeps the quests, one without a room loses them,
// and if the deadline is not reached by the time service's clock, a new timer is set.
void UnderwaterLocationModule::WatchJoinDeadline() {
  StopWatchingJoinDeadline();
  if (!IsStarted() || IsInCompetition()) return;
  if (IsDeadlineAchieved()) return DropTownQuests();
  // The timer is created stopped and started only after the subscription below; otherwise a
  // deadline already due could complete before anyone listens.
  _joinDeadlineTimer = Timer::Create(JoinDeadline(), AutoStart::No);
  _joinDeadlineDone =
      _joinDeadlineTimer->CompletedEvent.Subscribe(this, [this](const Ref<Timer>&) { WatchJoinDeadline(); });
  _joinDeadlineTimer->Start();
}

void UnderwaterLocationModule::StopWatchingJoinDeadline() {
  // The subscription goes before the timer, so releasing the timer cannot call back into
  // WatchJoinDeadline. Calling this with no timer set does nothing, which lets the stop and the
  // release both call it.
  _joinDeadlineDone = {};
  if (_joinDeadlineTimer) std::exchange(_joinDeadlineTimer, nullptr)->Release();
}

namespace {

// A quest stored as begun whose sub-quests have none done: nothing of it waits to be claimed.
bool StoredAsBegun(const Json& stored) {
  const Json* subQuests = stored.IsObject() ? stored.Find("sq") : nullptr;
  // A record without a readable "sq" object shows no finished sub-quest and counts as begun. One
  // with {"sq":{"a":{"state":"complete"}}} does not, even if its other sub-quests are still open,
  // and so it is kept.
  if (!subQuests || !subQuests->IsObject()) return true;
  return std::ranges::none_of(subQuests->Members(), [](const JsonMember& member) {
    const Json* state = member.Value.IsObject() ? member.Value.Find("state") : nullptr;
    return state && state->IsString() && state->String() == "complete";
  });
}

}  // namespace

// A quest done but not yet claimed keeps its reward. One that the town has not given back yet (the deadline fell
// while the player was away or the game was closed) goes from the town's records, so that it does not come back.
void UnderwaterLocationModule::DropTownQuests() {
  const auto config = LocationEventConfig();
  const auto quests = Session::Service::TryGet<IQuestsService>();
  const auto records = ProfileServiceUtility::GetModel<IQuestsModel>();
  if (!config || !quests || !records) return;
  const bool inTown = LocationUtility::IsInTown();
  for (const auto& info : config->TownQuestConfigReferenceInfos()) {
    if (!info) continue;
    const auto quest = QuestServiceExtensions::TryGetQuest(*quests, info->QuestUid());
    if (!quest) {
      // Away from the town, a quest that the service does not hold is left in the records. The
      // next entry into the town comes back here through HandleLocationTransition and settles it
      // then.
      if (!inTown) continue;
      const auto entries = records->Entries();
      const auto stored = std::ranges::find(entries, info->QuestUid(), &std::pair<std::string, Json>::first);
      if (stored != entries.end() && StoredAsBegun(stored->second)) records->RemoveQuest(info->QuestUid());
      continue;
    }
    // Only a quest in progress is removed. One in any other state stays with the service and in
    // the records, which is what keeps an unclaimed reward.
    if (quest->CurrentState() != QuestState::Started) continue;
    records->RemoveQuest(info->QuestUid());
    quests->ForceClearQuest(info->QuestUid());
  }
}

Task<> UnderwaterLocationModule::HandleLocationTransition(std::string locationUid, LocationStateTransition transition) {
  const Ref<UnderwaterLocationModule> held = this;
  if (IsStarted() && locationUid == Global::Config::TownLocation()->Uid()) {
    if (transition == LocationStateTransition::Enter)
      AddTownQuests();
    else
      _questsAdded = false;
  }
  // Worked out before the base call, which takes the uid by move; after that call locationUid can
  // no longer be compared.
  const bool entersTown =
      transition == LocationStateTransition::Enter && locationUid == Global::Config::TownLocation()->Uid();
  co_await BaseEventLocationModule::HandleLocationTransition(std::move(locationUid), transition);
  // The deadline may have fallen while the player was away: the dive's quests that he had begun would come back with
  // the town, asking for a dive that he can no longer join.
  if (entersTown && IsStarted() && IsDisabledByDeadline()) DropTownQuests();
  // A run that ended while the player was elsewhere is closed on the way back, since the town is
  // one of the two places where CanCloseLocation agrees. IsStarted is asked again because the
  // awaited base call may have changed the state.
  if (entersTown && IsStarted() && IsRunOver()) QueueCloseLocation();
}

bool UnderwaterLocationModule::CanCloseLocation(Ref<ILocationConfig> locationConfig, Ref<ILocationModel>) const {
  // Closing shows popups and then loads the town, so it is allowed only on this event's own map or
  // in the town itself. On any other location the answer is no.
  const std::string current = LocationUtility::GetCurrentLocationUid();
  return (locationConfig && current == locationConfig->Uid()) || LocationUtility::IsInTown();
}

Task<> UnderwaterLocationModule::OnStartModule(Ref<ILocationConfig>, Ref<ILocationModel>) {
  // At a game's start the town is entered before the events run, so its entry brings no quests: a module that starts
  // while the player is in the town adds them itself, and the town gives back those the player had begun.
  if (LocationUtility::IsInTown()) AddTownQuests();
  WatchJoinDeadline();
  if (const auto shared = co_await TryLoadAssetCommand<IUnderwaterConfig>().Execute();
      shared && shared->UnderwaterScoreConsumable().IsSet())
    _scoreConsumable = co_await Load<ItemConsumableConfig>(shared->UnderwaterScoreConsumable(), ReleaseTrigger);
  // The last part of the start that is waited for. Passing true makes the generator count from the
  // present moment.
  co_await ActivateGenerator(true);
  // The room is read again in the background: an unreachable competition server holds up no event.
  if (IsInCompetition()) JoinAndFetch().Forget();
}

Task<> UnderwaterLocationModule::JoinAndFetch() {
  const Ref<UnderwaterLocationModule> held = this;
  // The join comes before the reading of the board, so that the request for the top is built from
  // a record that already has the fresh room id.
  co_await GetRoomUid();
  if (!co_await SafeAwait(GetLeaderboardTop(), Session::Token()))
    Log::Warning("[UnderwaterLocationModule] The room's top could not be read at the start");
}

Task<> UnderwaterLocationModule::OnInitializeModule() {
  co_await BaseEventLocationModule::OnInitializeModule();
  co_await CountExtraCapacity();
}

Task<> UnderwaterLocationModule::CountExtraCapacity() {
  const Ref<UnderwaterLocationModule> held = this;
  const auto oxygen = Global::Config::Consumable::GetOxygenConfig();
  const auto container =
      oxygen ? co_await StorageUtility::GetStorageConfigsContainer(oxygen->GetStorageKind()) : nullptr;
  if (!container) co_return;
  // The uid is kept so that OnConsumablesUpdated can recognize a bought upgrade and count again.
  // Without a container the earlier uid and capacity stay as they are.
  _capacityUpgradeUid = container->ConsumableCapacityUpgradeId();
  _extraOxygenCapacity = co_await StorageUtility::GetCapacity(container);
}

void UnderwaterLocationModule::OnSubscribe() {
  BaseEventLocationModule::OnSubscribe();
  Disposable += Message::Other::UpdateConsumables::Subscribe(this, &UnderwaterLocationModule::OnConsumablesUpdated);
}

void UnderwaterLocationModule::OnConsumablesUpdated(const Message::Other::UpdateConsumables& message) {
  if (!IsStarted()) return;
  if (!_capacityUpgradeUid.empty() && std::ranges::any_of(message.Consumables, [this](const auto& change) {
        return change.Config && change.Config->Uid() == _capacityUpgradeUid;
      }))
    CountExtraCapacity().Forget();
  if (!_scoreConsumable) return;
  // A count going from 5 to 8 is passed on, and so is one that stays at 5; a fall from 8 to 0 is
  // not, so dropping the consumable lowers no score on the server. Only the first matching change
  // of a message is used.
  for (const auto& change : message.Consumables)
    if (change.Config && change.Config->Uid() == _scoreConsumable->Uid() &&
        change.CurrentCount >= change.PreviousCount) {
      UpdateTop(change.PreviousCount, change.CurrentCount).Forget();
      return;
    }
}

Task<> UnderwaterLocationModule::UpdateTop(int previous, int current) {
  const Ref<UnderwaterLocationModule> held = this;
  // The board is read again when the score it shows is no longer the one counted, whatever this change moved.
  const bool scoreChanges = _activeLocationTopData->Score() != current;
  // Set before the first wait, so the shown score follows the pickup even when the server is slow,
  // and TopRequest sends the new number.
  _activeLocationTopData->SetScore(current);
  // A dive begun from the islands, or while the board's join is still on its way, brings up pearls before the run's
  // room is known, and the server takes no score from a player it has not seated. The pearls wait for the join;
  // if none comes, the device keeps them and the next reading of the board puts them into the room.
  bool joinedNow = !IsInCompetition();
  if (joinedNow) {
    co_await JoinBeforeScore();
    if (!HasRoomForScore()) co_return;
    // The join may have put the server's older score into the top data through GetRoomUid, so the
    // counted one is written again. If the device has 8 and the server's row says 5, the board
    // would otherwise fall back to 5.
    _activeLocationTopData->SetScore(current);
  }
  // The id is remembered before the report goes out: by the time a refusal arrives, another call
  // may already have replaced the room in the model, and RecoverRoomBeforeScore compares the two.
  const int64_t room = LocationModel()->CompetitionRoomUid();
  ScoreReport report = co_await ReportScore(previous, current);
  if (report == ScoreReport::RoomGone) {
    // The stored room no longer holds the player: the server closed it, let the player go, or it is of another run.
    // The pearls find the player a room as the board does when it meets the same, and count there.
    Log::Warning(Format("[UnderwaterLocationModule] The room {} no longer holds the player: finding another", room));
    co_await RecoverRoomBeforeScore(room);
    if (!HasRoomForScore()) co_return;
    // The report is sent once more after a recovery and no further; a second refusal ends the call
    // below, with the count still on the device.
    report = co_await ReportScore(previous, current);
    joinedNow = true;
  }
  if (report != ScoreReport::Sent) co_return;
  // After a new join the board is read even if the score did not change, because the player's
  // place and neighbours belong to another room now.
  if (scoreChanges || joinedNow) co_await SafeAwait(GetLeaderboardTop(), Session::Token());
}

bool UnderwaterLocationModule::HasRoomForScore() const {
  // Asked after a wait, during which the run may have closed; a closed run ends quietly, while a
  // running one without a room leaves a warning.
  if (!IsStarted()) return false;
  if (IsInCompetition()) return true;
  Log::Warning("[UnderwaterLocationModule] No room for this run yet: its pearls stay on the device for now");
  return false;
}

Task<UnderwaterLocationModule::ScoreReport> UnderwaterLocationModule::ReportScore(int previous, int current) {
  const Ref<UnderwaterLocationModule> held = this;
  auto request = New<LocationEventRequest>(LocationModel(), GetLocationConfig());
  request->Score = current;
  // For a change from 5 to 8 the request carries the total 8 and the step 3.
  request->ChangeCounter = current - previous;
  try {
    co_await LocationEventUpdateScoreCommand(request).Execute().WithToken(Session::Token());
    co_return ScoreReport::Sent;
  } catch (const AnsweredRefusal&) {
    // Only a refusal that the server really answered says that the room is lost and leads to a
    // recovery. A cancelled call or a failed connection ends as Failed and leaves the stored room
    // alone, since the seat may still be good.
    co_return ScoreReport::RoomGone;  // The command has said why.
  } catch (const CancelledError&) {
  } catch (const std::exception& error) {
    Log::Exception(error);
  }
  co_return ScoreReport::Failed;
}

Task<> UnderwaterLocationModule::JoinBeforeScore() {
  const Ref<UnderwaterLocationModule> held = this;
  // One join for all the pearls that come while it is on its way: the server seats a player once.
  if (_scoreJoin.IsDone()) _scoreJoin = GetRoomUid();
  // The member may be given a new join while this one is awaited, so the wait is on a local copy.
  // Callers learn the outcome from HasRoomForScore and not from this method.
  const Task<> join = _scoreJoin;
  co_await join.Settled();
}

Task<> UnderwaterLocationModule::RecoverRoomBeforeScore(int64_t lostRoom) {
  // If two reports to room 7 are refused, the first starts the recovery, which sets the stored id
  // to 0. The second then finds 0 or a new id in place of 7, starts nothing and only waits for
  // what is under way.
  const Ref<UnderwaterLocationModule> held = this;
  // The pearls that the same lost room refused share one recovery, and its join.
  if (const auto model = LocationModel(); _roomRecovery.IsDone() && model && model->CompetitionRoomUid() == lostRoom)
    _roomRecovery = SafeAwait(GetFixedLeaderboardAndRoom(UnderwaterGetRetries::WhileRunning()), Session::Token());
  const Task<> recovery = _roomRecovery;
  co_await recovery.Settled();
  // GetFixedLeaderboardAndRoom starts the join and returns without waiting for it, so the end of
  // the recovery does not mean a seat. _scoreJoin must be read only after the recovery has
  // settled; read earlier, it could still be an older join.
  const Task<> join = _scoreJoin;
  co_await join.Settled();
}

Ref<LocationEventRequest> UnderwaterLocationModule::TopRequest() const {
  auto request = New<LocationEventRequest>(LocationModel(), GetLocationConfig());
  // The change is counted from the first score other than 0 seen on the board in this session:
  // with 40 then and 55 now it is 15. Until such a score is read the start is 0 and the change
  // equals the whole score.
  request->ChangeCounter = _activeLocationTopData->Score() - _startSessionScore;
  request->Score = _activeLocationTopData->Score();
  request->PlayerLimit = MAX_PLAYERS_IN_ROOM;
  return request;
}

Task<> UnderwaterLocationModule::GetRoomUid() {
  const Ref<UnderwaterLocationModule> held = this;
  if (!IsStarted()) co_return;
  auto request = New<UnderwaterEventRequest>(LocationModel(), GetLocationConfig());
  request->MaxPlayers = MAX_PLAYERS_IN_ROOM;
  const auto answer =
      co_await SafeAwait(UnderwaterLocationEventGetInfoCommand(request, false).Execute(), Session::Token());
  if (answer && answer->second && answer->first) {
    const auto& top = answer->first;
    // The location may have been closed while the server was answering. Writing the room then
    // would undo the reset made by OnCloseLocation.
    if (const auto model = LocationModel(); model && model->GetLocationState() != LocationState::Closed) {
      const int64_t room = top->RoomId();
      co_await UpdateLocationModelCommand(model, [room](const Ref<ILocationModel>& m) {
        m->SetCompetitionRoomUid(room);
      }).Execute();
    }
    _playersCount = static_cast<int>(top->CompetitionTop().size());
    if (const auto mine = top->MyRow()) _activeLocationTopData->SetScore(mine->Score());
  }
  // Published after a failed join as well, so it says that the attempt is over; whether there is a
  // seat is for IsInCompetition to tell.
  Message::Underwater::PlayerJoinRoom::Publish();
}

Task<Ref<ILocationEventTop>> UnderwaterLocationModule::GetLeaderboardTop(CancellationToken token,
                                                                         UnderwaterGetRetries retries) {
  const Ref<UnderwaterLocationModule> held = this;
  if (!IsStarted()) {
    Log::Error("UnderwaterLocationModule Top requested, but no active locations in the underwater world");
    co_return nullptr;
  }
  const auto answer = co_await SafeAwait(
      UnderwaterLocationEventGetInfoCommand(TopRequest(), false, token, retries).Execute(), Session::Token());
  if (!answer) co_return nullptr;
  // An answer whose flag is false is handled as a lost room: the stored id is cleared and the
  // board is asked for again, along with a new join.
  if (!answer->second) co_return co_await GetFixedLeaderboardAndRoom(retries);
  const Ref<UnderwaterLocationEventTopManager> top = answer->first;
  // Places start at 1 and grow with each row passed, so a player in the third row gets 3. If the
  // player's row is not in the list, the place and score stay as they were and no update is
  // published, but the top is still returned.
  int place = 1;
  for (const auto& row : top->WorldTop()) {
    if (row == top->MyRow()) {
      _activeLocationTopData->SetPosition(place);
      // The device's count wins over the server's. With 15 saved and 12 in the row, the row is
      // corrected and 15 is sent up before the score is taken from the row.
      if (const int saved = SavedScore(); saved != row->Score()) co_await FixLeaderboardScore(row, saved);
      _activeLocationTopData->SetScore(row->Score());
      if (_startSessionScore == 0) _startSessionScore = row->Score();
      Message::Underwater::UpdateTop::Publish(Ref<IUnderwaterTopData>(_activeLocationTopData));
      break;
    }
    ++place;
  }
  co_return top;
}

Task<> UnderwaterLocationModule::FixLeaderboardScore(Ref<LocationEventTopElement> row, int savedScore) {
  // The row in hand is corrected before the upload, so the board being returned shows the same
  // number that the server is told.
  row->FixScore(savedScore);
  auto request = New<LocationEventRequest>(LocationModel(), GetLocationConfig());
  request->Score = savedScore;
  co_await LocationEventUpdateScoreCommand(request).Execute();
}

Task<Ref<ILocationEventTop>> UnderwaterLocationModule::GetFixedLeaderboardAndRoom(UnderwaterGetRetries retries) {
  const Ref<UnderwaterLocationModule> held = this;
  // The id is cleared before TopRequest builds its request from the same model. If the reading
  // below then fails, the player counts as having no room, and the next pearls begin with a join.
  if (const auto model = LocationModel())
    co_await UpdateLocationModelCommand(model, [](const Ref<ILocationModel>& m) {
      m->SetCompetitionRoomUid(0);
    }).Execute();
  const auto answer = co_await SafeAwait(
      UnderwaterLocationEventGetInfoCommand(TopRequest(), true, {}, retries).Execute(), Session::Token());
  if (!answer || !answer->second) co_return nullptr;
  // Pearls that wait for the room wait for this join.
  _scoreJoin = GetRoomUid();
  // The board is returned without waiting for the seat, so IsInCompetition can still be false when
  // the caller receives it.
  _scoreJoin.Forget();
  co_return answer->first;
}

Task<> UnderwaterLocationModule::RemovePlayerFromRoom() {
  const Ref<UnderwaterLocationModule> held = this;
  const auto state = ProfileServiceUtility::GetModel<IStateModel>();
  const auto model = LocationModel();
  // The seat was taken under the stored user id. If the profile has another id now, the request is
  // not sent, so that one profile does not remove the player of another.
  if (!IsStarted() || !model || model->CompetitionRoomUid() <= 0 || !state ||
      model->CompetitionUserUid() != state->CurrentId())
    co_return;
  co_await SafeAwait(LocationEventRemovePlayerCommand(New<RemovePlayerRequest>(model)).Execute(), Session::Token());
}

// The flag separates an event that is not running or has no reward config from one whose list of
// goals is simply empty.
std::pair<bool, std::vector<Ref<UnderwaterPersonalReward>>> UnderwaterLocationModule::TryGetPersonalRewards() const {
  if (!IsStarted()) return {false, {}};
  const auto rewards = LocationRewards();
  if (!rewards) return {false, {}};
  return {true, rewards->PersonalRewards()};
}

bool UnderwaterLocationModule::IsDeadlineAchieved() const {
  const auto config = LocationEventConfig();
  return config && Data() && TimeService && IsDeadlineAchieved(*config, Data()->EndTime, TimeService->CurrentTime());
}

DateTime UnderwaterLocationModule::JoinDeadline() const {
  const auto config = LocationEventConfig();
  return config && Data() ? Data()->EndTime - config->DeadlineDuration() : DateTime::Min();
}

// A player who already has a room is not affected by the deadline and can dive on until the run's
// end.
bool UnderwaterLocationModule::IsDisabledByDeadline() const { return IsDeadlineAchieved() && !IsInCompetition(); }

DateTime UnderwaterLocationModule::RunEnd() const { return Data() ? Data()->EndTime : DateTime::Min(); }

bool UnderwaterLocationModule::IsRunOver() const {
  return Data() && TimeService && TimeService->CurrentTime() >= Data()->EndTime;
}

bool UnderwaterLocationModule::HasNotTakenGifts() const {
  const auto model = LocationModel();
  const auto rewards = LocationRewards();
  if (!IsStarted() || !_activeLocationTopData || !model || !rewards) return false;
  const int score = _activeLocationTopData->Score();
  if (score == 0) return false;
  const int lastSeen = UnderwaterSubmarineMemory::GetPoints(model->CompetitionUserUid());
  // A goal counts when it lies above the points last seen and is reached by the score. With 10
  // seen, a score of 30 and goals at 10, 20, 30 and 40, those at 20 and 30 count.
  return std::ranges::any_of(rewards->PersonalRewards(), [&](const Ref<UnderwaterPersonalReward>& goal) {
    return goal && lastSeen < goal->Points() && score >= goal->Points();
  });
}

Task<> UnderwaterLocationModule::OnCloseLocation(Ref<ILocationConfig> locationConfig,
                                                 Ref<ILocationModel> locationModel) {
  if (!locationModel->EventCompetitionRewardTaken()) {
    // The goals pass on the leaderboard's last run and the place pays in its final popup. A close whose
    // leaderboard cannot be shown fails here, before the flag, and runs this part again next time.
    // The words for a dive that brought up nothing are for a diver: a player who never sat in the run's room, as one
    // is who was too late to join it, took no part and hears nothing of how it went.
    if (SavedScore() != 0)
      co_await New<UnderwaterGiveLeaderboardRewardsCommand>()->Execute();
    else if (IsInCompetition())
      co_await ShowUnderwaterNoScoreBubblesCommand().Execute();
    // The flag is stored as soon as the popups are done. If a later step fails and the close is
    // repeated, the competition part is skipped and its rewards are not given twice.
    co_await UpdateLocationModelCommand(locationModel, [](const Ref<ILocationModel>& m) {
      m->SetEventCompetitionRewardTaken(true);
    }).Execute();
    Message::Underwater::CompleteEvent::Publish();
  }
  co_await GiveCompendiumRewardsCommand(locationConfig).Execute();
  // The score is itself a consumable counted by SavedScore, so this must stay behind the reward
  // part; dropped earlier, every dive would look empty.
  co_await DropAllConsumablesCommand{.LocationUid = locationModel->Uid(), .ForceDropAll = true}.Execute();
  co_await UpdateLocationModelCommand(locationModel, [](const Ref<ILocationModel>& m) {
    m->SetCompetitionRoomUid(0);
    m->SetCompetitionUserUid({});
    m->SetCompetitionLastSeenScore(0);
  }).Execute();
  LocationUtility::CloseCompletely(locationModel);
  co_await DeinitQuests();
  Log::Info("UnderwaterLocationModule close location is over");
  // The town's loading is not waited for, so the close finishes first, with the record reset and
  // the quests already taken down.
  LoadTownCommand{}.Execute().Forget();
}

Task<bool> UnderwaterLocationModule::OnCloseLocationMap(Ref<ILocationConfig> locationConfig,
                                                        Ref<ILocationModel> locationModel) {
  const LocationState state = locationModel->GetLocationState();
  if (state != LocationState::Started && state != LocationState::Completed) co_return false;
  std::vector<std::string> maps;
  // Empty entries are left out before counting, so the index below runs over usable maps only.
  for (const auto& map : locationConfig->Maps())
    if (map) maps.push_back(map->Uid());
  const int count = static_cast<int>(maps.size());
  if (count == 0) {
    Log::Error("[UnderwaterLocationModule] " + locationConfig->Uid() + " has no maps to go on to");
    co_return false;
  }
  int index = locationModel->Counter();
  // The stored counter keeps growing and only the index wraps. With three maps, counters 0, 1 and
  // 2 give those indexes, 3 gives 0 again and 7 gives 1. The lower bound of 0 in the next line
  // covers a negative counter.
  if (index > count - 1) index %= count;
  const std::string nextMap = maps[std::max(0, index)];

  if (const auto quests = Session::Service::TryGet<IQuestsService>())
    for (const auto& quest : quests->Quests())
      if (const auto compendium = As<CompendiumQuest>(quest)) compendium->TrySaveCompleteYetConditions();
  co_await DropLocationConsumablesCommand{locationConfig}.Execute();
  co_await FreshMap{.MapUid = nextMap}.PutOn(locationModel);
  // Raised only after the new map is in place, so a change of map that fails before this does not
  // skip one in the round.
  locationModel->SetCounter(locationModel->Counter() + 1);
  Message::Location::Closed::Publish(locationConfig->Uid());
  co_return true;
}

Task<> UnderwaterLocationModule::OnStopModule(Ref<ILocationConfig>, Ref<ILocationModel>) {
  DeactivateGenerator();
  StopWatchingJoinDeadline();
  return {};
}

void UnderwaterLocationModule::OnReleaseModule() {
  // The start actions belong to the config, which outlives the module: they are let go with it, so that the next
  // session's module runs them in its own context.
  const auto config = LocationEventConfig();
  // The config is fetched before this call because the base may let go of it here, and the actions
  // could then no longer be reached for their release.
  BaseEventLocationModule::OnReleaseModule();
  DeactivateGenerator();
  StopWatchingJoinDeadline();
  if (config) NodeExtensions::Release(config->OnStartActions());
}

Task<> UnderwaterLocationModule::ActivateGenerator(bool resetTime) {
  // An earlier generator is released first, even if the checks below then create none, so two
  // never refill the oxygen together.
  DeactivateGenerator();
  const auto config = LocationEventConfig();
  if (!IsStarted() || !config || !config->OxygenRegeneration()) co_return;
  ConsumableGeneratorData data{.ItemConsumableConfig = Global::Config::Consumable::GetOxygenConfig(),
                               .RegenerationCount = config->OxygenRegenerationStep(),
                               .RegenerationFrequency = FromSeconds(config->OxygenRegenerationStepFrequency()),
                               .MaxCount = MaxOxygen()};
  const DateTime start = resetTime ? TimeService->CurrentTime() : DateTime::UnixEpoch();
  auto generator = New<OxygenGeneratorModule>(std::move(data), start);
  // Stored before the wait, so that DeactivateGenerator can reach the generator while it is still
  // initializing. The local reference keeps the object alive until that call returns.
  _oxygenGenerator = generator;
  co_await generator->Initialize();
}

void UnderwaterLocationModule::DeactivateGenerator() {
  // The member is emptied before the release, so a repeated call from the stop, the module's
  // release or a new activation finds nothing to release twice.
  if (const auto generator = std::exchange(_oxygenGenerator, nullptr)) generator->Release();
}

}  // namespace Tidewell
