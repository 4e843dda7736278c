#include "game/social/clans/neighborhood_model.h"

#include "base/json/json.h"

namespace Tidewell {

Ref<NeighborhoodModel> NeighborhoodModel::FromJson(const Json& json) {
  const auto model = New<NeighborhoodModel>();
  model->Id = json.Get<int64_t>("_id");
  model->Name = json.Get<std::string>("name");
  model->Description = json.Get<std::string>("description");
  model->LogoCode = json.Get<uint32_t>("logo");
  model->AdminId = json.Get<std::string>("admin");
  model->Players = json.Get<std::vector<std::string>>("players");
  model->Elders = json.Get<std::vector<std::string>>("elder");
  return model;
}

}  // namespace Tidewell
