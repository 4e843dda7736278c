/*
 * Tells of a locked item in two ways, a tooltip beside the slot or a text flying above it. Both
 * take the same localization key and the tag from TagOf, so they name the same level.
 */
#include "game/economy/levels/level_lock.h"

#include "engine/scene/scene_object.h"
#include "game/core/global/localization_constants.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/ui/tooltips/rewards/reward_tooltip_models.h"
#include "game/ui/tooltips/tooltip_gestures.h"
#include "game/ui/widgets/texts/flying_text_commands.h"

namespace Tidewell::LevelLock {
namespace {

LocalizationTag TagOf(const ItemConsumableConfig& locked) {
  return {Global::Localization::Tags::LEVEL, std::to_string(locked.Level())};
}

}  // namespace

Ref<BaseUiElementModel> CreateTooltip(const Component& slot, const ItemConsumableConfig& locked) {
  return TooltipBeside<LevelTooltipModel>(slot, [&](LevelTooltipModel& tooltip) {
    tooltip.TitleKey = locked.GetNameDescriptionKey();
    tooltip.DescriptionKey = Global::Localization::Keys::LEVEL_NUM;
    tooltip.DescriptionTag = TagOf(locked);
  });
}

void ShowFlyingText(const Component& slot, const ItemConsumableConfig& locked) {
  const Vector3 above = slot.Owner()->Position() + Vector3{0, 1, 0};
  // The text starts one unit above the slot's owner, and the caller does not wait for it to end.
  ShowUiFlyingTextCommand(Global::Localization::Keys::LEVEL_NUM, above, TagOf(locked)).Execute().Forget();
}

}  // namespace Tidewell::LevelLock
