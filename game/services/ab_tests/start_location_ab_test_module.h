#pragma once

#include <string>

#include "base/object/object.h"
#include "base/object/ref.h"

namespace Tidewell {

class IPermanentExpeditionDescriptionConfig;

// Puts another permanent expedition in the place of one, and swaps the assets that go with it.
class IStartLocationAbTestModule : public virtual Object {
public:
  virtual const Ref<IPermanentExpeditionDescriptionConfig>& DescriptionReplacementConfig() const = 0;
  virtual const std::string& DefaultLocationUid() const = 0;
  // Must be finished first, wherever the replaced location had to be.
  virtual const std::string& PreviousLocationUid() const = 0;
};

}  // namespace Tidewell
