/*
 * Reads and writes the legacy form of an item's record, and carries the values common to all items
 * between it and the new model. What differs by kind of item, such as contracts and orders, is
 * left to the item's own migration.
 */
#include "game/profile/items/old_location_item_model.h"

#include "game/profile/items/location_item_model.h"
#include "game/profile/items/order.h"
#include "game/profile/items/record_json.h"
#include "game/profile/items/sub_location_item_model.h"

namespace Tidewell {

// Sets neither the item id nor the migrated uid, which are not in the record; the builder adds
// both after reading.
Ref<OldLocationItemModel> OldLocationItemModel::FromJson(const Json& json) {
  auto model = New<OldLocationItemModel>();
  model->_uid = json.Get<std::string>("uid");
  model->Column = json.Get<int>("col");
  model->Row = json.Get<int>("row");
  model->State = json.Get<std::string>("state");
  model->SubState = json.Get<std::string>("subState");
  model->ConstructionTime = json.Get<uint32_t>("cs_time");
  model->MaxContracts = json.Get<int>("maxContracts");
  // Contracts and their states stay raw JSON here, so their layout is not interpreted at this
  // point.
  model->Contracts = json.Get<std::vector<Json>>("contracts");
  model->ContractStates = json.Get<std::vector<Json>>("contractStates");
  model->Orders = json.Get<std::vector<Ref<OldOrders>>>("orders");
  model->CurrentOrderIndex = json.Get<int>("currentOrderIndex");
  model->SubItems = json.Get<std::vector<Ref<SubLocationItemModel>>>("subItems");
  model->Data = DataOf(json);
  model->Bees = json.Get<int64_t>("bees");
  model->BuildTime = json.Get<uint32_t>("buildTime");
  return model;
}

// Empty texts, orders and sub-items become null and are left out by RecordJson, whereas zeros are
// written: an item at column 0 still stores "col".
Json OldLocationItemModel::ToJson() const {
  return RecordJson({{"uid", UnlessEmpty(_uid)},
                     {"col", Column},
                     {"row", Row},
                     {"state", UnlessEmpty(State)},
                     {"subState", UnlessEmpty(SubState)},
                     {"cs_time", ConstructionTime},
                     {"maxContracts", MaxContracts},
                     {"contracts", Json::From(Contracts)},
                     {"contractStates", Json::From(ContractStates)},
                     {"orders", UnlessEmpty(Orders)},
                     {"currentOrderIndex", CurrentOrderIndex},
                     {"subItems", UnlessEmpty(SubItems)},
                     {"data", Data},
                     {"bees", Bees},
                     {"buildTime", BuildTime}});
}

void OldLocationItemModel::CopyCommonValuesTo(LocationItemModel& model) const {
  model.endTime = BuildTime;
  model.cs_time = ConstructionTime;
  model.insects = Bees;
  // An empty legacy object must not wipe out data that the migration has already put into the
  // model.
  if (Data.Size() > 0) model.data = Data;
}

// Unlike the other direction, this takes the data over even when it is empty, so entries removed
// from the model vanish here too.
void OldLocationItemModel::CopyCommonValuesFrom(const LocationItemModel& model) {
  BuildTime = model.endTime;
  ConstructionTime = model.cs_time;
  Bees = model.insects;
  Data = model.data;
  MaxContracts = static_cast<int>(model.contracts.size());
}

}  // namespace Tidewell
