#pragma once

#include "base/object/object.h"

namespace Tidewell {

// Sends by itself for as long as the network service runs.
class IAutoRequestSender : public virtual Object {
public:
  virtual void Start() = 0;
  virtual void Stop() = 0;

  // Sends what it holds now.
  virtual void Flush() = 0;
};

}  // namespace Tidewell
