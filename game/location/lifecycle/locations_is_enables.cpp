/*
 * Decides whether event locations are open by trying several signs in turn, and stops at the first
 * that settles it. The stored flag is read first, then the location records, the stored quests and
 * finally the running quests. Both quest checks use the same uid, which depends on the tutorial
 * test.
 */
#include "game/location/lifecycle/locations_is_enables.h"

#include <algorithm>

#include "base/text/text.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/location/config/global_features_config.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/i_quests_model.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/profile/keyed_data/persistent_data_commands.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/locations/locations_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/services/ab_tests/ab_test_logic_service.h"
#include "game/services/ab_tests/updated_tutorial_ab_test_module.h"

namespace Tidewell {

namespace {

// A location that has ever been started, completed, closed or disabled, of a kind other than the town.
bool AnyEventLocationLeftIdle(const ILocationsModel& locations) {
  // Without an events configuration no record can be matched to a type, so the answer is no and
  // the later checks decide.
  const auto features = Global::Config::FeaturesConfig();
  const auto events = features ? features->GetEventsConfiguration() : nullptr;
  if (!events) return false;
  return std::ranges::any_of(locations.LocationModels(), [&](const Ref<ILocationModel>& location) {
    // The town is ruled out twice, by its uid here and by its configured type below. A record
    // whose uid has no event is ignored as well.
    if (!location || location->Uid() == "town") return false;
    const auto event = events->TryGet(location->Uid());
    return event && location->GetLocationState() != LocationState::Idle &&
           event->GetLocationType() != LocationType::Town;
  });
}

}  // namespace

std::string LocationsIsEnables::GetLocationQuestUid() {
  const auto abTests = Session::Service::TryGet<IAbTestLogicService>();
  const auto tutorial =
      abTests && abTests->IsRunning() ? abTests->TryGetModule<IUpdatedTutorialAbTestModule>() : nullptr;
  return tutorial ? tutorial->LocationEnableQuestUid() : LOCATION_QUEST;
}

Task<bool> LocationsIsEnables::Execute(this LocationsIsEnables) {
  const std::string flag = co_await ReadPersistentDataCommand<std::string>(AVAILABILITY_KEY).Execute();
  // The text must match exactly: "true" ends the search, while a blank or different value does not
  // mean no but leads on to the other checks.
  if (!IsBlank(flag) && flag == AVAILABILITY_REQUIRED_VALUE) co_return true;

  const auto profile = Session::Service::TryGet<IProfileService>();
  if (const auto locations = profile ? profile->GetModel<ILocationsModel>() : nullptr)
    if (AnyEventLocationLeftIdle(*locations)) co_return true;

  const std::string questUid = GetLocationQuestUid();
  if (const auto quests = profile ? profile->GetModel<IQuestsModel>() : nullptr)
    for (const auto& [uid, stored] : quests->Entries())
      if (uid == questUid) co_return true;

  if (const auto service = Session::Service::TryGet<IQuestsService>())
    for (const auto& quest : service->Quests())
      if (quest && quest->Uid() == questUid) co_return Alive(quest);
  co_return false;
}

}  // namespace Tidewell
