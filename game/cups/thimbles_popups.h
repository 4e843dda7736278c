#pragma once

#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class IDailyGiftModel;
class IThimblesConfig;
class Sprite;

// The cups game of the daily gift boat.
struct ThimblesPopupModel final : BaseUiElementModel {
  Ref<IThimblesConfig> ThimblesConfig;
  Ref<IDailyGiftModel> DailyGiftModel;
  bool IsFirstGame = false;  // The boat's first visit, whose cups are the presets.
};

// The prize of an opened cup: it is granted when the popup closes.
struct ThimblesRewardPopupModel final : BaseUiElementModel {
  Ref<Sprite> Icon;
  int ConsumableCount = 1;
  std::string DescriptionKey;  // Blank for no text.
  std::function<Task<>()> OnRewardReceived;
  // Names the prize under its icon, with `ConsumableCount` when that is above 0; blank for no line.
  std::string NameKey;
};

namespace ThimblesPopupUtility {

// In diamonds: nothing while a free game is left, else the tries so far up to the config's cap.
int GetPrice(const IDailyGiftModel& dailyGiftModel, const IThimblesConfig& thimblesConfig);

// After a prize: the visit ends when the tries are used up and no free game is left.
bool IsGameOver(const IDailyGiftModel& dailyGiftModel, const IThimblesConfig& thimblesConfig);

}  // namespace ThimblesPopupUtility

}  // namespace Tidewell
