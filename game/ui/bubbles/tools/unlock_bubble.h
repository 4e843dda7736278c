#pragma once

#include "base/time/time_span.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class Button;
class GrayscaleEffect;
class Image;
class TextTarget;
class ToolHolder;

// Any of its functions may be absent.
struct UnlockBubbleModel final : BaseUiElementModel {
  std::function<int()> GetAvailableKeyCount;
  std::function<int()> GetCostKeyCount;
  std::function<bool()> GetLockpickButtonAvailability;
  std::function<TimeSpan()> GetContractDuration;
  std::function<ConsumableInfo()> GetLockpickPrice;  // Shown under the lockpick before a tap pays it.
  Action OnKeyButtonClick;
  Action OnLockpickButtonClick;
  std::function<void(std::string)> OnLockpickButtonCancel;  // With the key of a text that says why not.
};

// The two ways into a locked chest: keys at once, or a lockpick and patience.
class UnlockBubble final : public BaseUiElement<UnlockBubbleModel> {
  void OnShow() override;
  void CreateTooltips();
  bool IsLockpickAvailable() const;
  void OnLockpick();
  void ShowLockpickPrice() const;

  Ref<TextTarget> _keyCountText;
  Ref<Button> _keyButton;
  Ref<Button> _lockpickButton;
  Ref<GrayscaleEffect> _lockpickGrayscaleEffect;
  Ref<ToolHolder> _lockpickToolholder;
  TextKey _lockpickInProgressLocalizationKey;
  Ref<SceneObject> _lockpickPriceTag;
  Ref<Image> _lockpickPriceIcon;
  Ref<TextTarget> _lockpickPrice;

  STORED(UnlockBubble, BaseUiElement, _keyCountText, _keyButton, _lockpickButton, _lockpickGrayscaleEffect,
         _lockpickToolholder, _lockpickInProgressLocalizationKey, _lockpickPriceTag, _lockpickPriceIcon,
         _lockpickPrice);
};

}  // namespace Tidewell
