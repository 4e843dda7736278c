#pragma once

#include "base/async/task.h"
#include "base/time/time_span.h"
#include "engine/scene/component.h"

namespace Tidewell {

class IBoosterModule;
class IUiElementPresenter;
class Image;
class RectTransform;
class Sprite;
class TextTarget;
class Timer;

// Stands beside a number that boosters change, and shows while any of them runs. It does not notice their start or
// end: its owner calls UpdateState.
class TemporaryBoosterBadge final : public Component {
public:
  // An empty kind hides it.
  Task<> Set(const std::string& kind);
  Task<> SetMultiple(std::vector<std::string> kinds);
  void UpdateState();
  void Clear();
  void ClearTimer();

  bool HasEffect() const { return !Running().empty(); }

private:
  using Modules = std::vector<Ref<IBoosterModule>>;

  void OnDestroy() override { Clear(); }

  Modules Running() const;
  void InitializeBadge(const Modules& running);
  void InitializeTooltip(const Modules& running);
  void DisposeTooltip();
  void UpdateBadge() const;

  Ref<TextTarget> _expirationText;
  Ref<SceneObject> _expirationView;
  Ref<Image> _icon;
  Ref<RectTransform> _offsetTransform;  // What the tooltip points at, if not the icon.
  TimeSpan _updateInterval = 1s;
  Ref<Sprite> _multipleSprite;

  Subscription _tooltip;
  Ref<IBoosterModule> _current;
  Modules _modules;
  Ref<Timer> _timer;

  STORED(TemporaryBoosterBadge, Component, _expirationText, _expirationView, _icon, _offsetTransform, _updateInterval,
         _multipleSprite);
};

}  // namespace Tidewell
