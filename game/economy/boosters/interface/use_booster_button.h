#pragma once

#include "base/events/event.h"
#include "engine/scene/component.h"

namespace Tidewell {

class Button;
class ConfirmButton;
class IConsumableBoosterConfig;
class Image;
class TextTarget;

// Spends a booster: it shows its icon and how many the player has, and is grey while it cannot be used. With a
// confirm button beside it, the first tap only asks, and the second spends; without one, the booster's name and what
// it does show while the pointer rests or a finger holds on it, so that the tap that spends it is never the first word.
class UseBoosterButton final : public Component {
public:
  const Ref<Button>& GetButton() const { return _button; }
  bool IsInteractable() const;
  void SetIsInteractable(bool isInteractable);
  void Set(const Ref<IConsumableBoosterConfig>& booster, int count);

  // What a use does, in place of the one before.
  void SetOnUse(Action use);
  // While it holds, the first tap spends at once (a quick repeat of the speed-up just made); only with a confirm.
  void SetIsAutoConfirmed(std::function<bool()> isAutoConfirmed);
  // Forgets the use, and a first tap that waits for its second.
  void ClearOnUse();
  // A first tap that waits for its second is forgotten.
  void Disarm();

private:
  void OnDestroy() override {
    ClearOnUse();
    _tooltip.Reset();
  }

  Ref<TextTarget> _countText;
  Ref<Image> _icon;
  Ref<Image> _back;
  Ref<Button> _button;
  Ref<ConfirmButton> _confirmButton;
  // The count as the rewards write an amount, "x11": beside the icon on a button that otherwise looks like a price, a
  // bare number would read as what the use costs.
  bool _hasMultiplicationSign = false;
  Subscription _use;
  Subscription _tooltip;

  STORED(UseBoosterButton, Component, _countText, _icon, _back, _button, _confirmButton, _hasMultiplicationSign);
};

}  // namespace Tidewell
