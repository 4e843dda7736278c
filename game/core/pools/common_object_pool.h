#pragma once

#include <functional>
#include <vector>

#include "base/diagnostics/errors.h"
#include "game/core/collections/lists.h"

namespace Tidewell {

// An object that resets itself on its way out of a pool and into it.
class IPoolObject : public virtual Object {
public:
  virtual void Reinit() = 0;
  virtual void CleanUp() = 0;
};

// A pool of IPoolObjects that makes a new one when it has none left.
template <class T>
class CommonObjectPool {
public:
  using Creator = std::function<Ref<T>()>;

  explicit CommonObjectPool(Creator creator) { ChangeCreator(std::move(creator)); }

  void ChangeCreator(Creator creator) {
    if (!creator) throw NullReferenceError("Delegate is null.");
    _creator = std::move(creator);
  }

  void Precreate(int count) {
    for (int made = 0; made < count; ++made) Release(_creator());
  }

  Ref<T> Get() {
    if (_stack.empty()) return _creator();
    Ref<T> object = Pop(_stack);
    object->Reinit();
    return object;
  }

  void Release(Ref<T> object) {
    object->CleanUp();
    _stack.push_back(std::move(object));
  }

  void Release(const std::vector<Ref<T>>& objects) {
    for (const Ref<T>& object : objects) Release(object);
  }

  void Clear() { _stack.clear(); }
  void Clear(const std::function<void(const Ref<T>&)>& disposer) {
    while (!_stack.empty()) disposer(Pop(_stack));
  }

private:
  std::vector<Ref<T>> _stack;
  Creator _creator;
};

}  // namespace Tidewell
