#pragma once

#include <string>
#include <vector>

#include "base/events/subscription.h"
#include "base/object/enum.h"
#include "game/narrative/nodes/base_trigger.h"

namespace Tidewell {

class BaseLocationItemConfig;

// A trigger that hears only about items of its configs, or about every item when it lists none.
class LocationItemTrigger : public BaseTrigger {
public:
  std::vector<AssetUid> GetAssets() const override;

protected:
  bool CheckLocationItemConfigs(const std::string& locationItemUid) const;

  std::vector<Ref<BaseLocationItemConfig>> _locationItemConfigs;

  STORED(LocationItemTrigger, BaseTrigger, _locationItemConfigs);
};

// The build mode is about to place an item of a config.
class LocationItemPlacePrepareTrigger : public BaseTrigger {
public:
  LocationItemPlacePrepareTrigger() = default;
  explicit LocationItemPlacePrepareTrigger(std::string itemUid) : _itemUid(std::move(itemUid)) {}

private:
  void OnInitialize() override;
  void OnRelease() override { _disposable.Reset(); }

  Subscription _disposable;
  std::string _itemUid;

  STORED(LocationItemPlacePrepareTrigger, BaseTrigger, _itemUid);
};

enum class LocationItemPlaceActionType { Submit, Cancel, Fail };
ENUM_NAMES(LocationItemPlaceActionType, Submit, Cancel, Fail);

// The build mode has placed an item, or has been left without placing it, or could not place it.
class LocationItemPlaceTrigger : public BaseTrigger {
public:
  LocationItemPlaceTrigger() = default;
  LocationItemPlaceTrigger(LocationItemPlaceActionType actionType, std::string locationItemUid)
      : _actionType(actionType), _locationItemUid(std::move(locationItemUid)) {}

private:
  void OnInitialize() override;
  void OnRelease() override { _disposable.Reset(); }
  void OnUid(const std::string& uid) const;

  Subscription _disposable;
  LocationItemPlaceActionType _actionType{};
  std::string _locationItemUid;  // Empty: any item.

  STORED(LocationItemPlaceTrigger, BaseTrigger, _actionType, _locationItemUid);
};

// An item has handed out rewards: of `_attachmentUids` when it lists some, and from `_locationItemsUids` when it
// lists some.
class AttachmentProcessedTrigger final : public BaseTrigger {
public:
  AttachmentProcessedTrigger() = default;
  AttachmentProcessedTrigger(std::vector<std::string> attachmentUids, std::vector<std::string> locationItemsUids)
      : _attachmentUids(std::move(attachmentUids)), _locationItemsUids(std::move(locationItemsUids)) {}

private:
  void OnInitialize() override;
  void OnRelease() override { _disposable.Reset(); }

  Subscription _disposable;
  std::vector<std::string> _attachmentUids;
  std::vector<std::string> _locationItemsUids;

  STORED(AttachmentProcessedTrigger, BaseTrigger, _attachmentUids, _locationItemsUids);
};

}  // namespace Tidewell
