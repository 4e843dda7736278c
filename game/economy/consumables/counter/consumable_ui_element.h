#pragma once

#include "game/ui/counters/held_back_count.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class Button;
class IConfig;
class ItemConsumableConfig;
class TextTarget;

// Shows how much the player has of one consumable, less what is still flying towards it.
class ConsumableUiElement : public SimpleUiElement {
public:
  void UpdateCount();
  void SetEnabled(bool isEnabled);

protected:
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;

private:
  bool Counts(const Ref<IConfig>& config) const;
  void OnClick();
  Task<> OpenBank();

  Ref<Button> _button;
  Ref<ItemConsumableConfig> _consumableConfig;
  Ref<TextTarget> _countText;
  Ref<SceneObject> _noveltyMarker;

  Subscriptions _subscriptions;
  std::vector<int> _fallingCosts;  // These show what was paid, so nothing is held back for them.
  HeldBackCount _flying;

  STORED(ConsumableUiElement, SimpleUiElement, _button, _consumableConfig, _countText, _noveltyMarker);
};

}  // namespace Tidewell
