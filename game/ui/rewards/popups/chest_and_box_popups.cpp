/*
 * Fits the shared opening popup to a chest and to a box. Each casts the model to its own kind, so
 * it must be opened with that kind, and shows the closed animation; the base class does the rest.
 */
#include "base/text/text.h"
#include "engine/animation/skeleton_graphic.h"
#include "engine/loop/waits.h"
#include "game/services/audio/audio_commands.h"
#include "game/ui/popups/template_texts.h"
#include "game/ui/rewards/popups/opening_rewards_popup.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

class GiveRewardsFromChestPopup final : public OpeningRewardsPopup {
  Task<> OnCreateElement() override {
    const auto chest = Cast<GiveRewardsFromChestPopupModel>(Model());
    if (!IsBlank(chest->RewardScreenChestSkin)) Box().GetSkeleton()->SetSkin(chest->RewardScreenChestSkin);
    ShowClosed(_startingAnimationName);
    // Has to follow ShowClosed, which sets the time scale to 0 where Open sets it to 1. The other
    // way round the opening would stand still.
    if (chest->AutoPickUpPurchase) Open();
    return OpeningRewardsPopup::OnCreateElement();
  }

  void Open() override {
    // Left to run by itself, so that the sound's delay does not hold up the opening.
    if (_openSound.IsSet()) PlayOpenSound().Forget();
    OpeningRewardsPopup::Open();
  }

  Task<> PlayOpenSound() {
    co_await Delay(_openSoundDelay, Lifetime());
    co_await PlayEffectCommand{_openSound}.Execute();
  }

  std::string _startingAnimationName = "box_red_active";
  AssetReferenceAudioClip _openSound;
  TimeSpan _openSoundDelay{};

  STORED(GiveRewardsFromChestPopup, OpeningRewardsPopup, _startingAnimationName, _openSound, _openSoundDelay);
};

class GiveRewardsFromBoxPopup final : public OpeningRewardsPopup {
  void OnShow() override {
    const auto box = Cast<GiveRewardsFromBoxPopupModel>(Model());
    for (const LocalizationTag& tag : box->TitleLocalizationTags) _title->AddContextTag(tag);
    // The title's key is set only if the model has one.
    SetKeyUnlessBlank(_title, box->TitleLocalizationKey);
    ShowClosed(box->BoxAnimationName);
  }

  Ref<TextTarget> _title;

  STORED(GiveRewardsFromBoxPopup, OpeningRewardsPopup, _title);
};

REGISTER_STORED(GiveRewardsFromChestPopup);
REGISTER_STORED(GiveRewardsFromBoxPopup);

}  // namespace Tidewell
