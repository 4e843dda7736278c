#pragma once

#include <functional>
#include <string>

#include "app/game_application.h"
#include "base/bytes/files.h"
#include "base/json/json.h"
#include "bench/bench_host.h"
#include "bench/content_folder.h"
#include "engine/host/headless_host.h"

namespace Tidewell {

class ITiledLocationLogic;
class UnderwaterCharacterModule;

// The starter pack whose deep's start map, its scene and what lies on it as the content has them, `layOut` has laid
// out anew: written once for each `name`.
const std::string& PackWithStartMap(const std::string& name,
                                    const std::function<void(Json& scene, Json& items)>& layOut);

// The obstacles of one cell of the deep's content, taken in turn for a generated field of them.
const char* FieldObstacle(int index);

// A level-8 farm past the lesson, given `state` over it, diving into the Pearl Deep of the pack in `contentFolder`
// (the starter pack by default) while no island of the schedule announces itself.
struct DiveGame {
  explicit DiveGame(const Json& state = Json::Object(), const std::string& contentFolder = StarterPack());

  // From the town into the deep, until the map takes taps. No module when it does not get there.
  Ref<UnderwaterCharacterModule> Dive();

  TemporaryFolder DataFolder;
  HeadlessHost Host{BenchHost(DataFolder.Path())};
  GameApplication Game;
  Ref<ITiledLocationLogic> Logic;
};

}  // namespace Tidewell
