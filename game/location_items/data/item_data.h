#pragma once

#include <string>

#include "base/json/json.h"
#include "base/object/object.h"

namespace Tidewell {

// A typed entry of an item record's data. Its key is a state's id followed by the name of its class.
class IData : public virtual Object {
public:
  virtual std::string Key() const = 0;
  virtual Json Value() const = 0;
  virtual void Init(const std::string& stateId, const Json& value) = 0;
  virtual bool TryParse(const std::string& key, const Json& value) = 0;
};

}  // namespace Tidewell
