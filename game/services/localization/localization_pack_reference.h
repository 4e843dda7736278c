#pragma once

#include "base/object/object.h"
#include "base/stored/asset_reference.h"

namespace Tidewell {

// A config that brings texts of its own, in the localisation pack that it names.
class ILocalizationPackReferenceConfig : public virtual Object {
public:
  virtual const AssetReference& LocalizationPack() const = 0;
  virtual void SetLocalizationPack(AssetReference pack) = 0;
};

}  // namespace Tidewell
