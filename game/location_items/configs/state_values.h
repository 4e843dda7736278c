#pragma once

#include "base/stored/stored.h"

// Small records that several kinds of state config hold.
namespace Tidewell {

class ItemConsumableAttachment;

// The names that the legacy client gave to a simple state.
struct SimpleFlashStates {
  std::string Idle;
  std::string Broken;

  STORED_RECORD(Idle, Broken);
};

// How many finished results of one contract a factory holds.
class MaxCompletedCountContract {
public:
  const AssetReference& ContractAssetReference() const { return _contractAssetReference; }
  int Count() const { return _count; }

private:
  AssetReference _contractAssetReference;
  int _count = 0;

  STORED_RECORD(_contractAssetReference, _count);
};

// One weighted bucket of a pack of consumables.
class RateConsumablesPair {
public:
  float Rate() const { return _rate; }
  const std::vector<Ref<ItemConsumableAttachment>>& GetConsumableAttachments() const { return _consumableAttachments; }

private:
  float _rate = 0;
  std::vector<Ref<ItemConsumableAttachment>> _consumableAttachments;

  STORED_RECORD(_rate, _consumableAttachments);
};

}  // namespace Tidewell
