#pragma once

#include <string>

#include "base/object/object.h"

namespace Tidewell {

// What a purchase for real money buys: a bank pack, an offer, a season of the pass.
class IPurchaseSource : public virtual Object {
public:
  virtual const std::string& SourceUid() const = 0;
};

}  // namespace Tidewell
