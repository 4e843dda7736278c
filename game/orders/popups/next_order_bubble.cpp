/*
 * Fills the bubble anew at each show: the two text lines first, then one icon for each good that
 * the model's orders require. The icons are cloned from a template and not waited for; each sets
 * its sprite at once and looks up its contract on its own, so a tooltip may come later than its
 * icon.
 */
#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene_object.h"
#include "game/core/log/log.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/orders/model/i_order.h"
#include "game/orders/popups/next_order_bubble_model.h"
#include "game/services/content/commands/config_commands.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/rewards/reward_tooltip_models.h"
#include "game/ui/tooltips/tooltip_gestures.h"

namespace Tidewell {

// One good of a coming order. Held, it tells where the good is earned.
class NextOrderBubbleItem final : public Component {
public:
  Task<> Setup(Ref<ItemConsumableConfig> config) {
    _image->SetSprite(config->Icon());
    const auto contract = co_await TryLoadContractConfigCommand<ContractConfig>(config->Uid()).Execute();
    // The lookup may outlast the icon, since FillItems destroys the old icons at the next show; a
    // dead one must not be touched.
    if (!IsAlive()) co_return;
    if (!contract) {
      Log::Info("NextOrderBubbleItem: no contract for " + config->Uid());
      co_return;
    }
    _tooltipPresenter = ShowWhileHeld<ContractPierTooltipModel>(*this, [&](ContractPierTooltipModel& tooltip) {
      tooltip.TitleKey = config->GetNameDescriptionKey();
      tooltip.DescriptionKey = config->GetEarnDescriptionKey();
      tooltip.Duration = contract->Duration();
    });
  }

private:
  void OnDisable() override { _tooltipPresenter.Reset(); }

  Ref<Image> _image;
  Subscription _tooltipPresenter;

  STORED(NextOrderBubbleItem, Component, _image);
};

// Over a giver: what the next customers will ask for, in one or two lines and the icons of their goods.
class NextOrderBubble final : public BaseUiElement<NextOrderBubbleModel> {
  void OnShow() override {
    FillText(_text1, Model()->Text1Key);
    FillText(_text2, Model()->Text2Key);
    FillItems();
  }

  static void FillText(const Ref<TextTarget>& target, const std::string& key) {
    // The whole object goes off with its line, and comes back on when a later show brings a key.
    target->Owner()->SetActive(!key.empty());
    if (!key.empty()) target->SetLocalizationKey(key);
  }

  void FillItems() const {
    // Walks a copy, so that destroying children cannot disturb the loop. Whatever sits in the
    // container goes, so the template must be kept outside it.
    for (const auto& child : std::vector(_container->Children())) child->Destroy();
    const auto orders = Model()->GetOrders ? Model()->GetOrders() : std::vector<Ref<IOrder>>{};
    _container->SetActive(!orders.empty());
    // Goods are not merged: two orders that need 2 and 3 goods give 5 icons, even if a good
    // repeats.
    for (const auto& order : orders)
      for (const ConsumableInfo& item : order->RequiredItems()) {
        const auto icon = Instantiate(_itemTemplate, _container);
        icon->Owner()->SetActive(true);
        icon->Setup(item.ItemConsumableConfig).Forget();
      }
  }

  Ref<NextOrderBubbleItem> _itemTemplate;
  Ref<SceneObject> _container;
  Ref<TextTarget> _text1;
  Ref<TextTarget> _text2;

  STORED(NextOrderBubble, BaseUiElement, _itemTemplate, _container, _text1, _text2);
};

REGISTER_STORED(NextOrderBubbleItem);
REGISTER_STORED(NextOrderBubble);

}  // namespace Tidewell
