/*
 * Runs the leaderboard event from its start to its payout. A start resets the record, launches the
 * start reflex and opens the event popup; after that each completed map is closed and replaced by
 * the next one in a cycle, until closing the event grants the prizes, clears the location's items
 * and loads the town. Alongside this, consumable messages lead to the first-token popup and to
 * score reports. Score reports and leaderboard requests rely on _locationEventInfo, the answer of
 * the competition's room, and fetch it first when it is still null.
 */
#include "game/events/olympia/olympia_location_module.h"

#include "game/core/global/analytics_constants.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/events/locations/competition/location_event_commands.h"
#include "game/events/locations/competition/location_event_request.h"
#include "game/events/locations/competition/location_event_top.h"
#include "game/events/locations/i_downloadable_locations_service.h"
#include "game/events/locations/i_event_location_config.h"
#include "game/events/locations/ui/show_event_location_token_popup_command.h"
#include "game/events/locations/ui/universal_start_event_popup.h"
#include "game/events/olympia/olympia_configs.h"
#include "game/events/olympia/olympia_messages.h"
#include "game/events/olympia/olympia_popups.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/fresh_map.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/loading/location_loading_commands.h"
#include "game/location_items/attachments/attachment.h"
#include "game/narrative/reflexes/i_reflex.h"
#include "game/network/transport/response_checks.h"
#include "game/profile/items/i_location_items_model.h"
#include "game/profile/items/removed_location_items_model.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/models/update_model_command.h"
#include "game/services/content/commands/asset_references.h"
#include "game/services/content/commands/load_commands.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/rewards/popups/reward_commands.h"

namespace Tidewell {

// The Try variant leaves _olympiaConfig null when there is nothing to load, and the popup methods
// below check for that instead of failing.
Task<> OlympiaLocationModule::OnInitializeModule() {
  // The event's window comes from its record when it first starts, not here.
  _olympiaConfig = co_await TryLoadAssetCommand<IOlympiaConfig>().Execute();
}

void OlympiaLocationModule::OnSubscribe() {
  Disposable += Message::Other::UpdateConsumables::Subscribe(this, &OlympiaLocationModule::OnMessage);
}

void OlympiaLocationModule::OnReleaseModule() {
  // The base class releases first, while the configs are still set; they are dropped afterwards.
  LocationModuleCore::OnReleaseModule();
  _olympiaConfig = nullptr;
  _tokenConfig = nullptr;
}

Task<LocationModuleCore::LocationAction> OlympiaLocationModule::GetLocationAction(Ref<ILocationConfig>,
                                                                                  Ref<ILocationModel>) {
  // The downloadable records decide alone: the event starts when one of them has this event's Uid,
  // and stays idle otherwise, including when the list is empty. Null records are skipped.
  for (const auto& record : co_await DownloadableLocationsService->RequestLocations())
    if (record && record->Uid == Data()->Uid) co_return LocationAction::Start;
  co_return LocationAction::Idle;
}

Task<> OlympiaLocationModule::OnStartModule(Ref<ILocationConfig> locationConfig, Ref<ILocationModel>) {
  // Loaded under ReleaseTrigger, the module's own trigger. Until this finishes _tokenConfig is
  // null, and OnMessage passes over the token popup.
  _tokenConfig = co_await Load<ItemConsumableConfig>(locationConfig->LocationTokenReference(), ReleaseTrigger);
}

Task<> OlympiaLocationModule::OnStartLocation(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel,
                                              Ref<EventLocationData> eventLocationData) {
  // Both flags belong to a new run. The start popup counts as shown because this method opens it
  // itself below, and the competition reward counts as not taken so that OnCloseLocation will pay
  // it.
  co_await FreshStart{.StartsTheEvent = true,
                      .Also =
                          [](Ref<ILocationModel> record) {
                            record->SetEventShowedStartPopup(true);
                            record->SetEventCompetitionRewardTaken(false);
                          }}
      .Apply(locationConfig, locationModel, eventLocationData);
  // Awaited before the popup is opened. A config of another type casts to null here, which
  // TryStartReflexes accepts.
  co_await TryStartReflexes(As<IEventLocationConfig>(locationConfig));
  ShowUniversalEventPopupCommand(Ref<IEventLocationModule>(this)).ComingByItself().Execute().Forget();
}

Task<> OlympiaLocationModule::TryStartReflexes(Ref<IEventLocationConfig> config) {
  if (!config || !config->OnStartLocationReflex()) co_return;
  const Ref<IReflex> reflex = config->OnStartLocationReflex();
  const auto launcher = co_await Session::Provider::RunAndGet<IReflexLaunchProvider>();
  // Subscribed before the launch, so that a reflex that runs during Launch is still noticed and
  // stopped. The lambda holds its own Ref to the reflex.
  Disposable += reflex->OnRun().Subscribe(this, [this, reflex] { OnReflexRun(reflex); });
  launcher->Launch(reflex, true);
}

void OlympiaLocationModule::OnReflexRun(Ref<IReflex> reflex) {
  // A start reflex runs once for each launch.
  if (const auto launcher = Session::Provider::TryGet<IReflexLaunchProvider>()) launcher->Stop(reflex);
}

Task<bool> OlympiaLocationModule::OnLocationMapComplete(Ref<ILocationConfig>, Ref<ILocationModel> locationModel) {
  const LocationState state = locationModel->GetLocationState();
  // A map counts as completed once: a second call finds the state Completed, returns false, and
  // neither raises the event nor publishes the message again.
  if (state != LocationState::Idle && state != LocationState::Started) co_return false;
  co_await UpdateLocationModelCommand(locationModel, [](Ref<ILocationModel> model) {
    model->SetLocationState(LocationState::Completed);
  }).Execute();
  // Raised after the update has been awaited, so listeners already find the Completed state in the
  // record.
  OnCompleteEvent().Invoke(Ref<ILocationModule>(this));
  Message::Location::Completed::Publish(Ref<ILocationDescriptionConfig>(Data()->LocationDescriptionConfig));
  // When no confirmation takes over, the map is closed straight away, which puts the next one on.
  // The closing is not awaited, so true can be returned before the next map is in place.
  if (!co_await TryConfirmCompletion()) TryCloseLocationMap(true).Forget();
  co_return true;
}

Task<bool> OlympiaLocationModule::OnLocationMapEnter(Ref<ILocationConfig> locationConfig,
                                                     Ref<ILocationModel> locationModel) {
  // Refreshes the player's seat in the background on every entry; entering the map does not wait
  // for the answer.
  GetEventInfo(locationConfig, locationModel).Forget();
  // Picks up a map that was completed but never closed, for example when the session ended in
  // between: entering it offers the confirmation again or closes it. An event that is already
  // closed is left alone.
  if (locationModel->GetLocationState() != LocationState::Completed ||
      locationModel->EventState() == LocationState::Closed)
    co_return false;
  if (!co_await TryConfirmCompletion()) TryCloseLocationMap(true).Forget();
  co_return true;
}

Task<bool> OlympiaLocationModule::OnCloseLocationMap(Ref<ILocationConfig> locationConfig,
                                                     Ref<ILocationModel> locationModel) {
  const LocationState state = locationModel->GetLocationState();
  // A started map may be closed without having been completed; in every other state nothing
  // changes and the answer is false.
  if (state != LocationState::Started && state != LocationState::Completed) co_return false;
  std::vector<std::string> maps;
  for (const auto& map : locationConfig->Maps()) maps.push_back(map->Uid());
  const int count = static_cast<int>(maps.size());
  // Thrown before the record is touched. It also keeps the remainder below from dividing by zero.
  if (count == 0) throw NotFoundError("The leaderboard event " + locationConfig->Uid() + " has no maps to go on to");
  // The counter grows with every map; the maps go round.
  const int next = locationModel->Counter() + 1;
  // With 3 maps, counter 0 gives next 1 and index 1; counter 2 gives next 3, and 3 % 3 is index 0,
  // the first map again; counter 4 gives next 5 and index 2. The clamp matters for a negative
  // counter: next -1 takes the first branch and becomes index 0.
  const int index = std::clamp(next <= count - 1 ? next : next % count, 0, count - 1);
  const std::string nextMap = maps[index];

  co_await FreshMap{.MapUid = nextMap}.PutOn(locationModel);
  // Stored after the new map is on, so a failure in PutOn leaves the counter at the old map. The
  // full count is stored, not the index.
  locationModel->SetCounter(next);
  Message::Location::Closed::Publish(locationConfig->Uid());
  co_return true;
}

Task<> OlympiaLocationModule::OnCloseLocation(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel) {
  // The flag lives in the record, so closing again after the prizes were granted goes on to the
  // clean-up without a second box.
  if (!locationModel->EventCompetitionRewardTaken()) {
    const auto olympia = As<IOlympiaLocationConfig>(locationConfig);
    const auto rewards = olympia ? olympia->Rewards() : nullptr;
    // Covers both a config of another type and a location without rewards. Nothing has been
    // cleared at this point, so the record stays open with its prizes still due.
    if (!rewards) throw InvalidCastError("The leaderboard event " + locationConfig->Uid() + " has no prizes by place");
    // Every band's prizes come in the one box. The grant names its reason, which the currencies' analytics ask for.
    BoxRewardsInfo box{.AnimationName = ANIMATION_NAME,
                       .TitleLocalizationKey = ANIMATION_NAME,
                       .SourceActionName = Global::Analytics::ChangeResourceReasons::LOCATION_COMPETITION_REWARD_REASON,
                       .MarkTaken = [locationModel] { locationModel->SetEventCompetitionRewardTaken(true); }};
    for (const auto& reward : rewards->PlaceRewards())
      for (const ConsumableInfo& info : reward->ConsumableItems()) {
        // Each prize goes into two lists with the same config and count, so both lines have to
        // change together.
        box.Attachments.push_back(New<ItemAttachment>(info.ItemConsumableConfig, info.Count));
        box.ConsumablesAttachments.push_back({info.ItemConsumableConfig, info.Count});
      }
    // Awaited before the clean-up: if the grant throws, the event is not marked as closed.
    co_await GiveBoxRewardsCommand{box}.Execute();
  }
  // Both item models are awaited up front because the update below is an ordinary function that
  // cannot wait for them.
  const auto removed = co_await locationModel->GetRemovedLocationItemsModel();
  const auto items = co_await locationModel->GetLocationItemsModel();
  co_await UpdateLocationModelCommand(locationModel, [=, this](Ref<ILocationModel> model) {
    DeinitQuests().Forget();
    removed->Clear();
    items->Clear();
    model->SetLocationState(LocationState::Closed);
    // The location state and the event state are closed together; OnLocationMapEnter checks the
    // second one to keep out of a finished event.
    model->SetEventState(LocationState::Closed);
    model->SetEventShowedStartPopup(true);
    model->SetEventCompetitionRewardTaken(true);
  }).Execute();
  LoadTownCommand{}.Execute().Forget();
}

Ref<LocationEventRequest> OlympiaLocationModule::Request(int score, int change) const {
  // Built from the module's current record and config at the time of the call. GetEventInfo makes
  // its own request, because it is given both as arguments.
  auto request = New<LocationEventRequest>(LocationModel(), GetLocationConfig());
  request->Score = score;
  request->ChangeCounter = change;
  return request;
}

Task<> OlympiaLocationModule::GetEventInfo(Ref<ILocationConfig> config, Ref<ILocationModel> model) {
  // Replaces the earlier answer when the new one arrives; an exception leaves the old one in
  // place.
  _locationEventInfo = co_await LocationEventGetInfoCommand(New<LocationEventRequest>(model, config)).Execute();
}

Task<Ref<ILocationEventTop>> OlympiaLocationModule::GetTop() {
  if (!_locationEventInfo) co_await GetEventInfo(GetLocationConfig(), LocationModel());
  const Ref<ILocationEventTop> top = co_await LocationEventGetTopCommand(Request(_score)).Execute();
  // The sticker listens to this message, so reading the top for the popup also refreshes the
  // sticker.
  Message::Olympia::UpdateTop::Publish(top);
  co_return top;
}

void OlympiaLocationModule::OnMessage(const Message::Other::UpdateConsumables& message) {
  if (!IsStarted()) return;
  // The first token of the event comes with a popup of its own.
  if (_tokenConfig)
    for (const auto& change : message.Consumables)
      if (change.Config && change.Config->Uid() == _tokenConfig->Uid()) {
        // A count that goes from 0 to 5 opens the popup, one from 5 to 8 does not. Either way the
        // search ends at the first change of the token.
        if (change.PreviousCount <= 0)
          if (const auto config = As<IEventLocationConfig>(GetLocationConfig()))
            ShowEventLocationTokenPopupCommand(config).Execute().Forget();
        break;
      }
  if (!_scoreConsumable) return;
  // Gains are reported, spending is not: 10 to 15 sends score 15 with change 5, while 15 to 10 is
  // passed over. An unchanged count passes the test and is sent with change 0.
  for (const auto& change : message.Consumables)
    if (change.Config && change.Config->Uid() == _scoreConsumable->Uid() &&
        change.CurrentCount >= change.PreviousCount) {
      UpdateScore(change.PreviousCount, change.CurrentCount).Forget();
      return;
    }
}

Task<> OlympiaLocationModule::UpdateScore(int previous, int current) {
  // The player needs a seat in the room before a score can go there.
  if (!_locationEventInfo) co_await GetEventInfo(GetLocationConfig(), LocationModel());
  ReportScore(current, current - previous).Forget();
}

Task<> OlympiaLocationModule::ReportScore(int score, int change) {
  // Keeps the module alive across the awaits below, since callers start this task without waiting
  // for it.
  const Ref<OlympiaLocationModule> held = this;
  try {
    co_await LocationEventUpdateScoreCommand(Request(score, change)).Execute();
    // The retry stands after the try block because C++ does not allow co_await inside a catch
    // handler. Success returns here, a refusal falls through to the new join, and any other
    // exception leaves the method. A refusal of the second attempt is not caught.
    co_return;
  } catch (const AnsweredRefusal&) {
  }
  // The server closed the room or let the player go: "get" seats the player again, and the score goes there.
  co_await GetEventInfo(GetLocationConfig(), LocationModel());
  co_await LocationEventUpdateScoreCommand(Request(score, change)).Execute();
}

Task<> OlympiaLocationModule::ShowLeaderboardPopup() {
  // The popup opens after the server has answered, so its model is complete from the start; if the
  // request throws, no popup is shown.
  const Ref<ILocationEventTop> top = co_await GetTop();
  const auto model = New<OlympiaLeaderboardPopupModel>();
  model->Top = top;
  model->Rewards = LocationEventConfig() ? LocationEventConfig()->Rewards() : nullptr;
  model->EndDate = LocationModel()->EndTime();
  // Hands the info button to the module, so the popup itself needs no knowledge of the info
  // popup's reference.
  model->OnClickInfo = Bind(this, &OlympiaLocationModule::ShowLeaderboardInfoPopup);
  ShowElementCommand(model, true, _olympiaConfig ? _olympiaConfig->LeaderboardPopupReference() : AssetReference())
      .Execute()
      .Forget();
}

void OlympiaLocationModule::ShowLeaderboardInfoPopup() {
  ShowElementCommand(New<OlympiaPopupInfoModel>(), true,
                     _olympiaConfig ? _olympiaConfig->LeaderboardInfoPopupReference() : AssetReference())
      .Execute()
      .Forget();
}

}  // namespace Tidewell
