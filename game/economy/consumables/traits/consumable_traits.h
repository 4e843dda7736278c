/*
 * Implements the traits that configs carry for closing a location, for the lens and for
 * attachments. Most of their data is stored content read through the interfaces;
 * AvailableForLensTrait instead holds a test that running code installs and releases.
 */
#pragma once

#include <functional>

#include "game/core/configs/asset_uid.h"
#include "game/core/configs/base_config.h"
#include "game/economy/consumables/traits/trait_interfaces.h"

namespace Tidewell {

class IItemConsumableAttachment;
class ItemConsumableAttachment;

class AvailableForDropOnMapCloseTrait final : public IAvailableForDropOnMapCloseTrait {
public:
  bool IsAvailable() const override { return _isAvailable; }

private:
  // Attaching the trait with this default turns the answer round: a consumable without the trait
  // is given up, one with it is not.
  bool _isAvailable = false;

  STORED(AvailableForDropOnMapCloseTrait, Object, _isAvailable);
};

// On an item's config: lets a live state hide all items of that config from the lens.
class AvailableForLensTrait final : public IAvailableForLensTrait {
public:
  bool IsAvailable() const override;
  void Initialize(std::function<bool()> predicate) override { _isAvailablePredicate = std::move(predicate); }
  // Clears whichever predicate is installed, after which IsAvailable gives true again.
  void Release() override { _isAvailablePredicate = nullptr; }

private:
  // Left out of STORED, so it has to be installed anew in each run.
  std::function<bool()> _isAvailablePredicate;

  STORED(AvailableForLensTrait, Object);
};

class ConsumablesAttachmentTrait final : public IConsumablesAttachmentTrait {
public:
  std::vector<Ref<IItemConsumableAttachment>> Attachments() const override;

private:
  // Held by the concrete type, which is only declared in this header; the conversion to the
  // interface is therefore defined where the full type is included.
  std::vector<Ref<ItemConsumableAttachment>> _attachments;

  STORED(ConsumablesAttachmentTrait, Object, _attachments);
};

class LocationRewardTrait final : public ILocationRewardTrait, public IAssetsHolder {
public:
  const std::string& MessageTextKey() const override { return _messageTextKey; }
  float TokensCostPerDrop() const override { return _tokensCostPerDrop; }
  const AssetReference& NpcIcon() const override { return _npcIconReference; }

  std::vector<AssetUid> GetAssets() const override;

  std::vector<std::string> Validate() const;

private:
  TextKey _messageTextKey;
  float _tokensCostPerDrop = 0;
  // Only a reference to the icon; GetAssets reports it among the assets that the trait needs.
  AssetReference _npcIconReference;

  STORED(LocationRewardTrait, Object, _messageTextKey, _tokensCostPerDrop, _npcIconReference);
};

}  // namespace Tidewell
