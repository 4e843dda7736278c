/*
 * Fills the key count and lockpick price when shown, and wires both buttons and their tooltips.
 * The lockpick's availability is read once for its look and again at each tap, where it decides
 * between starting the unlock and explaining the refusal. Absent model functions are tolerated
 * throughout.
 */
#include "game/ui/bubbles/tools/unlock_bubble.h"

#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene_object.h"
#include "game/core/global/localization_constants.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/tools/tool_holder.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/info_tooltip.h"
#include "game/ui/tooltips/tooltip_gestures.h"
#include "game/ui/widgets/images/grayscale_effect.h"

namespace Tidewell {

REGISTER_STORED(UnlockBubble);

void UnlockBubble::OnShow() {
  // An absent count gives an empty text rather than 0: with 3 keys held and no cost function the
  // line reads "3/".
  const auto textOf = [](const std::function<int()>& count) {
    return count ? LocalizationUtility::ToGroupedString(count()) : "";
  };
  _keyCountText->SetText(Format("{0}/{1}", textOf(Model()->GetAvailableKeyCount), textOf(Model()->GetCostKeyCount)));

  if (Model()->OnKeyButtonClick)
    EngineEvents() += _keyButton->OnClick.Subscribe(this, [this] { Model()->OnKeyButtonClick(); });
  // Subscribed without a check, unlike the keys: a tap on an unavailable lockpick must still reach
  // OnLockpick to give its reason.
  EngineEvents() += _lockpickButton->OnClick.Subscribe(this, &UnlockBubble::OnLockpick);

  // Sets only the look and the tool holder; the tap does not rely on this value.
  const bool isAvailable = IsLockpickAvailable();
  _lockpickToolholder->SetEnabled(isAvailable);
  isAvailable ? _lockpickGrayscaleEffect->Hide() : _lockpickGrayscaleEffect->Show();
  ShowLockpickPrice();
  CreateTooltips();
}

void UnlockBubble::ShowLockpickPrice() const {
  // The tag is optional, but where it exists the price text and icon must exist too.
  if (!_lockpickPriceTag) return;
  const ConsumableInfo price = Model()->GetLockpickPrice ? Model()->GetLockpickPrice() : ConsumableInfo{};
  // The config is tested as well as the count because the icon is read through it. A count of 0
  // hides the tag.
  const bool paid = price.Count > 0 && price.ItemConsumableConfig;
  _lockpickPriceTag->SetActive(paid);
  if (!paid) return;
  _lockpickPrice->SetText(LocalizationUtility::ToGroupedString(price.Count));
  _lockpickPriceIcon->SetSprite(price.ItemConsumableConfig->Icon());
}

void UnlockBubble::CreateTooltips() {
  namespace Texts = Global::Localization;
  EngineEvents() += ShowWhileHeld<InfoTooltipModel>(*_keyButton, [](InfoTooltipModel& tooltip) {
    tooltip.DescriptionKey = [] { return std::string(Texts::Keys::CHEST_OPEN_NOW); };
  });

  // Read once, as the bubble is shown, and baked into a finished text: the tooltip does not count
  // down. An absent function reads as zero time.
  const TimeSpan duration = Model()->GetContractDuration ? Model()->GetContractDuration() : TimeSpan();
  EngineEvents() += ShowWhileHeld<InfoTooltipModel>(*_lockpickButton, [&](InfoTooltipModel& tooltip) {
    tooltip.DescriptionString =
        LocalizationUtility::LocalizeWithTag(Texts::Keys::CHEST_START_UNLOCKING, Texts::Tags::DURATION,
                                             LocalizationUtility::Durations().ToTimeStringLocalized(duration));
  });
}

bool UnlockBubble::IsLockpickAvailable() const {
  // With no function to ask, the lockpick counts as unavailable.
  return Model()->GetLockpickButtonAvailability && Model()->GetLockpickButtonAvailability();
}

void UnlockBubble::OnLockpick() {
  // A refused tap never falls through to the click action, even when there is no cancel callback
  // to tell.
  if (!IsLockpickAvailable()) {
    if (Model()->OnLockpickButtonCancel) Model()->OnLockpickButtonCancel(_lockpickInProgressLocalizationKey);
  } else if (Model()->OnLockpickButtonClick) {
    Model()->OnLockpickButtonClick();
  }
}

}  // namespace Tidewell
