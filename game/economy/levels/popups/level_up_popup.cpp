/*
 * Shows the level just reached, with its rewards and what it unlocks, and hands the rewards over
 * once. Everything is filled in as the element is created, before the base class does its own part
 * of the creation. The button and the destruction of the popup both lead to PickUpOnce, whose flag
 * lets only the first of them pay.
 */
#include "game/economy/levels/popups/level_up_popup.h"

#include <utility>

#include "engine/animation/skeleton/animation_state.h"
#include "engine/animation/skeleton_graphic.h"
#include "engine/canvas/controls/button.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/core/collections/lists.h"
#include "game/economy/levels/popups/level_up_items.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/lists/list_target.h"

namespace Tidewell {
namespace {

constexpr float SectionSpacing = 8;  // Between the sections of the popup's column, as its layout has it.

}  // namespace

class LevelUpPopup final : public BaseUiElement<LevelUpPopupModel> {
  Task<> OnCreateElement() override {
    _levelAchievementLocalizationTarget->AddContextTag({"num", std::to_string(Model()->NewLevel)});
    _levelAchievementLocalizationTarget->SetLocalizationKey(_levelAchievementLocalizationKey);
    // This text is optional in the template, unlike the achievement text above.
    if (_levelText) _levelText->SetText(std::to_string(Model()->NewLevel));
    FillLists();
    _headerAnimation->State()->AddAnimation(0, _headerAnimationLoopKey, true);
    _lightAnimation->State()->AddAnimation(0, _lightAnimationLoopKey, true);
    EngineEvents() += _pickUpRewardButton->OnClick.Subscribe(this, &LevelUpPopup::OnPickUpRewardButtonClicked);
    return BaseUiElement::OnCreateElement();
  }

  // Meant to run once for a popup: the height is reduced from its present value, so a second run
  // without unlocks would shrink it again.
  void FillLists() const {
    const auto toCell = [](const auto& reward) { return New<LevelUpRewardItemModel>(reward); };
    _levelUpRewardItemsTarget->SetData(_levelUpRewardItemPrefab,
                                       GetConverted(Model()->RewardConsumableAttachments, toCell));
    _levelUpUnlockedItemsTarget->SetData(_levelUpUnlockedItemPrefab,
                                         UnlockedItemModels(Model()->LevelUpUnlockedItemsInfo));
    // Stops here when there are unlocks to show, or when the template names no section to hide.
    if (!_unlockedSection || !Model()->LevelUpUnlockedItemsInfo.empty()) return;
    _unlockedSection->SetActive(false);
    // Without anything newly available the popup is shorter by that section, so no gap stands above its button.
    const auto section = _unlockedSection->GetRect();
    // A popup 600 high with a section of 150 becomes 442: the section goes, and one spacing of 8
    // with it. The width stays.
    if (const auto popup = GetRect(); popup && section)
      popup->SetSize({popup->Size().X, popup->Size().Y - section->Size().Y - SectionSpacing});
  }

  void OnPickUpRewardButtonClicked() {
    // Paid before hiding, so the effect point is read while the popup is still up.
    PickUpOnce();
    Hide();
  }

  Task<> OnDestroyElement() override {
    // Covers a popup that goes away without its button. After a click the flag is already set, and
    // this does nothing.
    PickUpOnce();
    return {};
  }

  void PickUpOnce() {
    // The exchange sets the flag and returns its old value before the callback runs, so a second
    // call finds it true, even one made from within the callback. The flag is set also when the
    // model has no callback.
    if (!std::exchange(_completed, true) && Model()->PickUpReward)
      Model()->PickUpReward(_consumableEffectPoint->Position());
  }

  Ref<SkeletonGraphic> _headerAnimation;
  std::string _headerAnimationLoopKey;
  Ref<SkeletonGraphic> _lightAnimation;
  std::string _lightAnimationLoopKey;
  Ref<SceneObject> _levelUpRewardItemPrefab;
  Ref<ListTarget> _levelUpRewardItemsTarget;
  Ref<SceneObject> _levelUpUnlockedItemPrefab;
  Ref<ListTarget> _levelUpUnlockedItemsTarget;
  Ref<SceneObject> _unlockedSection;
  TextKey _levelAchievementLocalizationKey;
  Ref<TextTarget> _levelAchievementLocalizationTarget;
  Ref<TextTarget> _levelText;
  Ref<Button> _pickUpRewardButton;
  Ref<SceneObject> _consumableEffectPoint;
  // Not among the stored fields, so a new popup starts with its reward still to be handed over.
  bool _completed = false;

  STORED(LevelUpPopup, BaseUiElement, _headerAnimation, _headerAnimationLoopKey, _lightAnimation,
         _lightAnimationLoopKey, _levelUpRewardItemPrefab, _levelUpRewardItemsTarget, _levelUpUnlockedItemPrefab,
         _levelUpUnlockedItemsTarget, _unlockedSection, _levelAchievementLocalizationKey,
         _levelAchievementLocalizationTarget, _levelText, _pickUpRewardButton, _consumableEffectPoint);
};

REGISTER_STORED(LevelUpPopup);

}  // namespace Tidewell
