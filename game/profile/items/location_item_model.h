/*
 * Keeps one placed item's state in memory, as public fields that mirror its stored record and
 * private ones that exist beside it. The accessors inline here read and write those same fields,
 * so a value set directly and one set through the interface are the same value. The id is not
 * among the public fields: it comes from the constructor or SetItemId. An item can also be a part
 * of another, in which case parentUid names the whole, and the whole holds its parts in
 * _subModels.
 */
#pragma once

#include <functional>

#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {

// An item's record. The public fields bear the names under which they are stored.
class LocationItemModel final : public ILocationItemModel {
public:
  explicit LocationItemModel(uint32_t itemId = 0) : _itemId(itemId) {}

  static Ref<LocationItemModel> FromJson(const Json& json);
  Json ToJson() const;

  uint32_t ItemId() const override { return _itemId; }
  void SetItemId(uint32_t itemId) { _itemId = itemId; }
  const std::string& Uid() const override { return uid; }
  // The same as Uid, since a record in this layout has one uid; the legacy record keeps the stored
  // and the migrated one apart.
  const std::string& MigratedUid() const override { return uid; }

  int Column() const override { return col; }
  int Row() const override { return row; }
  Vector2Int AxialPosition() const override { return {col, row}; }
  void SetAxialPosition(Vector2Int cell) override;
  // A flip is expressed as a turn of -180 degrees about its axis, and the angle turns about z:
  // flipX with an angle of 90 gives {-180, 0, 90}.
  Vector3 Rotation() const override { return {flipX ? -180.0f : 0, flipY ? -180.0f : 0, angle}; }

  const std::string& State() const override { return state; }
  void SetState(std::string value) override { state = std::move(value); }
  const std::string& SubState() const override { return subState; }
  void SetSubState(std::string value) override { subState = std::move(value); }
  uint32_t Stage() const override { return stage; }
  void SetStage(uint32_t value) override { stage = value; }
  int64_t Insects() const override { return insects; }
  void SetInsects(int64_t value) override { insects = value; }

  DateTime ConstructionTime() const override;
  void SetConstructionTime(DateTime time) override;
  DateTime EndTime() const override;
  void SetEndTime(DateTime time) override;

  int MaxContracts() const override { return maxContracts; }
  const std::vector<Ref<Contract>>& Contracts() const override { return contracts; }
  void SetContracts(std::vector<Ref<Contract>> value) override { contracts = std::move(value); }
  void AddContract(Ref<Contract> contract) override { contracts.push_back(std::move(contract)); }
  const std::vector<Ref<ContractState>>& ContractStates() const override { return contractStates; }
  void SetContractStates(std::vector<Ref<ContractState>> value) override { contractStates = std::move(value); }

  const std::vector<Ref<Order>>& Orders() const override { return orders; }
  void SetOrders(std::vector<Ref<Order>> value) override { orders = std::move(value); }
  void AddOrder(Ref<Order> order) override { orders.push_back(std::move(order)); }
  int CurrentOrderIndex() const override { return currentOrderIndex; }

  Json& Data() override { return data; }
  std::vector<Ref<SubLocationItemModel>>& SubItems() override { return subItems; }
  const std::vector<Ref<LocationItemModel>>& SubModels() const override { return _subModels; }
  void UpdateSubModel(Ref<LocationItemModel> subModel) override;

  const std::string& FlashUid() const override { return _flashUid; }
  void SetFlashUid(std::string value) override { _flashUid = std::move(value); }
  const std::string& FlashState() const override { return _flashState; }
  void SetFlashState(std::string value) override { _flashState = std::move(value); }
  bool IsDummy() const override { return _isDummy; }
  void SetIsDummy(bool value) override { _isDummy = value; }

  std::string uid;
  int col = 0;
  int row = 0;
  std::string state;
  std::string subState;
  uint32_t endTime = 0;
  int currentOrderIndex = 0;
  std::string parentUid;  // Of the item that this is a part of.
  // Makes the builder register the item under its uid, so that parts whose parentUid equals it are
  // gathered here. It is looked at only when parentUid is empty.
  bool isParent = false;
  uint32_t cs_time = 0;  // The end of construction.
  int maxContracts = 0;
  uint32_t stage = 0;
  std::vector<Ref<Contract>> contracts;
  std::vector<Ref<ContractState>> contractStates;
  std::vector<Ref<Order>> orders;
  std::vector<Ref<SubLocationItemModel>> subItems;
  // On conversion the legacy data replaces this only if it has entries, so values that the
  // conversion itself put here outlast an empty legacy object.
  Json data = Json::Object();
  int64_t insects = 0;
  float angle = 0;
  bool flipX = false;

  // Not stored.
  bool flipY = false;
  bool IsSubModel = false;
  // The builder clears the flag as it reads it. A flag on a part causes the item that holds the
  // part to be written.
  bool NeedsWriteBack = false;  // Its conversion has changed it, and must not be done a second time.
  // Asked for a whole when no parent is registered for this part. It may be unset or return null,
  // and then the part itself becomes the item.
  std::function<Ref<LocationItemModel>(const std::string& partState)> CreateUnionParentModel;

private:
  uint32_t _itemId;
  std::string _flashUid;
  std::string _flashState;
  std::vector<Ref<LocationItemModel>> _subModels;
  bool _isDummy = false;
};

}  // namespace Tidewell
