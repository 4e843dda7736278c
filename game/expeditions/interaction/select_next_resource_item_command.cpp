#include "game/expeditions/interaction/select_next_resource_item_command.h"

#include "base/async/scope_guard.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "game/core/messages/input_messages.h"
#include "game/core/session/session.h"
#include "game/location/input/pointer/click_targets.h"
#include "game/location/input/pointer/input_listener.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/tiles/tiled_location_logic.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/views/view.h"

namespace Tidewell {

Task<> SelectNextResourceLocationItemCommand::Execute(this SelectNextResourceLocationItemCommand self) {
  co_await WaitForStage(Stage::EndOfFrame, Session::Token());
  const auto logic = As<ITiledLocationLogic>(LocationUtility::GetCurrentLocationLogic());
  if (!logic || !self.LocationItem) co_return;
  for (const auto& neighbour : logic->GetNeighborhoodItems(self.LocationItem))
    if (!self.PassOver || !self.PassOver(neighbour)) {
      SelectLocationItem(neighbour);
      co_return;
    }
}

void SelectNextResourceLocationItemCommand::SelectLocationItem(const Ref<ILocationItem>& item) {
  const Ref<IView> view = item ? LiveViewOf(*item) : nullptr;
  const Ref<IInputListener> listener = view ? view->GetInputListener() : nullptr;
  if (!listener) return;
  const Ref<SceneObject> object = view->GameObject();
  const PooledGameObjectClickTarget target(object->Position(), object, listener->VisualAppliance());
  // The game's own tap shows the neighbour's cost; it never gives the go-ahead that a player's tap on a lasting bubble
  // gives, though the route may have given the neighbour its lasting bubble in this very frame.
  target.Target()->BySelection = true;
  Message::Input::Click::Publish(target.Target(), false);
}

}  // namespace Tidewell
