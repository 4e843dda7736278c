#pragma once

#include "base/object/object.h"
#include "engine/mobile/ad_sdk.h"

namespace Tidewell {

// The network's record of one ad, passed on unchanged for the ad analytics.
class MediationAdInfo final : public virtual Object {
public:
  explicit MediationAdInfo(AdInfo info) : Info(std::move(info)) {}

  const std::string& NetworkName() const { return Info.NetworkName; }

  AdInfo Info;
};

}  // namespace Tidewell
