#include "game/events/underwater/module/underwater_location_module.h"

#include <algorithm>

#include "game/core/collections/random_picks.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/events/locations/event_location_data.h"
#include "game/events/locations/i_downloadable_locations_service.h"
#include "game/events/underwater/oxygen/oxygen_generator_module.h"
#include "game/location/modules/location_module_factory.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/models/update_model_command.h"
#include "game/services/time/i_time_service.h"

namespace Tidewell {

REGISTER_LOCATION_MODULE(LocationType::UnderWater, UnderwaterLocationModule);

int UnderwaterLocationModule::MaxOxygen() const {
  const auto config = LocationEventConfig();
  return (config ? config->MaxOxygen() : 0) + _extraOxygenCapacity;
}

bool UnderwaterLocationModule::IsDeadlineAchieved(const IUnderwaterLocationConfig& config, DateTime endTime,
                                                  DateTime now) {
  return endTime - config.DeadlineDuration() <= now;
}

Task<LocationModuleCore::LocationAction> UnderwaterLocationModule::GetLocationAction(
    Ref<ILocationConfig> locationConfig, Ref<ILocationModel>) {
  const Ref<IDownloadableLocationsService> service = DownloadableLocationsService
                                                         ? DownloadableLocationsService
                                                         : Session::Service::TryGet<IDownloadableLocationsService>();
  const auto offered = service ? co_await service->RequestLocations() : std::vector<Ref<EventLocationData>>{};
  if (offered.empty()) {
    Log::Warning("[UnderwaterLocationModule] '" + locationConfig->Uid() + "' error receiving active events!");
    co_return LocationAction::Idle;
  }
  const bool listed =
      std::ranges::any_of(offered, [this](const auto& data) { return data && data->Uid == Data()->Uid; });
  if (!listed) co_return LocationAction::Idle;
  const auto config = As<IUnderwaterLocationConfig>(locationConfig);
  const auto levels = Session::Provider::TryGet<IUserLevelProvider>();
  const bool levelReached = config && levels && levels->LevelCount() >= config->UnlockLevel();
  co_return levelReached ? LocationAction::Start : LocationAction::Idle;
}

Task<bool> UnderwaterLocationModule::DoTryStartLocation() {
  if (!co_await GetLocationConfig(Data()->Uid)) co_return false;
  const auto config = LocationEventConfig();
  const auto model = LocationModel();
  const bool started = model && model->EventState() == LocationState::Started;
  if (config && !started && IsDeadlineAchieved(*config, Data()->EndTime, TimeService->CurrentTime())) co_return false;
  co_return co_await BaseEventLocationModule::DoTryStartLocation();
}

Task<> UnderwaterLocationModule::OnStartLocation(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel,
                                                 Ref<EventLocationData> eventLocationData) {
  // The whole maximum is added when the count is below it, so a player who spent it all starts full.
  const int maxOxygen = MaxOxygen();
  if (const auto oxygen = Global::Config::Consumable::GetOxygenConfig();
      oxygen && ConsumableUtility::GetConsumableCount(oxygen->Uid()) < maxOxygen)
    co_await AddConsumablesCommand{.Consumables = {{oxygen, maxOxygen}}, .SourceActionName = "initialize"}.Execute();

  const ILocationConfig::MapList maps = locationConfig->StartMaps();
  if (maps.empty()) throw std::runtime_error("The location '" + locationConfig->Uid() + "' has no start map.");
  const std::string mapUid = GetRandomItem(maps)->Uid();
  co_await UpdateLocationModelCommand(locationModel, [mapUid, eventLocationData](const Ref<ILocationModel>& model) {
    model->SetMapUid(mapUid);
    model->SetCounter(0);
    model->SetLocationState(LocationState::Idle);
    model->SetEventState(LocationState::Started);
    model->SetStartedTime(eventLocationData->StartTime);
    model->SetEndTime(eventLocationData->EndTime);
    model->SetId(eventLocationData->Id);
    model->SetEventCompetitionRewardTaken(false);
  }).Execute();
  co_await EventLocationModuleCore::OnStartLocation(locationConfig, locationModel, eventLocationData);
}

Task<> UnderwaterLocationModule::OnStartModule(Ref<ILocationConfig>, Ref<ILocationModel>) {
  co_await ActivateGenerator(true);
}

Task<> UnderwaterLocationModule::OnStopModule(Ref<ILocationConfig>, Ref<ILocationModel>) {
  DeactivateGenerator();
  return {};
}

void UnderwaterLocationModule::OnReleaseModule() {
  DeactivateGenerator();
  BaseEventLocationModule::OnReleaseModule();
}

Task<> UnderwaterLocationModule::ActivateGenerator(bool resetTime) {
  DeactivateGenerator();
  const auto config = LocationEventConfig();
  if (!IsStarted() || !config || !config->OxygenRegeneration()) co_return;
  ConsumableGeneratorData data{.ItemConsumableConfig = Global::Config::Consumable::GetOxygenConfig(),
                               .RegenerationCount = config->OxygenRegenerationStep(),
                               .RegenerationFrequency = FromSeconds(config->OxygenRegenerationStepFrequency()),
                               .MaxCount = MaxOxygen()};
  const DateTime start = resetTime ? TimeService->CurrentTime() : DateTime{};
  auto generator = New<OxygenGeneratorModule>(std::move(data), start);
  _oxygenGenerator = generator;
  co_await generator->Initialize();
}

void UnderwaterLocationModule::DeactivateGenerator() {
  if (const auto generator = std::exchange(_oxygenGenerator, nullptr)) generator->Release();
}

}  // namespace Tidewell
