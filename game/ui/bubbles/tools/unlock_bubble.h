#pragma once

#include "base/time/time_span.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class Button;
class GrayscaleEffect;
class TextTarget;
class ToolHolder;

// Any of its functions may be absent.
struct UnlockBubbleModel final : BaseUiElementModel {
  std::function<int()> GetAvailableKeyCount;
  std::function<int()> GetCostKeyCount;
  std::function<bool()> GetLockpickButtonAvailability;
  std::function<TimeSpan()> GetContractDuration;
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

  Ref<TextTarget> _keyCountText;
  Ref<Button> _keyButton;
  Ref<Button> _lockpickButton;
  Ref<GrayscaleEffect> _lockpickGrayscaleEffect;
  Ref<ToolHolder> _lockpickToolholder;
  TextKey _lockpickInProgressLocalizationKey;

  STORED(UnlockBubble, BaseUiElement, _keyCountText, _keyButton, _lockpickButton, _lockpickGrayscaleEffect,
         _lockpickToolholder, _lockpickInProgressLocalizationKey);
};

}  // namespace Tidewell
