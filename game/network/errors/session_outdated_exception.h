#pragma once

#include "base/diagnostics/errors.h"

namespace Tidewell {

// The account has been opened somewhere else since this session read its state.
class SessionOutdatedException : public Error {
public:
  using Error::Error;
};

}  // namespace Tidewell
