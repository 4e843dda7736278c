#pragma once

#include "engine/scene/component.h"

namespace Tidewell {

// Fades its object and all below it, or takes them out of the pointer's reach.
class CanvasGroup final : public Component {
public:
  float Alpha() const { return _alpha; }
  void SetAlpha(float alpha) { _alpha = alpha; }
  // Faded out entirely: what lies below shows nothing and takes no room.
  bool Hides() const { return IsEnabled() && _alpha <= 0; }

  // When off, the controls below are still hit but do nothing.
  bool IsInteractable() const { return _interactable; }
  void SetInteractable(bool isInteractable) { _interactable = isInteractable; }

  // When off, the pointer passes through.
  bool BlocksRaycasts() const { return _blocksRaycasts; }
  void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }

private:
  float _alpha = 1;
  bool _interactable = true;
  bool _blocksRaycasts = true;

  STORED(CanvasGroup, Component, _alpha, _interactable, _blocksRaycasts);
};

// Cuts what lies below its object to the object's rectangle, for the eye and for the pointer.
class RectMask final : public Component {
  STORED(RectMask, Component);
};

}  // namespace Tidewell
