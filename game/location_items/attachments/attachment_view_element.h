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

// A cell of a list of rewards: an icon and its count. A template that takes touches is named from a press to its
// release; in a popup that a tap carries on, from a hold, the tap going on to the popup.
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
  Subscriptions _naming;

  STORED(AttachmentViewElement, BaseUiElement, _icon, _count);
};

}  // namespace Tidewell
