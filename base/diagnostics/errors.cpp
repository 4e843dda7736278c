#include "base/diagnostics/errors.h"

namespace Tidewell {

std::string MessageOf(const std::exception_ptr& error) {
  if (!error) return {};
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& exception) {
    return exception.what();
  } catch (...) {
    return "An unknown error occurred.";
  }
}

bool IsCancellation(const std::exception_ptr& error) {
  if (!error) return false;
  if (error == Cancellation()) return true;
  try {
    std::rethrow_exception(error);
  } catch (const CancelledError&) {
    return true;
  } catch (...) {
    return false;
  }
}

const std::exception_ptr& Cancellation() {
  static const std::exception_ptr cancellation = std::make_exception_ptr(CancelledError());
  return cancellation;
}

}  // namespace Tidewell
