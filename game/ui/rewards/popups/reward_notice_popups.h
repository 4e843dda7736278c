#pragma once

#include "game/ui/framework/element/base_ui_element_model.h"

// Popups that tell of one thing that the player has gained.
namespace Tidewell {

class ItemConsumableConfig;
class Sprite;

struct DecorRewardPopupModel final : BaseUiElementModel {
  Ref<Sprite> RewardSprite;
  int Count = 0;
  Action ButtonClick;
};

// Unlike the others it grants what it shows, as it closes.
struct LocationItemFoundPopupModel final : BaseUiElementModel {
  Ref<Tidewell::Sprite> Sprite;
  std::string TitleLocalizationKey;
  std::string DescriptionLocalizationKey;
  Ref<ItemConsumableConfig> ConsumableConfig;
  int Quantity = 0;
  std::string Reason;
};

struct CapIncreasedNotificationPopupModel final : BaseUiElementModel {
  Ref<Sprite> ConsumableIcon;
  std::string LocalizationKey;  // Its text may say {amount}.
  int Amount = 0;
};

}  // namespace Tidewell
