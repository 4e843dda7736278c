#pragma once

#include <vector>

#include "base/stored/asset.h"
#include "base/stored/stored.h"

namespace Tidewell {

// Something a feature attaches to another feature's config.
class ITrait : public virtual Object {};

class IConfig : public virtual Object {
public:
  virtual const std::string& Uid() const = 0;
  virtual const std::vector<Ref<ITrait>>& Traits() const = 0;

  // The first trait that is a T, or null.
  template <class T>
  Ref<T> TryGetTrait() const {
    for (const auto& trait : Traits())
      if (Ref<T> found = As<T>(trait)) return found;
    return nullptr;
  }

  template <class T>
  Ref<T> GetTrait() const {
    Ref<T> trait = TryGetTrait<T>();
    if (!trait) ThrowTraitNotFound(typeid(T));
    return trait;
  }

private:
  [[noreturn]] void ThrowTraitNotFound(const std::type_info& trait) const;
};

// A config asset. Its uid is the last step of its address; it is never changed at run time.
class BaseConfig : public Asset, public virtual IConfig {
public:
  const std::string& Uid() const override { return Name(); }
  const std::vector<Ref<ITrait>>& Traits() const override { return _traits; }

private:
  std::vector<Ref<ITrait>> _traits;

  STORED(BaseConfig, Asset, _traits);
};

}  // namespace Tidewell
