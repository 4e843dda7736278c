#pragma once

#include "base/diagnostics/errors.h"

namespace Tidewell {

// A stored state that cannot be brought into the current layout.
class MigrationException : public Error {
public:
  using Error::Error;
};

}  // namespace Tidewell
