#pragma once

#include <cstdint>
#include <string>

#include "base/object/object.h"

namespace Tidewell {

// What the state server said beside the state, and wants back with every write.
class IResponseModel : public virtual Object {
public:
  virtual std::string ServerVersion() const = 0;
  virtual std::string SessionId() const = 0;

  // The id of the next write. Setting it changes nothing on the server.
  virtual uint32_t RequestId() const = 0;
  virtual void SetRequestId(uint32_t requestId) = 0;
};

}  // namespace Tidewell
