/*
 * Describes the leaderboard event's content: the popup views, the rooms its map is built from, the
 * prizes by place and the info banner. The types mostly come as an interface of getters with a
 * class behind it, whose private fields are named in STORED and handed out by the getters. The
 * event's module reads the popup references, the start reflex and the prizes from here, and the
 * leaderboard's tab asks the rewards for one place at a time. Getters that return a reference
 * point into the config itself, so a caller that may outlive the config has to hold a Ref to it or
 * copy the value.
 */
#pragma once

#include <string>
#include <vector>

#include "base/math/vector.h"
#include "base/object/enum.h"
#include "base/stored/asset_reference.h"
#include "game/core/configs/base_config.h"
#include "game/events/locations/i_event_location_config.h"
#include "game/location/config/location_description_config.h"
#include "game/location/config/location_rewards.h"

namespace Tidewell {

// Where the views of the leaderboard event's popups are: "IOlympiaConfig".
class IOlympiaConfig : public virtual IConfig, public IAssetsHolder {
public:
  // The module loads this config with TryLoadAssetCommand and passes an empty AssetReference to
  // its popup commands when there is none, so callers have to allow for a missing config, not for
  // a missing getter result.
  virtual const AssetReference& RewardsPopupReference() const = 0;
  virtual const AssetReference& LeaderboardPopupReference() const = 0;
  virtual const AssetReference& LeaderboardInfoPopupReference() const = 0;
  virtual const AssetReference& TokenInfoPopupReference() const = 0;
};

class OlympiaConfig final : public BaseConfig, public IOlympiaConfig {
public:
  const AssetReference& RewardsPopupReference() const override { return _rewardsPopupReference; }
  const AssetReference& LeaderboardPopupReference() const override { return _leaderboardPopupReference; }
  const AssetReference& LeaderboardInfoPopupReference() const override { return _leaderboardInfoPopupReference; }
  const AssetReference& TokenInfoPopupReference() const override { return _tokenInfoPopupReference; }

  // The token popup first and the rewards popup last.
  std::vector<AssetUid> GetAssets() const override;

private:
  AssetReference _rewardsPopupReference;
  AssetReference _leaderboardPopupReference;
  AssetReference _leaderboardInfoPopupReference;
  AssetReference _tokenInfoPopupReference;

  // A new popup reference needs its field, its getter and its name in this list; GetAssets returns
  // the references as uids and is written by hand, so it has to be extended as well.
  STORED(OlympiaConfig, BaseConfig, _rewardsPopupReference, _leaderboardPopupReference, _leaderboardInfoPopupReference,
         _tokenInfoPopupReference);
};

// Counting starts at 1, so a value-initialised PointerDirection (0) is none of the four and counts
// as an error in GetPointerByDirection.
enum class PointerDirection { Left = 1, Up = 2, Right = 3, Down = 4 };
ENUM_NAMES(PointerDirection, Left, Up, Right, Down);

// High is 0, so a zeroed value means High, which is also the default that RandomLocationItemGroup
// gives its _height.
enum class LocationItemHeight { High = 0, Medium = 1, Low = 2 };
ENUM_NAMES(LocationItemHeight, High, Medium, Low);

// Items of one kind that may stand in a room of the event's map.
class ILocationItemGroup : public virtual Object {
public:
  virtual const std::string& Name() const = 0;
  virtual LocationItemHeight Height() const = 0;
  virtual const std::vector<AssetReference>& LocationItemsConfigs() const = 0;
};

class RandomLocationItemGroup final : public ILocationItemGroup {
public:
  const std::string& Name() const override { return _name; }
  LocationItemHeight Height() const override { return _height; }
  // Returns references to the item configs, not loaded configs: whoever picks an item from the
  // group still has to load it.
  const std::vector<AssetReference>& LocationItemsConfigs() const override { return _locationItemConfigs; }

private:
  std::string _name;
  LocationItemHeight _height = LocationItemHeight::High;
  std::vector<AssetReference> _locationItemConfigs;

  STORED(RandomLocationItemGroup, Object, _name, _height, _locationItemConfigs);
};

// A room of the event's map, filled from its item groups.
class IRandomLocationRoom : public virtual Object {
public:
  virtual const std::vector<Ref<RandomLocationItemGroup>>& ItemsGroups() const = 0;
};
// The three kinds of room add no members. They exist so that the start, finish and base lists of
// the location config have different element types, and a room of one kind cannot be put into the
// list of another by mistake.
class IStartRandomLocationRoom : public virtual IRandomLocationRoom {};
class IFinishRandomLocationRoom : public virtual IRandomLocationRoom {};
class IBaseRandomLocationRoom : public virtual IRandomLocationRoom {};

// The virtual base matters here. A class such as StartRandomLocationRoom reaches
// IRandomLocationRoom both through this class and through its own marker interface; because both
// paths share one base, the ItemsGroups below serves the marker interface too. With plain
// inheritance there would be two bases, and the final classes would stay abstract.
class RandomLocationRoom : public virtual IRandomLocationRoom {
public:
  const std::vector<Ref<RandomLocationItemGroup>>& ItemsGroups() const override { return _itemsGroups; }

private:
  std::vector<Ref<RandomLocationItemGroup>> _itemsGroups;

  STORED(RandomLocationRoom, Object, _itemsGroups);
};

class StartRandomLocationRoom final : public RandomLocationRoom, public IStartRandomLocationRoom {
  STORED(StartRandomLocationRoom, RandomLocationRoom);
};
class FinishRandomLocationRoom final : public RandomLocationRoom, public IFinishRandomLocationRoom {
  STORED(FinishRandomLocationRoom, RandomLocationRoom);
};
class BaseRandomLocationRoom final : public RandomLocationRoom, public IBaseRandomLocationRoom {
  STORED(BaseRandomLocationRoom, RandomLocationRoom);
};

// What the places of the leaderboard earn, band by band.
class OlympiaLocationRewards final : public ILocationRewards {
public:
  using Reward = PlaceBandReward;

  // Builds a new vector at each call, because a vector of Ref<Reward> does not convert to a vector
  // of Ref<ILocationReward>. The elements are the same rewards, but adding to or removing from the
  // result leaves the config as it was.
  std::vector<Ref<ILocationReward>> Rewards() const override { return {_rewards.begin(), _rewards.end()}; }
  // The same bands with their concrete type and without the copy; closing the event walks this
  // list to fill the prize box.
  const std::vector<Ref<Reward>>& PlaceRewards() const { return _rewards; }
  const std::vector<Ref<ItemConsumableConfig>>& RewardsForPopup() const { return _rewardsForPopup; }

  // Of every band that holds the place, in the config's order.
  std::vector<ConsumableInfo> GetRewardsByPlace(int place) const;

private:
  std::vector<Ref<Reward>> _rewards;
  std::vector<Ref<ItemConsumableConfig>> _rewardsForPopup;

  STORED(OlympiaLocationRewards, Object, _rewards, _rewardsForPopup);
};

// The leaderboard event's location: how its rooms are laid out, and what its places earn.
class IOlympiaLocationConfig : public virtual IEventLocationConfig {
public:
  virtual int Seed() const = 0;
  virtual int RoomColumns() const = 0;
  virtual int RoomRows() const = 0;
  virtual int MaxRoomsCount() const = 0;
  // Null when the location has no rewards; rewards of another kind are an InvalidCastError.
  virtual Ref<OlympiaLocationRewards> Rewards() const = 0;
  virtual const std::string& RewardsDescriptionKey() const = 0;
  // The rooms are handed out through their marker interfaces, so a reader sees the item groups but
  // not the stored class.
  virtual const std::vector<Ref<IStartRandomLocationRoom>>& StartRooms() const = 0;
  virtual const std::vector<Ref<IFinishRandomLocationRoom>>& FinishRooms() const = 0;
  virtual const std::vector<Ref<IBaseRandomLocationRoom>>& BaseRooms() const = 0;
  // Any other direction is an error.
  virtual const AssetReference& GetPointerByDirection(PointerDirection direction) const = 0;
};

class OlympiaLocationConfig final : public LocationConfig, public IOlympiaLocationConfig {
public:
  int Seed() const override { return _seed; }
  int RoomColumns() const override { return _roomColumns; }
  int RoomRows() const override { return _roomRows; }
  int MaxRoomsCount() const override { return _maxRoomsCount; }
  // The two users treat null differently: closing the event throws when the prizes are still due
  // and there are none, while the leaderboard popup takes null and shows its rows without gifts.
  Ref<OlympiaLocationRewards> Rewards() const override;
  const std::string& RewardsDescriptionKey() const override { return _rewardsDescriptionKey; }
  const std::vector<Ref<IStartRandomLocationRoom>>& StartRooms() const override { return _startRooms; }
  const std::vector<Ref<IFinishRandomLocationRoom>>& FinishRooms() const override { return _finishRooms; }
  const std::vector<Ref<IBaseRandomLocationRoom>>& BaseRooms() const override { return _baseRooms; }
  const AssetReference& GetPointerByDirection(PointerDirection direction) const override;

  const std::string& QuestBookUid() const override { return _questBookUid; }
  const Ref<Sprite>& QuestBookIcon() const override { return _questBookIcon; }
  const AssetReference& QuestBookPopupReference() const override { return _questBookPopupReference; }
  // May be null, in which case the event starts without a reflex.
  const Ref<IReflex>& OnStartLocationReflex() const override { return _onStartLocationReflex; }

  // For the content's authors: a seed of its own for the layout.
  void NewSeed();

private:
  int _seed = 0;
  // The limit and the grid are set independently: the defaults of 4 columns and 3 rows multiply to
  // 12, which is more than the limit of 10. Changing one does not adjust the others.
  int _maxRoomsCount = 10;
  int _roomColumns = 4;
  int _roomRows = 3;
  // These fields are named after corners while PointerDirection names sides, so the pairing cannot
  // be read off the names; GetPointerByDirection decides it, and callers should go through that
  // method.
  AssetReference _pointerUpperLeft;
  AssetReference _pointerUpperRight;
  AssetReference _pointerDownLeft;
  AssetReference _pointerDownRight;
  std::string _rewardsDescriptionKey;
  std::vector<Ref<IStartRandomLocationRoom>> _startRooms;
  std::vector<Ref<IFinishRandomLocationRoom>> _finishRooms;
  std::vector<Ref<IBaseRandomLocationRoom>> _baseRooms;
  std::string _compendiumQuestUid;
  Ref<Sprite> _compendiumIcon;
  std::string _questBookUid;
  Ref<Sprite> _questBookIcon;
  AssetReference _questBookPopupReference;
  Ref<IReflex> _onStartLocationReflex;

  STORED(OlympiaLocationConfig, LocationConfig, _seed, _maxRoomsCount, _roomColumns, _roomRows, _pointerUpperLeft,
         _pointerUpperRight, _pointerDownLeft, _pointerDownRight, _rewardsDescriptionKey, _startRooms, _finishRooms,
         _baseRooms, _compendiumQuestUid, _compendiumIcon, _questBookUid, _questBookIcon, _questBookPopupReference,
         _onStartLocationReflex);
};

// The description of the leaderboard event, with the banner of its info popup.
class IOlympiaLocationDescriptionConfig : public virtual IEventLocationDescriptionConfig {
public:
  virtual const Ref<Sprite>& InfoBannerIcon() const = 0;
};

class OlympiaLocationDescriptionConfig final : public EventLocationDescriptionConfig,
                                               public IOlympiaLocationDescriptionConfig {
public:
  const Ref<Sprite>& InfoBannerIcon() const override { return _infoBannerIcon; }

private:
  Ref<Sprite> _infoBannerIcon;

  STORED(OlympiaLocationDescriptionConfig, EventLocationDescriptionConfig, _infoBannerIcon);
};

}  // namespace Tidewell
