#include "bench/game/pearl_deep.h"

#include "app/local_server_transport.h"
#include "bench/game/tiled_maps.h"
#include "engine/mobile/ad_sdk.h"
#include "game/events/underwater/character/underwater_character_module.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/tiles/tiled_location_logic.h"
#include "server/local_server.h"

namespace Tidewell {

namespace {

// Members of `over` given in `given` replace them; objects are merged member by member.
void Merge(Json& over, const Json& given) {
  for (const auto& [key, value] : given.Members()) {
    Json* found = over.Find(key);
    if (found && found->IsObject() && value.IsObject())
      Merge(*found, value);
    else
      over.Set(key, value);
  }
}

}  // namespace

DiveGame::DiveGame(const Json& state, const std::string& contentFolder) : Game({.ContentFolder = contentFolder}) {
  AdSdk::SetHasUserConsent(true);
  Json diver = FarmPastTheLesson(8);
  Merge(diver, state);
  Game.Server().SetPlayerState(diver);
  Game.Server().Server().SetEventsSchedule(LocalServer::NoEventsSchedule());
}

Ref<UnderwaterCharacterModule> DiveGame::Dive() {
  if (!EnterMap(Host, "underwater_1", 10s)) return nullptr;
  Logic = As<ITiledLocationLogic>(LocationUtility::GetCurrentLocationLogic());
  return Logic ? As<UnderwaterCharacterModule>(Logic->CharacterModule()) : nullptr;
}

}  // namespace Tidewell
