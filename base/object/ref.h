#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

namespace Tidewell {

[[noreturn]] void ThrowNullReference();

// Shared ownership of an Object. Going through a null Ref throws NullReferenceError. T may be forward-declared
// wherever the Ref is only held, copied or compared.
template <class T>
class Ref {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  explicit Ref(std::shared_ptr<T> pointer) : _pointer(std::move(pointer)) {}

  // Joins the owners of an object made by New, so `this` can be passed wherever a Ref is asked for.
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(U* object) : _pointer(object ? std::shared_ptr<T>(object->shared_from_this(), object) : nullptr) {}

  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(Ref<U> other) : _pointer(std::move(other._pointer)) {}

  T* operator->() const { return &**this; }
  T& operator*() const {
    if (!_pointer) ThrowNullReference();
    return *_pointer;
  }

  T* Get() const { return _pointer.get(); }
  const std::shared_ptr<T>& Shared() const { return _pointer; }
  explicit operator bool() const { return _pointer != nullptr; }

  bool operator==(const Ref&) const = default;
  bool operator==(std::nullptr_t) const { return !_pointer; }

  // Identity across types: two views of one object are equal.
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return !_pointer.owner_before(other._pointer) && !other._pointer.owner_before(_pointer);
  }

private:
  template <class>
  friend class Ref;

  std::shared_ptr<T> _pointer;
};

template <class T>
Ref(T*) -> Ref<T>;

// A pointer back to an owner, or to anything that must not be kept alive from here.
template <class T>
class Weak {
public:
  Weak() = default;
  Weak(std::nullptr_t) {}

  template <class U>
    requires std::is_convertible_v<U*, T*>
  Weak(const Ref<U>& object) : _pointer(Ref<T>(object).Shared()) {}

  template <class U>
    requires std::is_convertible_v<U*, T*>
  Weak(U* object) : Weak(Ref<T>(object)) {}

  Ref<T> Lock() const { return Ref<T>(_pointer.lock()); }
  Ref<T> operator->() const { return Lock(); }
  explicit operator bool() const { return !_pointer.expired(); }

private:
  std::weak_ptr<T> _pointer;
};

template <class T>
Weak(T*) -> Weak<T>;

}  // namespace Tidewell

template <class T>
struct std::hash<Tidewell::Ref<T>> {
  size_t operator()(const Tidewell::Ref<T>& object) const noexcept { return std::hash<T*>{}(object.Get()); }
};
