#pragma once

#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

struct AttachmentViewElementContainerModel final : BaseUiElementModel {
  Ref<IUiElement> AttachmentView;
  Action EffectFinished;
};

// An empty slot of a list. When its model is updated, it pulls its reward's view into itself.
class AttachmentViewElementContainer final : public BaseUiElement<AttachmentViewElementContainerModel> {
  void OnModelUpdated() override;
  void OnArrived();

  float _tweenDuration = 0.4f;

  STORED(AttachmentViewElementContainer, BaseUiElement, _tweenDuration);
};

}  // namespace Tidewell
