#pragma once

#include <string>
#include <vector>

#include "game/news/news_kinds.h"
#include "game/profile/models/base_model.h"

namespace Tidewell {

// One grant that came with the player's state, to become a news entry.
class BaseChargerReward : public virtual Object {
public:
  virtual Ref<INews> ParseToNews(const std::string& newsUid) const = 0;
};

// Goods for wherever the player is when they are granted.
class ChargerReward final : public BaseChargerReward {
public:
  ChargerReward(std::string uid, int count) : _uid(std::move(uid)), _count(count) {}

  NewsRewards GetRewards() const { return {{_uid, _count}}; }
  Ref<INews> ParseToNews(const std::string& newsUid) const override;

private:
  std::string _uid;
  int _count = 0;
};

// Goods for one location.
class LocationChargerReward final : public BaseChargerReward {
public:
  LocationChargerReward(std::string locationUid, Ref<ChargerReward> reward)
      : _locationUid(std::move(locationUid)), _reward(std::move(reward)) {}

  Ref<INews> ParseToNews(const std::string& newsUid) const override;

private:
  std::string _locationUid;
  Ref<ChargerReward> _reward;
};

// The grants at "cRewards", which only the servers write; those below "cRewarded" have become news already.
class IChargerRewardsModel : public BaseModel {
public:
  using BaseModel::BaseModel;

  // In array order; each call reads the state again. An entry without a grant is left out.
  virtual std::vector<Ref<BaseChargerReward>> Rewards() const = 0;

  // An entry as the array holds it: the first member names a consumable and its count, or a location and an object
  // whose first member does.
  static Ref<BaseChargerReward> ReadEntry(const Json& entry);
};

}  // namespace Tidewell
