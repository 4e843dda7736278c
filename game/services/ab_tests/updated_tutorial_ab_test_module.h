#pragma once

#include <string>

#include "base/object/object.h"

namespace Tidewell {

// The cohort with the shorter tutorial. Its players feed a whole yard in one sweep.
class IUpdatedTutorialAbTestModule : public virtual Object {
public:
  // The quest that opens the event locations.
  virtual const std::string& LocationEnableQuestUid() const = 0;
};

}  // namespace Tidewell
