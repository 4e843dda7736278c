#pragma once

#include "base/json/json.h"
#include "base/math/vector.h"
#include "base/object/object.h"
#include "base/time/date_time.h"

namespace Tidewell {

class Contract;
class ContractState;
class LocationItemModel;
class Order;
class SubLocationItemModel;

// What is known of an item even before its record has been converted.
class ILocationItemInfo : public virtual Object {
public:
  virtual uint32_t ItemId() const = 0;                 // Unique in its location.
  virtual const std::string& Uid() const = 0;          // Of its kind, as stored.
  virtual const std::string& MigratedUid() const = 0;  // Of its config.
};

// The record of one item. Change it in place, then hand it to ILocationItemsModel::SetLocationItemModel to save it.
class ILocationItemModel : public ILocationItemInfo {
public:
  virtual int Column() const = 0;
  virtual int Row() const = 0;
  virtual Vector2Int AxialPosition() const = 0;
  virtual void SetAxialPosition(Vector2Int cell) = 0;
  virtual Vector3 Rotation() const = 0;

  virtual const std::string& State() const = 0;
  virtual void SetState(std::string value) = 0;
  virtual const std::string& SubState() const = 0;
  virtual void SetSubState(std::string value) = 0;
  virtual uint32_t Stage() const = 0;
  virtual void SetStage(uint32_t value) = 0;
  virtual int64_t Insects() const = 0;
  virtual void SetInsects(int64_t value) = 0;

  // Both are 1970 when there is none.
  virtual DateTime ConstructionTime() const = 0;
  virtual void SetConstructionTime(DateTime time) = 0;
  virtual DateTime EndTime() const = 0;
  virtual void SetEndTime(DateTime time) = 0;

  virtual int MaxContracts() const = 0;
  virtual const std::vector<Ref<Contract>>& Contracts() const = 0;
  virtual void SetContracts(std::vector<Ref<Contract>> value) = 0;
  virtual void AddContract(Ref<Contract> contract) = 0;
  virtual const std::vector<Ref<ContractState>>& ContractStates() const = 0;
  virtual void SetContractStates(std::vector<Ref<ContractState>> value) = 0;

  virtual const std::vector<Ref<Order>>& Orders() const = 0;
  virtual void SetOrders(std::vector<Ref<Order>> value) = 0;
  virtual void AddOrder(Ref<Order> order) = 0;
  virtual int CurrentOrderIndex() const = 0;

  // An object of free values.
  virtual Json& Data() = 0;
  virtual std::vector<Ref<SubLocationItemModel>>& SubItems() = 0;

  // The parts of an item that is stored as several records. A part renews the one with its item id.
  virtual const std::vector<Ref<LocationItemModel>>& SubModels() const = 0;
  virtual void UpdateSubModel(Ref<LocationItemModel> subModel) = 0;

  // When set, the uid and state under which the item is stored.
  virtual const std::string& FlashUid() const = 0;
  virtual void SetFlashUid(std::string value) = 0;
  virtual const std::string& FlashState() const = 0;
  virtual void SetFlashState(std::string value) = 0;

  // Its config is missing, and a placeholder stands in for it.
  virtual bool IsDummy() const = 0;
  virtual void SetIsDummy(bool value) = 0;
};

}  // namespace Tidewell
