/*
 * Decides which content to fetch ahead and how urgently, and hands each uid to one
 * PreloadingModule that does the queueing. OnRun makes the module, queues battle passes and event
 * locations from the player's state, and subscribes to the messages that add more or start the
 * queue. Permanent locations are worked out on a transition to the town and after an event closes,
 * by walking their chain.
 */
#include "game/services/content/preloading/preloading_service.h"

#include "base/text/text.h"
#include "game/battle_pass/battle_pass_messages.h"
#include "game/battle_pass/season/battle_pass_state_model.h"
#include "game/battle_pass/season/i_battle_pass.h"
#include "game/core/global/global.h"
#include "game/core/global/global_constants.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/location/config/global_features_config.h"
#include "game/location/config/location_config.h"
#include "game/location/config/location_description_config.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/locations/locations_model.h"
#include "game/profile/service/i_profile_service.h"

namespace Tidewell {

// Needs OnRun to have made the module.
Task<> PreloadingService::StartPreloading(std::string uid, PreloadingType preloadingType,
                                          Ref<PreloaderParameters> parameters) {
  return _preloadingModule->ProcessUid(uid, preloadingType, std::move(parameters));
}

Task<> PreloadingService::OnRun() {
  // Comes first, as the calls and subscriptions below use the module. What they queue waits for
  // GameLoadedMessage, so the most urgent runs first whatever the order here.
  _preloadingModule = New<PreloadingModule>();
  PreloadEventLocations();
  PreloadBattlePasses();
  _disposable += Message::BattlePass::Started::Subscribe(
      this,
      [this](const Message::BattlePass::Started& message) {
        if (message.StartedBattlePass) PreloadBattlePass(message.StartedBattlePass->BattlePassUid());
      },
      0);
  _disposable += Message::Location::Transition::Subscribe(
      this,
      [this](const Message::Location::Transition& message) {
        if (message.LocationUid == Global::Config::TownLocation()->Uid()) UpdatePreloadPermanentLocations();
      },
      0);
  _disposable += Message::Location::Event::Closed::Subscribe(
      this, [this](const Message::Location::Event::Closed&) { UpdatePreloadPermanentLocations(); }, 0);
  _disposable += Message::Other::GameLoadedMessage::Subscribe(this, [this] { _preloadingModule->Start(); }, 0);
  return {};
}

void PreloadingService::OnRelease() {
  // The running preloads end with the session's cancellation.
  _disposable.Clear();
}

void PreloadingService::Process(const std::string& uid, PreloadingType type, PreloadingPriority priority) {
  // Nothing here waits for the task. A uid asked for again with another priority, such as a next
  // location that has become the current one, keeps its preloader and only changes its urgency,
  // unless it had failed.
  _preloadingModule->ProcessUid(uid, type, New<PreloaderParameters>(priority)).Forget();
}

void PreloadingService::PreloadBattlePass(const std::string& uid) {
  Process(uid, PreloadingType::BattlePass, PreloadingPriority::BattlePass);
}

// The map of every season still open in the state, which its record names.
void PreloadingService::PreloadBattlePasses() {
  const auto seasons = ProfileServiceUtility::GetModel<IBattlePassStateModel>();
  if (!seasons) return;
  for (const auto& [key, record] : seasons->Entries()) {
    if (!BattlePassStateKeys::IsSeasonKey(key) || !BattlePassStateKeys::IsOpen(record)) continue;
    // Find is called only on an object. A record of another kind, or one without text under this
    // key, is logged, and the other seasons still go on.
    const Json* map = record.IsObject() ? record.Find("battlePassUID") : nullptr;
    if (map && map->IsString())
      PreloadBattlePass(map->String());
    else
      Log::Warning("'battlePassUID' not found. Preloader entry key :  " + key, LogTag::Default);
  }
}

void PreloadingService::PreloadEventLocations() {
  const auto locations = ProfileServiceUtility::GetModel<ILocationsModel>();
  if (!locations) return;
  for (const auto& model : locations->LocationModels()) {
    if (!model || model->Uid() == Global::TOWN_LOCATION_UID) continue;
    const auto event = GlobalFeaturesExtensions::TryGetEvent(model->Uid());
    // Permanent expeditions are left to GetPermanentLocationsToPreload, which picks them by their
    // place in the chain.
    if (!event || event->GetLocationType() == LocationType::PermanentExpedition) continue;
    if (IsBlank(model->ClientVersion())) continue;
    const LocationState state = model->EventState();
    if (state != LocationState::Idle && state != LocationState::Started && state != LocationState::Completed) continue;
    Process(model->Uid(), PreloadingType::EventLocation, PreloadingPriority::EventLocation);
  }
}

void PreloadingService::UpdatePreloadPermanentLocations() {
  // Each of the three may be null; when all are, nothing is queued.
  const auto [current, next, first] = GetPermanentLocationsToPreload();
  if (current)
    Process(current->LocationUid(), PreloadingType::PermanentLocation, PreloadingPriority::PermanentLocation);
  // One that is only announced has no content in this build to fetch.
  if (next && !next->LockedForBuild())
    Process(next->LocationUid(), PreloadingType::PermanentLocation, PreloadingPriority::NextPermanentLocation);
  if (first)
    Process(first->LocationUid(), PreloadingType::PermanentLocation, PreloadingPriority::FirstPermanentLocation);
}

// Follows the chain from its first location to the first one the player doesn't own. With a chain
// A, B, C, owning none gives A as first; owning A and B gives B as current and C as next; owning
// all three gives C as current while its state is Idle, and otherwise nothing.
PreloadingService::PermanentLocations PreloadingService::GetPermanentLocationsToPreload() {
  const auto service = Session::Service::TryGet<ILocationService>();
  const auto locations = ProfileServiceUtility::GetModel<ILocationsModel>();
  // A build without permanent expeditions has nothing to preload along their chain.
  if (!service || !locations || service->ChapterConfigs().empty()) return {};
  const auto first = service->FirstPermanentLocation();
  if (!Alive(first)) {
    Log::Error("Not found first permanent descriptions config", LogTag::Default);
    return {};
  }
  const auto last = service->LastPermanentLocation();
  if (!Alive(last)) {
    Log::Error("Not found last permanent descriptions config", LogTag::Default);
    return {};
  }
  // A location counts as owned once the player's state holds a model for it, whatever state that
  // model is in.
  const auto owns = [&](const Ref<IPermanentExpeditionDescriptionConfig>& config) {
    return locations->TryGetLocationModel(config->LocationUid()) != nullptr;
  };

  Ref<IPermanentExpeditionDescriptionConfig> previous;
  auto current = first;
  auto next = service->GetPermanentLocationLinkedConnections(first->LocationUid()).second;
  while (owns(current)) {
    // Tested before the link onward, because a missing link at the last location is the end of the
    // chain and not a break in it.
    if (current->LocationUid() == last->LocationUid()) {
      const auto model = locations->TryGetLocationModel(current->LocationUid());
      if (model->GetLocationState() == LocationState::Idle) return {current, nullptr, nullptr};
      return {};
    }
    // The chain breaks off before its last location, so only the first is offered.
    if (!Alive(next)) return {nullptr, nullptr, first};
    previous = current;
    current = next;
    next = service->GetPermanentLocationLinkedConnections(current->LocationUid()).second;
  }
  // The loop did not run: the player doesn't own the first location yet.
  if (current->LocationUid() == first->LocationUid()) return {nullptr, nullptr, first};
  // Here previous is owned and current is not. Owning only A gives A as first and B as next when
  // A's LocationUid equals its Uid, and otherwise A as current and B as next.
  if (previous) {
    // The first of the chain is preloaded ahead of the others, when its config is the location's own.
    if (previous->LocationUid() == first->Uid()) return {nullptr, current, previous};
    return {previous, current, nullptr};
  }
  Log::Error("Not found previous location", LogTag::Default);
  return {};
}

REGISTER_STORED(PreloadingService);

}  // namespace Tidewell
