/*
 * Separates the making of instances from their reuse. DelegateFactory forwards both calls to its
 * callbacks, while SmartFactory asks a pool first and turns to the wrapped factory when the pool
 * has nothing to give or refuses what is returned.
 */
#pragma once

#include <functional>

#include "game/core/pools/simple_pool.h"

namespace Tidewell {

// Makes instances from models, and takes them back.
template <class TInstance, class TModel>
class IFactory : public virtual Object {
public:
  virtual TInstance Create(const TModel& model) = 0;
  virtual void Destroy(const TInstance& instance) = 0;
};

// A factory made of two callbacks.
template <class TInstance, class TModel>
class DelegateFactory final : public IFactory<TInstance, TModel> {
public:
  DelegateFactory(std::function<TInstance(const TModel&)> onCreate, std::function<void(const TInstance&)> onDestroy)
      : _onCreate(std::move(onCreate)), _onDestroy(std::move(onDestroy)) {}

  TInstance Create(const TModel& model) override { return _onCreate(model); }
  void Destroy(const TInstance& instance) override { _onDestroy(instance); }

private:
  std::function<TInstance(const TModel&)> _onCreate;
  std::function<void(const TInstance&)> _onDestroy;
};

// A pool in front of another factory.
template <class TInstance, class TModel>
class SmartFactory final : public IFactory<TInstance, TModel> {
public:
  SmartFactory(Ref<IFactory<TInstance, TModel>> factory, Ref<IPool<TInstance>> pool)
      : _factory(std::move(factory)), _pool(std::move(pool)) {}

  TInstance Create(const TModel& model) override {
    const std::optional<TInstance> reused = _pool->TryPop();
    if (!reused) return _factory->Create(model);
    // A reused instance comes back as it was left, perhaps made for another model, so this
    // callback is the place to fit it to the new one.
    if (OnPop) OnPop(*reused, model);
    return *reused;
  }

  void Destroy(const TInstance& instance) override {
    // The wrapped factory destroys only what the pool refuses. SimplePool accepts everything, so
    // with it an instance goes back into stock and the next Create hands it out again.
    if (!_pool->TryPush(instance))
      _factory->Destroy(instance);
    else if (OnPush)
      OnPush(instance);
  }

  std::function<void(const TInstance&, const TModel&)> OnPop;  // Not called for a new instance.
  // Runs once the instance is already in the pool, and not for one that the pool refused.
  std::function<void(const TInstance&)> OnPush;

private:
  Ref<IFactory<TInstance, TModel>> _factory;
  Ref<IPool<TInstance>> _pool;
};

}  // namespace Tidewell
