#pragma once

#include <functional>
#include <utility>

#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/pointers/pointer_overlap.h"

namespace Tidewell {

class Button;
class Pivot;
class TextTarget;
class UiProgressBar;

// The oxygen of the dive over the town's submarine: what the player holds against the maximum.
class OxygenBubbleModel : public BaseUiElementModel {
public:
  std::function<std::pair<int, int>()> GetCapacity;
  Action ClickAction;
  // Set by the bubble while it shows, so that its owner can have it redrawn.
  Action OnUpdate;
};

class OxygenBubble final : public BaseUiElement<OxygenBubbleModel>, public IPointerOverlap {
public:
  Ref<IPivot> PointerPivot() const override;
  void Refresh();

private:
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;

  Ref<TextTarget> _consumableCount;
  Ref<UiProgressBar> _progressBar;
  Ref<Button> _bubbleButton;
  Ref<Pivot> _pointerPivot;

  STORED(OxygenBubble, BaseUiElement, _consumableCount, _progressBar, _bubbleButton, _pointerPivot);
};

}  // namespace Tidewell
