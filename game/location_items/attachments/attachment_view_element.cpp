#include "game/location_items/attachments/attachment_view_element.h"

#include "base/text/format.h"
#include "engine/canvas/graphics/image.h"
#include "game/economy/consumables/configs/item_config.h"
#include "game/location_items/attachments/attachment.h"
#include "game/services/content/commands/item_description_commands.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

REGISTER_STORED(AttachmentViewElement);

Task<> AttachmentViewElement::UpdateIcon() {
  const auto config = Model()->ItemAttachment->ItemConfig();
  Ref<Sprite> icon = config->Icon();
  if (!icon) icon = (co_await TryLoadConsumableDescriptionCommand(config->Uid()).Execute()).Icon;
  _icon->SetOverrideSprite(icon);
}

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
  UpdateIcon().Forget();
}

}  // namespace Tidewell
