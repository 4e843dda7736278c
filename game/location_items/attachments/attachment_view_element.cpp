/*
 * Fills a reward cell from its model and arranges how the cell names its item. A model change sets
 * the count and colour at once, then starts a description load that nobody waits for. When the
 * load ends, it may supply the icon, and it adds the naming gestures to a subscription list that
 * the next model change or the cell's destruction clears.
 */
#include "game/location_items/attachments/attachment_view_element.h"

#include "engine/canvas/graphics/image.h"
#include "engine/canvas/pointer/pointer_event.h"
#include "engine/scene/scene_object.h"
#include "game/economy/consumables/configs/item_config.h"
#include "game/location/input/pointer/pointer_components.h"
#include "game/location_items/attachments/attachment.h"
#include "game/services/content/commands/item_description_commands.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/rewards/reward_tooltip_models.h"
#include "game/ui/tooltips/tooltip_gestures.h"

namespace Tidewell {

REGISTER_STORED(AttachmentViewElement);

Task<> AttachmentViewElement::UpdateDescription() {
  // Keeps the element alive across the wait below.
  const Ref<AttachmentViewElement> self(this);
  const auto model = Model();
  const auto config = model->ItemAttachment->ItemConfig();
  // The config's own icon is shown before the load; without one, the loaded description supplies
  // it.
  if (config->Icon()) _icon->SetOverrideSprite(config->Icon());
  const ConsumableDescription shown = co_await TryLoadConsumableDescriptionCommand(config->Uid()).Execute();
  // During the wait the cell may have lost its owner or been given another model, and this result
  // would then overwrite the newer one's.
  if (!Alive(Owner()) || Model() != model) co_return;
  if (!config->Icon()) _icon->SetOverrideSprite(shown.Icon);
  if (shown.NameKey.empty()) co_return;
  const auto say = [&](ConsumableTooltipModel& tooltip) {
    tooltip.Title = shown.NameKey;
    tooltip.Description = shown.DescriptionKey;
  };
  // In a popup that a tap carries on (a box laying out its prizes), a held finger names the cell and a tap is the
  // popup's, as a tap beside it would be; elsewhere a tap names it, until the next one.
  const auto popup = As<IPointerPressHandler>(Parent());
  const auto clickable = Owner()->GetComponent<PointerClickable>();
  if (!popup || !clickable) {
    _naming += ShowOnTap<ConsumableTooltipModel>(*this, say);
    co_return;
  }
  _naming += ShowWhileHeld<ConsumableTooltipModel>(*this, say);
  // The parent is held weakly, so it is looked up again at the click.
  _naming += clickable->PointerClickEvent.Subscribe(this, [this](const PointerEvent& event) {
    if (const auto popup = As<IPointerPressHandler>(Parent())) popup->OnPointerClick(event);
  });
}

void AttachmentViewElement::OnEffectPlayed() { _count->SetEnabled(false); }

Task<> AttachmentViewElement::OnCreateElement() {
  OnModelUpdated();
  return BaseUiElement::OnCreateElement();
}

Task<> AttachmentViewElement::OnDestroyElement() {
  _naming.Clear();
  return BaseUiElement::OnDestroyElement();
}

void AttachmentViewElement::OnModelUpdated() {
  // Gestures of the former model must go first, even when the new one is empty, or the cell would
  // still name the old item.
  _naming.Clear();
  if (Model()->IsEmpty) {
    _count->SetText("");
    return _icon->SetColor(Color::Clear());
  }
  _count->SetText(LocalizationUtility::ToTimesString(Model()->ItemAttachment->Count()));
  _icon->SetColor(Color::White());
  UpdateDescription().Forget();
}

}  // namespace Tidewell
