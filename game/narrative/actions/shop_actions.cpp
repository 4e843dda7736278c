#include "game/commerce/shop/placing/get_stored_item_in_hand_command.h"
#include "game/commerce/shop/pointer/i_shop_pointer_module.h"
#include "game/core/session/session.h"
#include "game/core/session/session_info_container.h"
#include "game/core/tasks/task_extensions.h"
#include "game/economy/consumables/configs/temporary_consumable_config.h"
#include "game/location_items/attachments/attachment.h"
#include "game/narrative/actions/show_pointer_action.h"
#include "game/narrative/nodes/base_action.h"
#include "game/narrative/nodes/shared_data.h"
#include "game/narrative/pointers/i_pointer_provider.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

// Kept for scripts of the market's older layout, where players sold to each other.
class BuyFirstMarketOrderAction final : public BaseAction {
  void OnRun(const Ref<SharedData>&) override {}

  STORED(BuyFirstMarketOrderAction, BaseAction);
};

// Sets the flag of the market's bot button, which the market keeps only for scripts.
class SetBotMarketButtonActiveAction final : public BaseAction {
  void OnRun(const Ref<SharedData>&) override { SessionInfoContainer::Current().BotMarketButtonDisabled = _disabled; }

  bool _disabled = false;

  STORED(SetBotMarketButtonActiveAction, BaseAction, _disabled);
};

// Leads the player to a shop entry, for so many seconds when a lifetime is set.
class ShowShopItemPointerAction final : public BaseAction {
  void OnRun(const Ref<SharedData>&) override { Show(_itemUid, _pointerLifetime, GetSharedData()).Forget(); }

  static Task<> Show(std::string itemUid, float lifetime, Ref<SharedData> nodeData) {
    if (!co_await SafeAwait(Session::Provider::Run<IPointerProvider>(), {}, LogFailure::No)) co_return;
    for (const auto& alias : IShopPointerModule::Aliases()) ClaimPointerTurn(nodeData, alias);
    if (lifetime > 0)
      Message::Ui::Pointer::Shop::ShowWithTimeout::Publish(itemUid, lifetime);
    else
      Message::Ui::Pointer::Shop::Show::Publish(itemUid);
  }

  std::string _itemUid;
  float _pointerLifetime = 0;

  STORED(ShowShopItemPointerAction, BaseAction, _itemUid, _pointerLifetime);
};

class HideShopItemPointerAction final : public BaseAction {
  void OnRun(const Ref<SharedData>&) override { Message::Ui::Pointer::Shop::Hide::Publish(); }

  STORED(HideShopItemPointerAction, BaseAction);
};

// Hands the player the location item that a reward has just brought, to be placed from the hand.
class GetStoredItemInHandAction final : public BaseAction {
  void OnRun(const Ref<SharedData>&) override {
    const auto data = GetSharedData();
    const auto* attachments = data ? data->TryGetValue<std::vector<Ref<IItemAttachment>>>("IItemAttachment") : nullptr;
    if (!attachments) return;
    for (const auto& attachment : *attachments) {
      const auto item = attachment ? As<TemporaryConsumableConfig>(attachment->ItemConfig()) : nullptr;
      if (!item) continue;
      GetStoredItemInHandCommand{.Context = GetContext(), .ItemUid = item->Uid(), .ForceGive = _giveEvenIfNotStored}
          .Execute()
          .Forget();
      return;
    }
  }

  bool _giveEvenIfNotStored = false;

  STORED(GetStoredItemInHandAction, BaseAction, _giveEvenIfNotStored);
};

REGISTER_STORED(BuyFirstMarketOrderAction);
REGISTER_STORED(SetBotMarketButtonActiveAction);
REGISTER_STORED(ShowShopItemPointerAction);
REGISTER_STORED(HideShopItemPointerAction);
REGISTER_STORED(GetStoredItemInHandAction);

}  // namespace Tidewell
