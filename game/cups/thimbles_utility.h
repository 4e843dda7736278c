#pragma once

#include <vector>

#include "base/async/task.h"
#include "game/profile/locations/daily_gift_model.h"

namespace Tidewell {

class IThimblesConfig;

// Fills the cups for one visit of the daily gift boat.
namespace ThimblesUtility {

// A diamond when one is due, the jackpot, and goods of the player's level up to the config's number of cups.
Task<std::vector<DailyGiftItem>> GenerateItems(Ref<IDailyGiftModel> dailyGiftModel,
                                               Ref<IThimblesConfig> thimblesConfig);

// The first visit's cups: the presets, shuffled.
std::vector<DailyGiftItem> PresetItems(const IThimblesConfig& thimblesConfig);

void AddDiamondItem(const IThimblesConfig& thimblesConfig, const IDailyGiftModel& dailyGiftModel,
                    std::vector<DailyGiftItem>& items);
void AddJackpotItem(const IThimblesConfig& thimblesConfig, const IDailyGiftModel& dailyGiftModel,
                    std::vector<DailyGiftItem>& items);
// Answers the items with goods added until there are as many as cups.
Task<std::vector<DailyGiftItem>> AddRandomItems(Ref<IThimblesConfig> thimblesConfig, std::vector<DailyGiftItem> items);

}  // namespace ThimblesUtility

}  // namespace Tidewell
