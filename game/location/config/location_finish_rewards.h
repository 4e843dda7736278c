#pragma once

#include <string>
#include <vector>

#include "base/stored/stored.h"
#include "game/location/config/location_rewards.h"

namespace Tidewell {

// Rewards for finishing a location, chosen by the player's level.
class LocationFinishRewards final : public ILocationRewards {
public:
  // The rewards of one range of levels, both ends included.
  class LocationFinishRewardConfigItem final : public ILocationReward {
  public:
    LocationFinishRewardConfigItem() = default;
    LocationFinishRewardConfigItem(int minimumLevel, int maximumLevel, std::vector<ConsumableInfo> consumableInfos)
        : _minimumLevel(minimumLevel), _maximumLevel(maximumLevel), _consumableInfos(std::move(consumableInfos)) {}

    int MinimumLevel() const { return _minimumLevel; }
    int MaximumLevel() const { return _maximumLevel; }
    const std::vector<ConsumableInfo>& ConsumableInfos() const { return _consumableInfos; }
    std::vector<ConsumableInfo> Rewards() const override { return _consumableInfos; }

  private:
    int _minimumLevel = 0;
    int _maximumLevel = 0;
    std::vector<ConsumableInfo> _consumableInfos;

    STORED(LocationFinishRewardConfigItem, Object, _minimumLevel, _maximumLevel, _consumableInfos);
  };

  std::vector<Ref<ILocationReward>> Rewards() const override { return GetRewards(); }
  const std::string& HeaderTextKey() const { return _headerTextKey; }
  const std::string& DescriptionTextKey() const { return _descriptionTextKey; }
  const std::vector<Ref<LocationFinishRewardConfigItem>>& Items() const { return _locationFinishRewards; }

  // The first row that holds the level, with its coins raised by the player's inflation; empty when none does.
  std::vector<ConsumableInfo> GetFinishRewardsByLevel(int level) const;
  // Coins after the player's inflation: rounded up to a whole hundred, or a whole thousand from 20000 on.
  static int GetValueWithInflation(int count);
  static int GetValueWithInflation(int count, float coefficient);
  // Content check: a row array, and in every row a minimum strictly below its maximum.
  bool Validate(std::vector<std::string>& errors) const;

private:
  std::vector<Ref<ILocationReward>> GetRewards() const {
    return {_locationFinishRewards.begin(), _locationFinishRewards.end()};
  }

  std::vector<Ref<LocationFinishRewardConfigItem>> _locationFinishRewards;
  std::string _headerTextKey;
  std::string _descriptionTextKey;

  STORED(LocationFinishRewards, Object, _locationFinishRewards, _headerTextKey, _descriptionTextKey);
};

// A list of rewards with the texts of the popup that presents them.
class LocationRewards final : public ILocationRewards, public IPopupDescriptions {
public:
  std::vector<Ref<ILocationReward>> Rewards() const override { return _locationRewards; }
  const std::string& HeaderTextKey() const override { return _headerTextKey; }
  const std::string& DescriptionTextKey() const override { return _descriptionTextKey; }

private:
  std::string _headerTextKey;
  std::string _descriptionTextKey;
  std::vector<Ref<ILocationReward>> _locationRewards;

  STORED(LocationRewards, Object, _headerTextKey, _descriptionTextKey, _locationRewards);
};

// One fixed set of goods.
class SimpleLocationReward final : public ILocationReward {
public:
  std::vector<ConsumableInfo> Rewards() const override { return _consumableInfos; }
  // Its entries, with the coins raised by the player's inflation.
  std::vector<ConsumableInfo> GetFinishRewardsWithInflation() const;

private:
  std::vector<ConsumableInfo> _consumableInfos;

  STORED(SimpleLocationReward, Object, _consumableInfos);
};

}  // namespace Tidewell
