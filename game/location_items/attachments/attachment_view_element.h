#pragma once

#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/rewards/predefined_effect_element.h"

namespace Tidewell {

class IItemAttachment;
class Image;
class TextTarget;

struct AttachmentViewElementModel final : BaseUiElementModel {
  Ref<IItemAttachment> ItemAttachment;
  Weak<IUiElement> Parent;  // The popup that owns the cell.
  bool IsEmpty = false;
};

// A cell of a list of rewards: an icon and its count. A template that takes touches names its reward from a press to
// its release; one that is `_namedWhileHeld`, a prize in a popup where a tap goes on, names it only while a finger
// holds it and passes a tap on to that popup.
class AttachmentViewElement final : public BaseUiElement<AttachmentViewElementModel>, public IPredefinedEffectElement {
public:
  Ref<IUiElement> Parent() const override { return Model()->Parent.Lock(); }
  void OnEffectPlayed() override;

private:
  Task<> UpdateDescription();
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;
  void OnModelUpdated() override;

  Ref<Image> _icon;
  Ref<TextTarget> _count;
  bool _namedWhileHeld = false;
  Subscriptions _naming;

  STORED(AttachmentViewElement, BaseUiElement, _icon, _count, _namedWhileHeld);
};

}  // namespace Tidewell
