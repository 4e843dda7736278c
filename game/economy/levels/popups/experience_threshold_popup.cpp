/*
 * Shows a reward earned part-way through a level, together with a bar of that level and a marker
 * for each of its thresholds. The popup fills in the bar and the reward, has ThresholdMarkers make
 * one model per threshold, and places a marker for each along the bar. The reward itself is handed
 * over as the popup hides, through the callback in its model.
 */
#include "game/economy/levels/popups/experience_threshold_popup.h"

#include <algorithm>

#include "base/text/format.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/core/global/localization_constants.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location_items/attachments/attachment.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/rewards/reward_tooltip_models.h"
#include "game/ui/tooltips/tooltip_gestures.h"
#include "game/ui/widgets/progress/ui_progress_bar.h"

namespace Tidewell {

namespace Masks = Global::Localization::Masks;

constexpr char EarnedAtKey[] = "level.threshold.earned";

// A marker on the bar: a check, or the experience that is still missing.
class ExperienceThresholdItem final : public BaseUiElement<ExperienceThresholdItemModel> {
  void OnShow() override {
    // Exactly 0 means reached, so a reached threshold must come as 0: a negative number would be
    // shown as experience still missing.
    const int remaining = Model()->RemainingExperience;
    _receivedCheckHolder->SetActive(remaining == 0);
    _remainingExperienceText->Owner()->SetActive(remaining != 0);
    _remainingExperienceText->SetText(LocalizationUtility::ToGroupedString(remaining));
    _captionHolder->SetActive(Model()->IsNextToReach);
  }

  Ref<TextTarget> _remainingExperienceText;
  Ref<SceneObject> _receivedCheckHolder;
  Ref<SceneObject> _captionHolder;

  STORED(ExperienceThresholdItem, BaseUiElement, _remainingExperienceText, _receivedCheckHolder, _captionHolder);
};

class ExperienceThresholdPopup final : public BaseUiElement<ExperienceThresholdPopupModel> {
  void OnShow() override {
    UpdateExperienceBar();
    UpdateThresholdReward();
    const auto& thresholds = Model()->CurrentLevelExperienceThresholds;
    // Made from the whole list at once, since which marker is next depends on those before it. The
    // result has the same length and order, so one index serves both.
    const auto markers = ThresholdMarkers(thresholds);
    for (size_t index = 0; index < thresholds.size(); ++index) AddMarker(thresholds[index], markers[index]);
  }

  void OnHide() override {
    _tooltip.Reset();
    // Hiding is what pays, with no button of its own for it. The callback may be empty, and then
    // nothing is handed over.
    if (Model()->PickUpReward) Model()->PickUpReward(_consumableEffectPoint->Position());
  }

  // Gives 50 of 200 as 0.25; the casts keep integer division from making that 0. A level that
  // requires nothing counts as full, which also avoids dividing by 0.
  float ShareOfLevel(int experience) const {
    const int required = Model()->LevelUpRequiredExperience;
    return required > 0 ? static_cast<float>(experience) / static_cast<float>(required) : 1;
  }

  void UpdateExperienceBar() const {
    // Experience beyond the requirement is cut off: 230 of 200 is shown as 200 of 200, with a full
    // bar.
    const int shown = std::min(Model()->CurrentExperience, Model()->LevelUpRequiredExperience);
    _levelText->SetText(std::to_string(Model()->CurrentLevel));
    _experienceProgress->SetText(LocalizationUtility::ToGroupedFraction(shown, Model()->LevelUpRequiredExperience));
    // The bar gets its model first, since the value on the next line is set through that model.
    _levelProgressBar->SetModel(New<UiProgressBarModel>());
    _levelProgressBar->Model()->SetNormalizedValue(ShareOfLevel(shown));
    // This text is optional in the template; without it the rest of the popup works the same.
    if (_earnedAtText) {
      _earnedAtText->AddContextTag({"num", LocalizationUtility::ToGroupedString(Model()->EarnedAtExperience)});
      _earnedAtText->SetLocalizationKey(EarnedAtKey);
    }
  }

  void UpdateThresholdReward() {
    const auto& reward = Model()->RewardItemConsumableAttachment;
    // Without a reward the count, the icon and the tooltip are left untouched.
    if (!reward) return;
    _consumableCountText->SetText(LocalizationUtility::ToGroupedString(reward->Count()));
    const auto& config = reward->GetItemConsumableConfig();
    // A consumable without an icon leaves the image's sprite and colour as they are.
    if (const auto icon = config->Icon()) {
      _consumableImage->SetOverrideSprite(icon);
      _consumableImage->SetColor(Color::White());
    }
    // A tap names the gift, as it does the rewards of a level.
    _tooltip =
        ShowOnTap<ConsumableTooltipModel>(*_consumableEffectPoint->GetRect(), [&](ConsumableTooltipModel& tooltip) {
          tooltip.Title = Masks::GetKey(Masks::CONSUMABLE_NAME, config->Uid());
          tooltip.Description = Masks::GetKey(Masks::CONSUMABLE_EARN_DESCRIPTION, config->Uid());
        });
  }

  // The bar, its count and the markers all read the experience of when the popup came up.
  void AddMarker(const ExperienceThreshold& threshold, const Ref<ExperienceThresholdItemModel>& model) {
    const auto marker = Instantiate(_experienceThresholdPrefab, _thresholdRewardRoot);
    marker->SetModel(model);
    RegisterElement(marker, _thresholdRewardRoot);

    // The anchor is a share of the parent and not a distance, so the marker keeps its place at any
    // width of the bar: 150 of 200 lies at 0.75, halfway up.
    const Vector2 place{ShareOfLevel(threshold.RequiredExperience()), 0.5f};
    // Both anchors share one point and the offset from it is zero, so the marker sits exactly
    // there.
    marker->GetRect()->SetAnchors(place, place);
    marker->GetRect()->SetAnchoredPosition({});
  }

  Ref<ExperienceThresholdItem> _experienceThresholdPrefab;
  Ref<SceneObject> _thresholdRewardRoot;
  Ref<UiProgressBar> _levelProgressBar;
  Ref<TextTarget> _levelText;
  Ref<TextTarget> _experienceProgress;
  Ref<SceneObject> _consumableEffectPoint;
  Ref<Image> _consumableImage;
  Ref<TextTarget> _consumableCountText;
  Ref<TextTarget> _earnedAtText;
  // Runtime state, and so absent from the stored fields below; OnHide resets it.
  Subscription _tooltip;

  STORED(ExperienceThresholdPopup, BaseUiElement, _experienceThresholdPrefab, _thresholdRewardRoot, _levelProgressBar,
         _levelText, _experienceProgress, _consumableEffectPoint, _consumableImage, _consumableCountText,
         _earnedAtText);
};

// With 0, 40 and 90 still to go, the first marker is a check, the second is the next to reach and
// the third shows just its number. No thresholds give no markers.
std::vector<Ref<ExperienceThresholdItemModel>> ThresholdMarkers(const std::vector<ExperienceThreshold>& thresholds) {
  std::vector<Ref<ExperienceThresholdItemModel>> markers;
  bool nextFound = false;
  for (const ExperienceThreshold& threshold : thresholds) {
    const auto marker = markers.emplace_back(New<ExperienceThresholdItemModel>());
    marker->RemainingExperience = threshold.RemainingExperience();
    // The first unreached one in list order takes the flag, so the thresholds must come in rising
    // order for it to be the nearest.
    marker->IsNextToReach = !nextFound && marker->RemainingExperience > 0;
    nextFound = nextFound || marker->IsNextToReach;
  }
  return markers;
}

REGISTER_STORED(ExperienceThresholdItem);
REGISTER_STORED(ExperienceThresholdPopup);

}  // namespace Tidewell
