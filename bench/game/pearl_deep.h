#pragma once

#include <string>

#include "app/game_application.h"
#include "base/bytes/files.h"
#include "base/json/json.h"
#include "engine/host/headless_host.h"

namespace Tidewell {

class ITiledLocationLogic;
class UnderwaterCharacterModule;

// A level-8 farm past the lesson, given `state` over it, diving into the Pearl Deep of the pack in `contentFolder`
// (the starter pack by default) while no island of the schedule announces itself.
struct DiveGame {
  explicit DiveGame(const Json& state = Json::Object(),
                    const std::string& contentFolder = GameApplication::DefaultContentFolder());

  // From the town into the deep, until the map takes taps. No module when it does not get there.
  Ref<UnderwaterCharacterModule> Dive();

  TemporaryFolder DataFolder;
  HeadlessHost Host{{.DataFolder = DataFolder.Path()}};
  GameApplication Game;
  Ref<ITiledLocationLogic> Logic;
};

}  // namespace Tidewell
