/*
 * Keeps a row of icons in step with the completed contracts of a factory. Creation and each model
 * update start the same asynchronous refresh, which loads the icons first and then fills the slots
 * in order. Taps on any slot's button go to the model's one callback.
 */
#include "game/economy/factories/ready/factory_ready_bubble.h"

#include <algorithm>

#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene_object.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/configs/shop_product_trait.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/services/content/commands/config_commands.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"

namespace Tidewell {

class FactoryReadyBubble final : public BaseUiElement<FactoryReadyBubbleModel> {
  struct Slot {
    Ref<SceneObject> Background;
    Ref<Image> Icon;
    Ref<Button> Button;

    STORED_RECORD(Background, Icon, Button);
  };

  void OnShow() override {
    BaseUiElement::OnShow();
    // Old subscriptions go first, so that a bubble shown again does not answer one tap twice.
    _clicks.clear();
    for (const Slot& slot : _slots)
      if (slot.Button)
        _clicks.push_back(slot.Button->OnClick.Subscribe(this, [this] {
          // The callback is read at the time of the tap, so a changed model takes effect without
          // subscribing again. It may be empty.
          if (const Action action = Model()->OnClick) action();
        }));
  }

  void OnHide() override {
    _clicks.clear();
    BaseUiElement::OnHide();
  }

  Task<> OnCreateElement() override {
    Owner()->SetAsFirstSibling();
    UpdateContent().Forget();
    return BaseUiElement::OnCreateElement();
  }

  void OnModelUpdated() override { UpdateContent().Forget(); }

  void OnValidate() override {
    BaseUiElement::OnValidate();
    if (std::ranges::any_of(_slots, [](const Slot& slot) { return !slot.Background || !slot.Icon; }))
      Log::Error("FactoryReadyBubble: Found null place holder component!");
  }

  Task<> UpdateContent() {
    // A newer refresh cancels the one still loading, so that late icons do not replace newer ones.
    _update.CancelAndRenew();
    const std::vector<Ref<Sprite>> icons = co_await LoadIcons().WithToken(_update.Token());
    // The element may have gone while the icons loaded, and its slots must not be touched then.
    if (!IsAlive()) co_return;

    bool changed = false;
    for (size_t index = 0; index < _slots.size(); ++index) {
      const Slot& slot = _slots[index];
      // With three slots and two icons, slots 0 and 1 are on and slot 2 is off. Only a real switch
      // counts as a change, so new sprites alone do not make the other elements move.
      if (slot.Background && slot.Background->IsActiveSelf() != (index < icons.size())) {
        slot.Background->SetActive(index < icons.size());
        changed = true;
      }
      if (slot.Icon && index < icons.size()) slot.Icon->SetSprite(icons[index]);
    }
    // The loaves come after the ring has shown: the bubbles beside it make way for them as they would for its showing.
    if (const auto ui = changed ? Session::Service::TryGet<IUiService>() : nullptr)
      ui->ElementsModule()->UpdateElementsAfterChange();
    // With three slots and five icons, indexes 3 and 4 have no place and each logs an error.
    for (size_t extra = _slots.size(); extra < icons.size(); ++extra)
      Log::Error("FactoryReadyBubble: Not found slot index!");
  }

  Task<std::vector<Ref<Sprite>>> LoadIcons() const {
    // The ids are copied before the first wait, as the contracts may change while configs load.
    std::vector<std::string> ready;
    for (const auto& contract : Model()->ItemModel->Contracts())
      if (contract->IsCompleted()) ready.push_back(contract->Id);

    std::vector<Ref<Sprite>> icons;
    for (const std::string& id : ready) {
      // A contract without a config is logged and skipped, and the next icon takes its place in
      // the row.
      if (const auto config = co_await TryLoadContractConfigCommand<ContractConfig>(id).Execute())
        icons.push_back(IconOf(*config));
      else
        Log::Error("No contract config '" + id + "' found!");
    }
    co_return icons;
  }

  static Ref<Sprite> IconOf(const ContractConfig& config) {
    // A product sold in the shop has its own icon, which goes before that of the main reward.
    if (const auto product = config.TryGetTrait<IShopProductTrait>()) return product->Icon();
    return config.GetMainReward()->GetItemConsumableConfig()->Icon();
  }

  std::vector<Slot> _slots;
  CancellationSource _update;
  std::vector<Subscription> _clicks;

  STORED(FactoryReadyBubble, BaseUiElement, _slots);
};

REGISTER_STORED(FactoryReadyBubble);

}  // namespace Tidewell
