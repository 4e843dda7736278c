#include "engine/scene/scene_object.h"
#include "game/economy/auto_factories/views/base_auto_factory_view.h"

namespace Tidewell {

// Shows one object for each product that is ready.
class AutoFactoryView final : public BaseAutoFactoryView {
public:
  void SetupReadyContracts(int readyContractsCount) override {
    for (const auto& product : Contracts) product->SetActive(readyContractsCount-- > 0);
  }

  std::vector<Ref<SceneObject>> Contracts;

  STORED(AutoFactoryView, BaseAutoFactoryView, Contracts);
};

REGISTER_STORED(AutoFactoryView);

}  // namespace Tidewell
