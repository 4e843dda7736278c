#pragma once

#include "base/json/json.h"
#include "base/object/object.h"

namespace Tidewell {

class Contract;

// Something an item carries inside it: a yard's animal, a pier's ship.
class SubLocationItemModel final : public virtual Object {
public:
  static Ref<SubLocationItemModel> FromJson(const Json& json);
  Json ToJson() const;

  std::string Uid;
  int Column = 0;
  int Row = 0;
  std::string State;
  std::vector<Json> FlashContracts;  // Four values for each contract.
  Json Data = Json::Object();

  // Not stored.
  uint32_t ItemId = 0;
  std::vector<Ref<Contract>> Contracts;
};

}  // namespace Tidewell
