#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/object/object.h"

namespace Tidewell {

class Json;

// A clan as the clan server sends it. Id 0 is no clan.
class NeighborhoodModel final : public virtual Object {
public:
  int64_t Id = 0;
  std::string Name;
  std::string Description;
  uint32_t LogoCode = 0;  // Packed emblem parts.
  std::string AdminId;
  std::vector<std::string> Players;  // Member player ids.
  std::vector<std::string> Elders;

  // A real clan: an id and a name.
  bool IsValid() const { return Id != 0 && !Name.empty(); }

  static Ref<NeighborhoodModel> FromJson(const Json& json);
};

// Whether a record stands for a real clan; no record is no clan.
inline bool IsValidClan(const Ref<NeighborhoodModel>& model) { return model && model->IsValid(); }

}  // namespace Tidewell
