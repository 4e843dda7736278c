#include "engine/scene/scene_object.h"
#include "game/core/tasks/task_extensions.h"
#include "game/location/grid/location.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

// The beach bar's scene: no grid, only a container for the decorations with the bar's picture behind them.
class DecorationLocation final : public ILocation {
public:
  static constexpr float LOCATION_ITEMS_CONTAINER_Z = -0.1f;

  // The bar has no grid. Its picture lies first in the container, behind every decoration, before the location's own
  // start-up runs and before anything is placed in it.
  void Initialize() override {
    const Ref<SceneObject> container = SceneObject::Create("LocationItems", Owner());
    container->SetPosition({0, 0, LOCATION_ITEMS_CONTAINER_Z});
    SetLocationItemsContainer(container);
    _initialization = SetUp(container);
  }

  Task<> WhenInitialized() const override { return _initialization; }

private:
  // A picture that cannot be loaded is reported, and the bar goes on without it.
  Task<> SetUp(Ref<SceneObject> container) {
    co_await SafeAwait(AddBackground(container));
    if (LocationItemsContainer() == container) OnInitialize();  // Not when the bar was released meanwhile.
  }

  Task<> AddBackground(Ref<SceneObject> container) {
    if (!_background.IsSet()) co_return;
    const Ref<SceneObject> background = co_await CustomInstantiate(_background, container, false);
    if (background) background->SetLocalScale({1, 1, 1});
  }

  Task<> _initialization;
  AssetReference _background;

  STORED(DecorationLocation, ILocation, _background);
};

REGISTER_STORED(DecorationLocation);

}  // namespace Tidewell
