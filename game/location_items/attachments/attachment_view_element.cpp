#include "game/location_items/attachments/attachment_view_element.h"

#include "base/text/format.h"
#include "engine/canvas/graphics/image.h"
#include "game/economy/consumables/configs/item_config.h"
#include "game/location_items/attachments/attachment.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

REGISTER_STORED(AttachmentViewElement);

void AttachmentViewElement::OnEffectPlayed() { _count->SetEnabled(false); }

Task<> AttachmentViewElement::OnCreateElement() {
  OnModelUpdated();
  return BaseUiElement::OnCreateElement();
}

void AttachmentViewElement::OnModelUpdated() {
  if (Model()->IsEmpty) {
    _count->SetText("");
    return _icon->SetColor(Color::Clear());
  }
  _count->SetText(Format("x{0}", Model()->ItemAttachment->Count()));
  _icon->SetColor(Color::White());
  _icon->SetOverrideSprite(Model()->ItemAttachment->ItemConfig()->Icon());
}

}  // namespace Tidewell
