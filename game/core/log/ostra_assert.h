/*
 * Precondition checks that report a failure by throwing AssertionError.
 */
#pragma once

#include <string>

#include "base/diagnostics/errors.h"

namespace Tidewell {

class AssertionError : public Error {
public:
  using Error::Error;
};

// Checks that throw, and log nothing.
struct OstraAssert {
  static void IsFalse(bool condition, const std::string& message) {
    if (condition) throw AssertionError(message);
  }

  // Works for whatever type has operator!, so a zero number fails just as a null pointer does.
  template <class T>
  static void IsNotNull(const T& value, const std::string& message) {
    IsFalse(!value, message);
  }
};

}  // namespace Tidewell
