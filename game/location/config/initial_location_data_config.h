#pragma once

#include <optional>

#include "base/math/vector.h"
#include "base/time/time_span.h"
#include "game/core/configs/asset_uid.h"
#include "game/core/configs/base_config.h"

namespace Tidewell {

class AttachmentContainer;
class Contract;
class IData;

// A contract that an item starts with. In content: [id, ready time, complete, processing].
struct InitialContract {
  static InitialContract FromJson(const Json& json);

  // A new one each time, since an item changes its contracts in place.
  Ref<Contract> Create() const;

  std::string Id;
  int64_t Timestamp = 0;
  bool Complete = false;
  bool Processing = false;
};

// One item of a map's first layout.
struct LocationItemInfo {
  std::string Uid;
  uint32_t ItemId = 0;
  int Column = 0;
  int Row = 0;
  std::string State;
  Seconds ConstructionTime{};
  Vector3 Rotation;
  std::vector<InitialContract> Contracts;
  std::vector<Ref<IData>> Data;
  std::vector<std::string> SkipMergeObjectList;  // A stored item of one of these uids stands in for this one.

  STORED_RECORD(Uid, ItemId, Column, Row, State, ConstructionTime, Rotation, Contracts, Data, SkipMergeObjectList);
};

class OverrideLocationItemConfig {
public:
  const std::string& From() const { return _fromUid; }
  const std::string& To() const { return _toUid; }

private:
  std::string _fromUid;
  std::string _toUid;

  STORED_RECORD(_fromUid, _toUid);
};

// A pair of item uids that the layout's editor keeps beside the layout, and only checks.
class OverrideLocationItemUid {
public:
  const std::string& From() const { return _from; }
  const std::string& To() const { return _to; }

private:
  std::string _from;
  std::string _to;

  STORED_RECORD(_from, _to);
};

// The items that several layouts create as other items.
class InitialDefaultLocationConfig final : public BaseConfig {
public:
  const std::vector<OverrideLocationItemConfig>& OverrideItemConfigs() const { return _overrideItemConfigs; }

private:
  std::vector<OverrideLocationItemConfig> _overrideItemConfigs;

  STORED(InitialDefaultLocationConfig, BaseConfig, _overrideItemConfigs);
};

// What stands on a map before the player has changed anything.
class IInitialLocationDataConfig : public virtual IConfig {
public:
  virtual const std::vector<LocationItemInfo>& LocationItemInfos() const = 0;

  // The uid that an item is created with instead of this one, if any.
  virtual std::optional<std::string> TryOverrideItemConfig(const std::string& uid) const = 0;
};

class InitialLocationDataConfig final : public BaseConfig, public IInitialLocationDataConfig, public IAssetsHolder {
public:
  const std::vector<LocationItemInfo>& LocationItemInfos() const override { return _locationItemInfos; }
  std::optional<std::string> TryOverrideItemConfig(const std::string& uid) const override;
  std::vector<AssetUid> GetAssets() const override;

  std::vector<std::string> Validate() const;

private:
  std::vector<LocationItemInfo> _locationItemInfos;
  Ref<InitialDefaultLocationConfig> _initialDefaultLocationConfig;
  std::vector<OverrideLocationItemUid> _overrideItemUids;
  // The item templates that the layout's editor found wrong and mended, loaded ahead with the layout.
  std::vector<AssetReference> _foundWrongLocationItems;
  std::vector<AssetReference> _fixedWrongLocationItems;

  STORED(InitialLocationDataConfig, BaseConfig, _locationItemInfos, _initialDefaultLocationConfig, _overrideItemUids,
         _foundWrongLocationItems, _fixedWrongLocationItems);
};

// What holds for all locations.
class IGlobalLocationsConfig : public virtual IConfig {
public:
  // What closing an expedition that newer content has made obsolete gives.
  virtual const Ref<AttachmentContainer>& CloseObsoleteLocationRewards() const = 0;
};

class GlobalLocationsConfig final : public BaseConfig, public IGlobalLocationsConfig {
public:
  const Ref<AttachmentContainer>& CloseObsoleteLocationRewards() const override {
    return _closeObsoleteLocationRewards;
  }

  std::vector<std::string> Validate() const;

private:
  Ref<AttachmentContainer> _closeObsoleteLocationRewards;

  STORED(GlobalLocationsConfig, BaseConfig, _closeObsoleteLocationRewards);
};

}  // namespace Tidewell
