#pragma once

#include "base/object/object.h"
#include "base/stored/asset_reference.h"

namespace Tidewell {

// A member of a process list that serves one location, which can be changed before it runs.
class ILocationConfigHolder : public virtual Object {
public:
  virtual const AssetReference& LocationConfigReference() const = 0;
  virtual void SetLocationConfigReference(const AssetReference& reference) = 0;
  virtual const std::type_info& GetConfigReferenceType() const = 0;
};

}  // namespace Tidewell
