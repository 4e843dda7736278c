#pragma once

#include "base/stored/asset_reference.h"
#include "game/core/providers/i_provider.h"

namespace Tidewell {

// Names the template that carries the handlers of targets. It must run before any element shows.
class IUIHandlersDataProvider : public virtual IDataProvider {
public:
  virtual const AssetReference& ContextHandlers() const = 0;
};

}  // namespace Tidewell
