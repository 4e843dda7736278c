#include <algorithm>

#include "game/core/messages/other_messages.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

// Shows how many the player has of a consumable that is placed on the map, or "+" for none.
class PlaceLocationItemUiElement final : public SimpleUiElement {
  Task<> OnCreateElement() override {
    UpdateUi();
    EngineEvents() +=
        Message::Other::UpdateConsumables::Subscribe(this, &PlaceLocationItemUiElement::OnConsumablesChanged);
    return SimpleUiElement::OnCreateElement();
  }

  void OnConsumablesChanged(const Message::Other::UpdateConsumables& update) const {
    const auto isOwn = [this](const auto& change) { return change.Config->Uid() == _itemConsumableConfig->Uid(); };
    if (std::ranges::any_of(update.Consumables, isOwn)) UpdateUi();
  }

  void UpdateUi() const {
    const int count = ConsumableUtility::GetConsumableCount(_itemConsumableConfig->Uid());
    _counter->SetText(count < 1 ? "+" : std::to_string(count));
  }

  Ref<TextTarget> _counter;
  Ref<ItemConsumableConfig> _itemConsumableConfig;

  STORED(PlaceLocationItemUiElement, SimpleUiElement, _counter, _itemConsumableConfig);
};

REGISTER_STORED(PlaceLocationItemUiElement);

}  // namespace Tidewell
