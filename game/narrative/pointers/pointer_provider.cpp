#include "game/core/providers/base_provider.h"
#include "game/narrative/pointers/base_pointer_module.h"
#include "game/narrative/pointers/i_pointer_provider.h"
#include "game/narrative/pointers/pointer_modules.h"

namespace Tidewell {

// Owns the pointer modules of the session. The quests provider runs it first, so that every module listens before a
// quest asks for a pointer.
class PointerProvider final : public BaseProvider, public IPointerProvider {
  Task<> OnRun() override {
    // The shop's module comes first once the shop brings one.
    _modules = {NewSimplePointerModule(), NewActionMenuPointerModule(), NewBubbleOverlapPointerModule()};
    co_await InitializeAll(_modules);
  }

  void OnRelease() override {
    for (const auto& module : _modules) module->Release();
    _modules.clear();
  }

  Ref<IShopPointerModule> ShopPointerModule() const override { return nullptr; }

  std::vector<Ref<IPointerModule>> _modules;

  STORED(PointerProvider, BaseProvider);
};

REGISTER_STORED(PointerProvider);

}  // namespace Tidewell
