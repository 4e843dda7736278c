#pragma once

#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "game/narrative/nodes/base_action.h"
#include "game/narrative/nodes/base_trigger.h"
#include "game/narrative/nodes/shared_data.h"
#include "tests/support/items_test.h"

namespace Tidewell {

// The real game, with script nodes made from content written in the test.
class NodesTest : public ItemsTest {
protected:
  // A node of that JSON, "$type" and all, not initialised yet.
  template <class T>
  Ref<T> Make(const std::string& json) {
    const std::string address = "TestNodes/" + std::to_string(++_made);
    AddAsset(address + ".json", json);
    return DeepCopy(Assets::Load<T>(address));
  }

  // Initialises a trigger with the test's shared data, and counts its raises.
  struct Watched {
    Ref<ITrigger> Trigger;
    std::shared_ptr<int> Raises = std::make_shared<int>(0);
    // What the trigger offered inside each raise, if it offers anything.
    std::shared_ptr<std::vector<int>> Values = std::make_shared<std::vector<int>>();
    int Count() const { return *Raises; }
  };
  Watched Watch(const std::string& json, int priority = 0);
  Watched Watch(Ref<ITrigger> trigger, int priority = 0);

  // A plain item of a kind, "idle" or "out"; it holds from the next start on.
  void AddKindItem(const std::string& uid, const std::string& kind);
  // A free cell near the middle of the town.
  static Vector2Int FreeCell();

  Ref<SharedData> Data = New<SharedData>();

private:
  int _made = 0;
};

}  // namespace Tidewell
