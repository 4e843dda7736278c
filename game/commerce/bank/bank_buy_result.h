#pragma once

#include <string>

namespace Tidewell {

// How a bank purchase has ended; `Reason` is the message of a failure.
struct BankBuyResult {
  std::string ConsumableUid;
  std::string ProductId;
  int Amount = 0;
  bool Success = false;
  std::string Reason;
};

}  // namespace Tidewell
