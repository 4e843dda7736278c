#include "game/location_items/attachments/attachment_view_element.h"

#include "base/text/format.h"
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/pointer/pointer_event.h"
#include "engine/scene/scene_object.h"
#include "game/economy/consumables/configs/item_config.h"
#include "game/location/input/pointer/pointer_components.h"
#include "game/location_items/attachments/attachment.h"
#include "game/services/content/commands/item_description_commands.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/rewards/reward_tooltip_models.h"
#include "game/ui/tooltips/tooltip_gestures.h"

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
  if (_namedWhileHeld) NameWhileHeld().Forget();
}

Task<> AttachmentViewElement::NameWhileHeld() {
  const Ref<AttachmentViewElement> self(this);
  _naming.Clear();
  const Ref<IItemAttachment> shownAttachment = Model()->ItemAttachment;
  const ConsumableDescription shown =
      co_await TryLoadConsumableDescriptionCommand(shownAttachment->ItemConfig()->Uid()).Execute();
  if (!Alive(Owner()) || Model()->ItemAttachment != shownAttachment || shown.NameKey.empty()) co_return;
  const auto clickable = Owner()->GetComponent<PointerClickable>();
  if (!clickable) co_return;
  _naming += ShowWhileHeld<ConsumableTooltipModel>(*clickable, [&](ConsumableTooltipModel& tooltip) {
    tooltip.Title = shown.NameKey;
    tooltip.Description = shown.DescriptionKey;
  });
  // The prize takes the touch from its popup; a tap that named nothing is the popup's.
  _naming += clickable->PointerClickEvent.Subscribe(this, [this](const PointerEvent& event) {
    if (const auto popup = As<IPointerPressHandler>(Parent())) popup->OnPointerClick(event);
  });
}

}  // namespace Tidewell
