#pragma once

#include "base/async/task.h"
#include "base/object/object.h"

namespace Tidewell {

// A service that providers of one kind hand their data to while they run.
template <class TProvider>
class IProviderContainer : public virtual Object {
public:
  virtual Task<> AddProvider(Ref<TProvider> provider) = 0;
  virtual void RemoveProvider(const Ref<TProvider>& provider) = 0;
};

}  // namespace Tidewell
