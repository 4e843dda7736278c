#pragma once

#include <string>
#include <vector>

#include "base/events/event.h"
#include "game/ui/targets/base_ui_target.h"
#include "game/ui/targets/graphic_material.h"

namespace Tidewell {

class Button;
class Image;
class TextTarget;

// A button that code switches on and off together with its look.
class ButtonTarget : public BaseUiTarget {
public:
  Event<>& OnClick() const;
  bool IsInteractable() const;
  // With `visibleOnly` only the look changes, so a button can look locked and still answer.
  void SetInteractable(bool enable, bool visibleOnly = false);
  void SetActive(bool active);
  void SetLocalizationKey(std::string key);

  void Initialize() override;

private:
  void OnValidate() override;
  void RefreshLook();

  Ref<Button> _button;
  Ref<TextTarget> _buttonText;
  std::vector<Ref<Image>> _buttonImages;
  GraphicMaterial _normalMaterial;
  GraphicMaterial _disabledMaterial{.Tint = {}, .IsGrey = true};
  bool _interactable = true;

  STORED(ButtonTarget, BaseUiTarget, _button, _buttonText, _buttonImages, _normalMaterial, _disabledMaterial);
};

}  // namespace Tidewell
