#pragma once

#include <vector>

#include "base/async/busy_flag.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/states/base_state.h"
#include "game/social/people/gifts/friends_gift_config.h"

namespace Tidewell {

class ItemConsumableConfig;

// A friend's gift standing in their farm. One tap collects it.
class FriendGiftStateConfig final : public BaseStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  const Ref<Tidewell::FriendsGiftConfig>& FriendsGiftConfig() const { return _config; }

  Ref<Tidewell::FriendsGiftConfig> _config;

  STORED(FriendGiftStateConfig, BaseStateConfig, _config);
};

class FriendGiftState final : public BaseState<FriendGiftStateConfig> {
public:
  // What a collection at that level brings: the drawn goods, then coins, experience and diamonds.
  ConsumableAttachments GetGift(int level);
  // The count of a good by the first quantity rule that lists it; 0 when none does.
  int GetQuantityUid(const std::string& uid, int level) const;
  // One value, or a draw between the first two, both included; 0 for none.
  static int GetQuantityFromArray(const std::vector<int>& amounts);
  static void AddGiftConsumable(ConsumableAttachments& list, const std::vector<int>& amounts,
                                const Ref<ItemConsumableConfig>& config);

  // Builds the pool of goods from the bracket of that level.
  void InitializeRewards(int level);

private:
  Task<> OnEnter() override;
  void OnExit() override;
  Task<> OnViewClick();
  void SayWhatItHeld(const ConsumableAttachments& rewards) const;

  std::vector<Ref<ItemConsumableConfig>> _allResources;
  std::vector<float> _allResourcesRates;
  const GiftsLevelsConfig* _giftsLevelConfig = nullptr;
  Ref<ItemConsumableConfig> _coinConfig;
  Ref<ItemConsumableConfig> _diamondConfig;
  Ref<ItemConsumableConfig> _experienceConfig;
  BusyFlag _collecting;
  bool _collected = false;
};

}  // namespace Tidewell
