#pragma once

#include "base/object/object.h"

namespace Tidewell {

class Json;

// Reads itself from a JSON object, and writes itself into one.
class ISerializable : public virtual Object {
public:
  virtual bool TryDeserialize(const Json& input) = 0;
  virtual bool TrySerialize(Json& output) const = 0;
};

}  // namespace Tidewell
