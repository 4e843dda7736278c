#include "game/commerce/shop/pointer/i_shop_pointer_module.h"
#include "game/core/providers/base_provider.h"
#include "game/narrative/pointers/base_pointer_module.h"
#include "game/narrative/pointers/i_pointer_provider.h"
#include "game/narrative/pointers/pointer_modules.h"
#include "game/narrative/pointers/pointer_turns.h"
#include "game/ui/framework/queue/player_work.h"
#include "game/ui/framework/queue/ui_popups_queue.h"

namespace Tidewell {

// Owns the pointer modules of the session. The quests provider runs it first, so that every module listens before a
// quest asks for a pointer.
class PointerProvider final : public BaseProvider, public IPointerProvider {
  Task<> OnRun() override {
    _shopPointerModule = NewShopPointerModule();
    _modules = {_shopPointerModule,           NewSimplePointerModule(),
                NewActionMenuPointerModule(), NewBubbleOverlapPointerModule(),
                NewTutorialFingerModule(),    NewPointerTurnsModule(_turns)};
    co_await InitializeAll(_modules);
    // An announcement that comes while a lens shows the way waits until its arrow has gone and the town is calm.
    _busy = IUiPopupsQueue::OnAskIfBusy().Subscribe(this, [](const IUiPopupsQueue::BusyQuestion& question) {
      if (IsAskedWayShown()) question.IsBusy = true;
    });
  }

  void OnRelease() override {
    _busy.Reset();
    for (const auto& module : _modules) module->Release();
    _modules.clear();
    _shopPointerModule = nullptr;
  }

  Ref<IShopPointerModule> ShopPointerModule() const override { return As<IShopPointerModule>(_shopPointerModule); }
  Ref<PointerTurns> Turns() const override { return _turns; }

  std::vector<Ref<IPointerModule>> _modules;
  Ref<IPointerModule> _shopPointerModule;
  Ref<PointerTurns> _turns = New<PointerTurns>();
  Subscription _busy;

  STORED(PointerProvider, BaseProvider);
};

REGISTER_STORED(PointerProvider);

}  // namespace Tidewell
