#pragma once

#include <string>
#include <vector>

#include "game/core/configs/base_config.h"
#include "game/location/grid/cell_masks.h"
#include "game/orders/configs/order_items.h"

namespace Tidewell {

// How many friends become gift owners, and how often, from a number of friends on.
struct GiftsFriendsNumber {
  int Friends = 0;
  int Gifts = 0;
  int UpdateInterval = 0;  // Seconds from a draw to the next.

  STORED_RECORD(Friends, Gifts, UpdateInterval);
};

class IFriendsNumberGiftConfig : public virtual IConfig {
public:
  virtual const std::vector<GiftsFriendsNumber>& GiftsFriendsNumbers() const = 0;
};

class FriendsNumberGiftConfig final : public BaseConfig, public IFriendsNumberGiftConfig {
public:
  const std::vector<GiftsFriendsNumber>& GiftsFriendsNumbers() const override { return _giftsFriendsNumbers; }

private:
  std::vector<GiftsFriendsNumber> _giftsFriendsNumbers;

  STORED(FriendsNumberGiftConfig, BaseConfig, _giftsFriendsNumbers);
};

// A friend's gift from a level of the player on: the items that may stand for it and what it brings. A reward is
// one value, or the least and the most; empty for none.
class GiftsLevelsConfig {
public:
  int Level() const { return _level; }
  int ItemsNumber() const { return _itemsNumber; }
  const std::vector<std::string>& CorvelsItems() const { return _corvelsItems; }
  const std::vector<int>& Coins() const { return _coins; }
  const std::vector<int>& Xp() const { return _xp; }
  const std::vector<int>& Diamonds() const { return _diamonds; }
  const std::vector<OrderItemsQuantity>& ItemsQuantityConfigs() const { return _itemsQuantityConfigs; }

  int _level = 0;
  int _itemsNumber = 0;
  std::vector<std::string> _corvelsItems;
  std::vector<int> _coins;
  std::vector<int> _xp;
  std::vector<int> _diamonds;
  std::vector<OrderItemsQuantity> _itemsQuantityConfigs;

  STORED_RECORD(_level, _itemsNumber, _corvelsItems, _coins, _xp, _diamonds, _itemsQuantityConfigs);
};

class FriendsGiftConfig final : public BaseConfig {
public:
  const std::vector<GiftsLevelsConfig>& GetGiftsLevelsConfig() const { return _giftsLevelsConfig; }
  // The cells of a visited farm where a gift may stand.
  TownLocationCellMask CellMask() const { return _cellMask; }

  std::vector<GiftsLevelsConfig> _giftsLevelsConfig;
  TownLocationCellMask _cellMask = TownLocationCellMask::Grass;

  STORED(FriendsGiftConfig, BaseConfig, _giftsLevelsConfig, _cellMask);
};

// The brackets are walked in their stored order, and the first whose threshold has been reached counts; the first
// when none has. Content lists them highest first.
namespace FriendsGiftConfigExtensions {

const GiftsLevelsConfig& GetGiftConfig(const FriendsGiftConfig& config, int level);
const GiftsFriendsNumber& ConfigDependsFromFriends(const IFriendsNumberGiftConfig& config, int friendsCount);

}  // namespace FriendsGiftConfigExtensions

}  // namespace Tidewell
