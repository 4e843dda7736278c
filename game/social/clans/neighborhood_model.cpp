#include "game/social/clans/neighborhood_model.h"

#include "base/json/json.h"

namespace Tidewell {

NeighborhoodModel NeighborhoodModel::FromJson(const Json& json) {
  return {.Id = json.Get<int64_t>("_id"),
          .Name = json.Get<std::string>("name"),
          .Description = json.Get<std::string>("description"),
          .LogoCode = json.Get<uint32_t>("logo"),
          .AdminId = json.Get<std::string>("admin"),
          .Players = json.Get<std::vector<std::string>>("players"),
          .Elders = json.Get<std::vector<std::string>>("elder")};
}

}  // namespace Tidewell
