/*
 * Runs the trips between locations as awaitable commands, most of which lead to
 * LoadLocationCommand, where a filled LocationLoadData is handed to the events provider. The town,
 * icon and tester commands first decide whether a trip should happen and then await that one
 * command, so the load message goes out from a single place. SetLocationMapCommand stands apart:
 * it changes the stored record and loads nothing. Execute takes its command by value, so a
 * temporary can be started and forgotten while the coroutine keeps its own copy of the fields.
 */
#include "game/location/loading/location_loading_commands.h"

#include "base/text/text.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/events/locations/event_locations_extensions.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/events/locations/ui/universal_start_event_popup.h"
#include "game/events/olympia/i_olympia_location_module.h"
#include "game/events/olympia/show_olympia_info_command.h"
#include "game/events/underwater/module/underwater_location_module.h"
#include "game/events/underwater/ui/underwater_leaderboard_popup.h"
#include "game/location/config/location_config.h"
#include "game/location/config/location_description_config.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/fresh_map.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/loading/i_location_loading_handler.h"
#include "game/location/modules/i_location_module.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/locations/locations_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/service/model_sources.h"

namespace Tidewell {

// The description config starts as null because finding it takes an await; Execute fills it in
// before the provider gets the data.
LoadLocationCommand::LoadLocationCommand(std::string locationUid, std::string locationMapUid,
                                         std::function<void(Ref<ILocationModel>)> onLocationMapModelUpdate)
    : Data{std::move(locationUid), std::move(locationMapUid), nullptr, std::move(onLocationMapModelUpdate)} {}

Task<std::pair<bool, Ref<ILocationLoadingHandler>>> LoadLocationCommand::Execute(this LoadLocationCommand self) {
  // Announced before the provider decides, so also for a load that it refuses.
  Message::Location::Transition::Publish(self.Data.LocationUid, LocationStateTransition::Load);
  const auto provider = Session::Provider::TryGet<IEventLocationsProvider>();
  // Without a provider the answer is false with a null handler, so a caller has to look at the
  // flag before it uses the handler.
  if (!provider) {
    Log::Warning("[LoadLocationCommand] No events provider to load '" + self.Data.LocationUid + "'");
    co_return {false, nullptr};
  }
  // This lookup can suspend, and another load may begin meanwhile, so the decision whether this
  // one may start is left to StartLoadLocation, after the wait.
  self.Data.LocationDescriptionConfig = co_await provider->GetLocationDescriptionConfig(self.Data.LocationUid);
  co_return provider->StartLoadLocation(self.Data);
}

Task<> LoadTownCommand::Execute(this LoadTownCommand self) {
  // A visited farm has the town's uid, and counts as away.
  const bool visiting = Session::Provider::TryGet<IPlayerProfileProvider>() != nullptr;
  if (!visiting && LocationUtility::GetCurrentLocationType() == LocationType::Town) co_return;
  // Checked when the command runs: with From "island_a" and the player on "island_b" it ends here,
  // while an empty From skips the test.
  if (!self.From.empty() && LocationUtility::GetCurrentLocationUid() != self.From) co_return;
  co_await LoadLocationCommand(Global::Config::TownLocation()->Uid()).Execute();
}

Task<> TryLoadLocationCommand::Execute(this TryLoadLocationCommand self) {
  const auto provider = Session::Provider::TryGet<IEventLocationsProvider>();
  if (!provider) co_return;
  // A second request during a load ends here, before a popup can open over it. A finished load
  // that the provider still holds does not block.
  if (const auto loading = provider->ActiveLocationLoading(); loading && !loading->IsCompleted()) co_return;

  const auto module = EventLocationsExtensions::GetLocation(*provider, self.LocationUid);
  if (!module) {
    Log::Warning("[TryLoadLocationCommand] No location module for '" + self.LocationUid + "'");
    co_return;
  }
  // The awaited branches keep the caller until the popup command or the load request returns; the
  // forgotten ones let this command finish at once.
  switch (module->Data()->LocationType) {
    case LocationType::TemporaryExpedition:
      // The event's popup, whose play button loads the island.
      if (const auto eventModule = As<IEventLocationModule>(module))
        co_await ShowUniversalEventPopupCommand(eventModule).Execute();
      co_return;
    case LocationType::Olympia:
      ShowOlympiaInfoCommand(As<IOlympiaLocationModule>(module)).Execute().Forget();
      co_return;
    case LocationType::UnderWater:
      // The leaderboard comes first; its play button dives.
      if (Is<IUnderwaterLocationModule>(module))
        ShowUnderwaterLeaderboardCommand(false, nullptr, self.FromGameObject).Execute().Forget();
      co_return;
    default:
      // Any other place is gone to as every trip goes.
      co_await LoadLocationCommand(self.LocationUid).Execute();
  }
}

Task<> LoadLocationAdvancedCommand::Execute(this LoadLocationAdvancedCommand self) {
  // The town is settled before the provider is asked for anything, so Force has no effect on it.
  if (self.LocationUid == Global::Config::TownLocation()->Uid()) {
    if (self.Load) co_await LoadLocationCommand(self.LocationUid, self.LocationMapUid).Execute();
    co_return;
  }
  const auto provider = Session::Provider::TryGet<IEventLocationsProvider>();
  if (!provider) {
    Log::Error("[LoadLocationAdvancedCommand]There is no 'IEventLocationsProvider'!");
    co_return;
  }
  const auto description = co_await provider->GetLocationDescriptionConfig(self.LocationUid);
  if (!description) co_return;
  // Force and Load are independent: Force with Load false starts the event and leaves the player
  // where they are.
  if (self.Force) {
    const auto data = IsEvent(description->GetLocationType())
                          ? LocationUtility::CreateEventLocationData(description, true)
                          : LocationUtility::CreateLocationData(description);
    // A start that the provider refuses cancels the load as well, so a forced run does not go to a
    // location whose event did not start.
    if (!co_await provider->StartEventLocation(data)) co_return;
  }
  if (self.Load) co_await LoadLocationCommand(self.LocationUid, self.LocationMapUid).Execute();
}

Task<> SetLocationMapCommand::Execute(this SetLocationMapCommand self) {
  const auto locations = ProfileServiceUtility::GetModel<ILocationsModel>();
  const auto model = co_await locations->GetOrCreateLocationModel(self.LocationUid);
  co_await FreshMap{.MapUid = self.LocationMapUid,
                    .Kept = self.OnUpdate ? FreshMap::Keeps::Items : FreshMap::Keeps::Nothing}
      .PutOn(model);
  // Runs last, so that the update finds the record already on its new map with the items still
  // there.
  if (self.OnUpdate) self.OnUpdate(model);
}

}  // namespace Tidewell
