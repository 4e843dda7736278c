#pragma once

#include <optional>
#include <vector>

#include "engine/scene/component.h"

namespace Tidewell {

class SpriteRenderer;

// A bar on the map whose width follows a score through key points, so that each key lies under its reward.
class AnchorProgressBar final : public Component {
public:
  // The keys ascend; without any, the template's serve.
  void Initialize(float currentKey, const std::optional<std::vector<float>>& keyAnchors = std::nullopt);
  void UpdateKey(float value, bool animated);
  void Complete(bool animated) { UpdateKey(LastKey(), animated); }
  void Release() { _keysToWidth.clear(); }

  float MaxWidth() const { return _inputWidthAnchors.at(_inputWidthAnchors.size() - 1); }
  float LastKey() const { return _keysToWidth.at(_keysToWidth.size() - 1).Key; }

  // Only an animated fill raises these, and it reports one key in a frame at most.
  Event<> BarCompleteEvent;
  Event<float> AnchorCompleteEvent;

private:
  struct Anchor {
    float Key;
    float Width;
    bool IsReached;
  };

  float GetKeyToWidth(float value) const;
  float Width() const;
  void SetWidth(float width) const;
  void ReportNextReachedKey();

  Ref<SpriteRenderer> _fillRenderer;
  std::vector<float> _inputWidthAnchors;
  std::vector<float> _inputKeyAnchors;
  float _speed = 1;  // Units of width in a second.
  std::vector<Anchor> _keysToWidth;

  STORED(AnchorProgressBar, Component, _fillRenderer, _inputWidthAnchors, _inputKeyAnchors, _speed);
};

}  // namespace Tidewell
