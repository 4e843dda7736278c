#pragma once

#include "base/time/time_span.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/tooltips/tooltip_model.h"
#include "game/ui/tooltips/tooltip_utility.h"

namespace Tidewell {

class TextTarget;
class Timer;

struct InfoTooltipModel final : BaseUiElementModel, IUIInteractionTypeHolder {
  Ref<RectTransform> TargetRectTransform;
  std::function<std::string()> DescriptionKey;
  std::string DescriptionString;  // A ready text, which wins over the key.
  // A ready text asked for again at each tick of an updatable tooltip; it wins over both.
  std::function<std::string()> DescriptionText;
  bool ShowArrows = false;
  // The sides of the target tried in turn.
  BoundSnapType Side = BoundSnapType::Auto;

  // Asks for the key again and again, as often as a countdown of `EndTime` needs it.
  bool IsUpdatable = false;
  TimeSpan EndTime{};
};

// A few words beside a part of the interface. It is placed when it opens and when the screen changes size, and does
// not follow its target otherwise.
class InfoTooltip final : public BaseUiElement<InfoTooltipModel> {
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;
  void ShowKey();
  void Place();

  float _offset = 0;
  Ref<TextTarget> _descriptionText;
  Ref<SceneObject> _arrowUp;
  Ref<SceneObject> _arrowDown;
  Ref<Timer> _timer;

  STORED(InfoTooltip, BaseUiElement, _offset, _descriptionText, _arrowUp, _arrowDown);
};

}  // namespace Tidewell
