/*
 * Sets up games that dive into the deep, on the content's start map or on one laid out by the
 * caller. A changed map goes into a pack of its own, whose folder can be passed to DiveGame. The
 * constructor gives the server the player's state, and Dive must follow to enter the map and find
 * the diver.
 */
#include "bench/game/pearl_deep.h"

#include <map>
#include <stdexcept>

#include "app/local_server_transport.h"
#include "bench/content_folder.h"
#include "bench/game/tiled_maps.h"
#include "engine/mobile/ad_sdk.h"
#include "game/events/underwater/character/underwater_character_module.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/tiles/tiled_location_logic.h"
#include "server/local_server.h"
#include "tools/pack_builder/content_files.h"
#include "tools/pack_builder/pack_builder.h"

namespace Tidewell {

namespace {

// Members of `over` given in `given` replace them; objects are merged member by member.
void Merge(Json& over, const Json& given) {
  for (const auto& [key, value] : given.Members()) {
    // For example, {"a": {"x": 1, "y": 2}} given {"a": {"y": 3}} keeps x at 1 and sets y to 3.
    // Other values, arrays included, are replaced whole.
    Json* found = over.Find(key);
    if (found && found->IsObject() && value.IsObject())
      Merge(*found, value);
    else
      over.Set(key, value);
  }
}

}  // namespace

const std::string& PackWithStartMap(const std::string& name,
                                    const std::function<void(Json& scene, Json& items)>& layOut) {
  static std::map<std::string, TemporaryFolder> folders;
  const auto [written, isNew] = folders.try_emplace(name);
  // A name seen before returns here without calling `layOut`, so a different layout needs a
  // different name.
  if (!isNew) return written->second.Path();
  ContentFiles content = ReadContentFolder(ContentFolder());
  // Gives a reference into `content`, so the texts assigned after the layout are what the pack is
  // made from.
  const auto find = [&content](const std::string& ending) -> std::string& {
    for (auto& [path, text] : content)
      if (path.ends_with(ending)) return text;
    throw std::runtime_error("The content has no " + ending);
  };
  std::string& sceneText = find("/Underwater/PearlReef.json");
  std::string& itemsText = find("/Underwater/PearlReefItems.json");
  Json scene = Json::Parse(sceneText, Json::Syntax::WithComments);
  Json items = Json::Parse(itemsText, Json::Syntax::WithComments);
  layOut(scene, items);
  sceneText = scene.ToIndentedText();
  itemsText = items.ToIndentedText();
  WritePack(MakePack(std::move(content)), written->second.Path());
  return written->second.Path();
}

const char* FieldObstacle(int index) {
  static constexpr const char* obstacles[] = {"uw_seaweed", "uw_shells", "uw_air_pocket"};
  // Index 0 gives seaweed, 2 an air pocket and 3 seaweed again; the index must not be negative.
  return obstacles[index % 3];
}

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
