/*
 * Maps an item's record to a model and back, and converts its stored times and cell for callers.
 * FromJson and ToJson mirror each other key by key, and the setters change the model in memory
 * without saving it.
 */
#include "game/profile/items/location_item_model.h"

#include "game/core/time/time_utility.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/order.h"
#include "game/profile/items/record_json.h"
#include "game/profile/items/sub_location_item_model.h"

namespace Tidewell {

// The item id is not among the keys, so it has to come from outside the record. The parts kept by
// UpdateSubModel are not read either; a freshly read model has none.
Ref<LocationItemModel> LocationItemModel::FromJson(const Json& json) {
  auto model = New<LocationItemModel>();
  model->uid = json.Get<std::string>("uid");
  model->col = json.Get<int>("col");
  model->row = json.Get<int>("row");
  model->state = json.Get<std::string>("state");
  model->subState = json.Get<std::string>("subState");
  model->endTime = json.Get<uint32_t>("endTime");
  model->currentOrderIndex = json.Get<int>("currentOrderIndex");
  model->parentUid = json.Get<std::string>("parentUid");
  model->isParent = json.Get<bool>("isParent");
  model->cs_time = json.Get<uint32_t>("cs_time");
  model->maxContracts = json.Get<int>("maxContracts");
  model->stage = json.Get<uint32_t>("stage");
  model->contracts = json.Get<std::vector<Ref<Contract>>>("contracts");
  model->contractStates = json.Get<std::vector<Ref<ContractState>>>("contractStates");
  model->orders = json.Get<std::vector<Ref<Order>>>("orders");
  model->subItems = json.Get<std::vector<Ref<SubLocationItemModel>>>("subItems");
  model->data = DataOf(json);
  model->insects = json.Get<int64_t>("insects");
  model->angle = json.Get<float>("angle");
  // The stored key is "flip" although the member is flipX. Both directions must keep using the
  // short name, or flipped items would lose their setting on loading.
  model->flipX = json.Get<bool>("flip");
  return model;
}

// A field missing here, or written under a key other than the one FromJson reads, is lost at the
// next save and load.
Json LocationItemModel::ToJson() const {
  return RecordJson({{"uid", UnlessEmpty(uid)},
                     {"col", col},
                     {"row", row},
                     {"state", UnlessEmpty(state)},
                     {"subState", UnlessEmpty(subState)},
                     {"endTime", endTime},
                     {"currentOrderIndex", currentOrderIndex},
                     {"parentUid", UnlessEmpty(parentUid)},
                     {"isParent", isParent},
                     {"cs_time", cs_time},
                     {"maxContracts", maxContracts},
                     {"stage", stage},
                     {"contracts", Json::From(contracts)},
                     {"contractStates", Json::From(contractStates)},
                     {"orders", Json::From(orders)},
                     {"subItems", Json::From(subItems)},
                     {"data", data},
                     {"insects", insects},
                     {"angle", angle},
                     {"flip", flipX}});
}

void LocationItemModel::SetAxialPosition(Vector2Int cell) {
  // X is the column and Y the row: cell (3, 7) gives col 3 and row 7.
  col = cell.X;
  row = cell.Y;
}

// Both times are held as server time numbers and converted on each call, so the fields and the
// dates cannot drift apart. A stored 0 comes out as the 1970 date that stands for no time.
DateTime LocationItemModel::ConstructionTime() const { return ToDateTime(cs_time); }
void LocationItemModel::SetConstructionTime(DateTime time) { cs_time = ToServerTime(time); }
DateTime LocationItemModel::EndTime() const { return ToDateTime(endTime); }
void LocationItemModel::SetEndTime(DateTime time) { endTime = ToServerTime(time); }

void LocationItemModel::UpdateSubModel(Ref<LocationItemModel> subModel) {
  // Removing any part with the same item id first keeps one part per id. The renewed part goes to
  // the end: with parts 5 and 6, updating 5 leaves 6, 5. The erase must come before the push,
  // because the move empties subModel, whose id the comparison needs.
  std::erase_if(_subModels, [&](const auto& part) { return part->ItemId() == subModel->ItemId(); });
  _subModels.push_back(std::move(subModel));
}

}  // namespace Tidewell
