#pragma once

#include <utility>
#include <vector>

#include "base/events/subscription.h"
#include "base/math/color.h"
#include "game/ui/counters/held_back_count.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class Button;
class ItemConsumableConfig;
class IUnderwaterLocationModule;
class Pivot;
class TextTarget;
class Tween;
class UiProgressBar;

// The oxygen counter of the underwater screen: the count against the maximum, red when low, green when full; what is
// still flying here is held back, and its arrival bounces the icon. Its buttons open the oxygen bank, and while the
// bank is open the time to the next unit shows.
class OxygenScreenUiElement final : public SimpleUiElement {
public:
  // (count, maximum) of the running underwater event; (0, 0) without one.
  std::pair<int, int> GetCapacity() const;
  // The count as shown, and its colour.
  int ShownCount() const { return _shownCount; }
  Color CountColor() const;

  static inline const Color LowColor{1, 0.42f, 0.35f, 1};
  static inline const Color FullColor{0.7f, 1, 0.5f, 1};

private:
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;

  void UpdateUi();
  void PlayAnimation();
  void TryShowRegenerationInfo();
  void HideRegenerationInfo();
  void UpdateRegenerationTimer(TimeSpan left);
  Task<> OpenBank();
  bool IsOxygen(const Ref<IConsumableConfig>& config) const;

  std::vector<Ref<Button>> _buttons;
  Ref<UiProgressBar> _progressBar;
  Ref<TextTarget> _textCount;
  Ref<SceneObject> _icon;
  int _minValue = 10;
  float _animationScale = 1.2f;
  float _animationDuration = 0.8f;
  Ref<TextTarget> _regenerationTimer;
  Ref<SceneObject> _regenerationPanel;

  HeldBackCount _flying;
  int _shownCount = 0;
  Ref<Tween> _tween;
  Subscription _tick;
  Ref<ItemConsumableConfig> _itemConsumableConfig;
  Ref<IUnderwaterLocationModule> _underwaterModule;

  STORED(OxygenScreenUiElement, SimpleUiElement, _buttons, _progressBar, _textCount, _icon, _minValue, _animationScale,
         _animationDuration, _regenerationTimer, _regenerationPanel);
};

}  // namespace Tidewell
