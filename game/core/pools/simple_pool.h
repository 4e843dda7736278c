#pragma once

#include <optional>
#include <vector>

#include "base/object/object.h"

namespace Tidewell {

// Where instances wait to be used again.
template <class T>
class IPool : public virtual Object {
public:
  virtual std::optional<T> TryPop() = 0;
  virtual bool TryPush(T instance) = 0;
};

// Takes every instance, and hands out the latest first.
template <class T>
class SimplePool final : public IPool<T> {
public:
  std::optional<T> TryPop() override {
    if (_instances.empty()) return std::nullopt;
    T instance = std::move(_instances.back());
    _instances.pop_back();
    return instance;
  }

  bool TryPush(T instance) override {
    _instances.push_back(std::move(instance));
    return true;
  }

private:
  std::vector<T> _instances;
};

}  // namespace Tidewell
