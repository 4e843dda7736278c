#pragma once

#include <optional>

#include "base/async/task_source.h"
#include "base/stored/asset_reference.h"
#include "game/services/localization/localization_tag.h"
#include "game/ui/framework/element/base_ui_element_model.h"

// These popups only show rewards and fly them to their counters; granting is the opener's business.
namespace Tidewell {

class IItemAttachment;

// What a chest and a box have in common.
struct IGiveRewardPopup : BaseUiElementModel {
  std::vector<Ref<IItemAttachment>> Rewards;
  std::optional<TaskSource<>> PickUpCompletionSource;
  std::string TitleLocalizationKey;
  AssetReference PopupReference;  // For the opener to pass as the view.
};

struct GiveRewardsFromChestPopupModel final : IGiveRewardPopup {
  bool AutoPickUpPurchase = false;  // The chest opens without a tap.
  std::string RewardScreenChestSkin;
};

struct GiveRewardsFromBoxPopupModel final : IGiveRewardPopup {
  std::string BoxAnimationName;
  std::vector<LocalizationTag> TitleLocalizationTags;
};

// A single reward.
struct GiveRewardPopupModel final : BaseUiElementModel {
  Ref<IItemAttachment> Attachment;
  TaskSource<> PickUpCompletionSource;
  std::string DescriptionKey;
};

}  // namespace Tidewell
