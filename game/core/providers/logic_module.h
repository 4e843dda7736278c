#pragma once

#include <vector>

#include "base/async/when.h"

namespace Tidewell {

// A small unit inside a feature, started and ended by its owner.
class ILogicModule : public virtual Object {
public:
  virtual Task<> Initialize() = 0;
  virtual void Release() = 0;
};

class BaseLogicModule : public virtual ILogicModule {
public:
  Task<> Initialize() override { return OnInitialize(); }
  void Release() override { OnRelease(); }

protected:
  virtual Task<> OnInitialize() { return {}; }
  virtual void OnRelease() {}
};

// Starts them all, in order, and waits for them together.
template <class Modules>
Task<> InitializeAll(const Modules& modules) {
  std::vector<Task<>> starts;
  for (const auto& module : modules) starts.push_back(module->Initialize());
  return WhenAll(std::move(starts));
}

template <class Modules>
void ReleaseAll(const Modules& modules) {
  for (const auto& module : modules) module->Release();
}

}  // namespace Tidewell
