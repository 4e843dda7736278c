#pragma once

#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {

class OldOrders;

// An item's record in the legacy layout, in which every saved state keeps its items.
class OldLocationItemModel final : public ILocationItemInfo {
public:
  static Ref<OldLocationItemModel> FromJson(const Json& json);
  Json ToJson() const;

  // The values that every kind of item stores alike: times, insects and data.
  void CopyCommonValuesTo(LocationItemModel& model) const;
  void CopyCommonValuesFrom(const LocationItemModel& model);

  uint32_t ItemId() const override { return _itemId; }
  void SetItemId(uint32_t itemId) { _itemId = itemId; }
  const std::string& Uid() const override { return _uid; }
  void SetUid(std::string uid) { _uid = std::move(uid); }
  const std::string& MigratedUid() const override { return _migratedUid; }
  void SetMigratedUid(std::string uid) { _migratedUid = std::move(uid); }

  int Column = 0;
  int Row = 0;
  std::string State;
  std::string SubState;
  uint32_t ConstructionTime = 0;
  int MaxContracts = 0;
  std::vector<Json> Contracts;       // Id, timestamp, processing and complete of each slot in use.
  std::vector<Json> ContractStates;  // Id, count and maximum of each counter.
  std::vector<Ref<OldOrders>> Orders;
  int CurrentOrderIndex = 0;
  std::vector<Ref<SubLocationItemModel>> SubItems;
  Json Data = Json::Object();
  int64_t Bees = 0;
  uint32_t BuildTime = 0;

private:
  uint32_t _itemId = 0;
  std::string _uid;
  std::string _migratedUid;
};

}  // namespace Tidewell
