#pragma once

#include "engine/scene/component.h"

namespace Tidewell {

class Button;
class Image;
class Sprite;
class TextTarget;

// Spends a booster: it shows its icon and how many the player has, and is grey while it cannot be used.
class UseBoosterButton final : public Component {
public:
  const Ref<Button>& GetButton() const { return _button; }
  bool IsInteractable() const;
  void SetIsInteractable(bool isInteractable);
  void Set(Ref<Sprite> icon, int count);

private:
  Ref<TextTarget> _countText;
  Ref<Image> _icon;
  Ref<Image> _back;
  Ref<Button> _button;

  STORED(UseBoosterButton, Component, _countText, _icon, _back, _button);
};

}  // namespace Tidewell
