/*
 * Reads and writes the record of something carried inside an item; ItemId and Contracts take no
 * part and keep their defaults after reading.
 */
#include "game/profile/items/sub_location_item_model.h"

#include "game/profile/items/record_json.h"

namespace Tidewell {

Ref<SubLocationItemModel> SubLocationItemModel::FromJson(const Json& json) {
  auto model = New<SubLocationItemModel>();
  model->Uid = json.Get<std::string>("uid");
  model->Column = json.Get<int>("col");
  model->Row = json.Get<int>("row");
  model->State = json.Get<std::string>("state");
  model->FlashContracts = json.Get<std::vector<Json>>("contracts");
  model->Data = DataOf(json);
  return model;
}

// Empty texts, contracts and data are left out, but the position is written even at 0, 0.
Json SubLocationItemModel::ToJson() const {
  return RecordJson({{"uid", UnlessEmpty(Uid)},
                     {"col", Column},
                     {"row", Row},
                     {"state", UnlessEmpty(State)},
                     {"contracts", UnlessEmpty(FlashContracts)},
                     {"data", UnlessEmpty(Data)}});
}

}  // namespace Tidewell
