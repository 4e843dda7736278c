#pragma once

#include <string>
#include <typeinfo>

#include "base/object/ref.h"

namespace Tidewell {

class StoredFields;
struct LiveCount;

// The base of everything with identity. Always derive with `public virtual Object`, interfaces too, so that a class
// with several interfaces is still one object. Make instances with New.
class Object : public std::enable_shared_from_this<Object> {
public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // The class's name without namespaces, such as "FieldState".
  const std::string& TypeName() const;

  // False once a scene object or component has been destroyed. It stays valid memory while it is held.
  virtual bool IsAlive() const { return true; }

  // Filled in by STORED.
  virtual void ListStored(StoredFields&) {}

  // Whether a deep copy of whoever holds this object copies it too. Assets and scene objects are shared instead.
  virtual bool IsCopiedWithOwner() const { return true; }

protected:
  Object() = default;

  // The second step of New: virtual calls and handing out `this` are allowed here. Stored fields are not loaded yet.
  virtual void OnConstructed() {}

private:
  template <class T, class... Args>
  friend Ref<T> New(Args&&... args);

  static LiveCount& LiveCountOf(const std::type_info& type);
  void FinishConstruction(LiveCount& count);

  LiveCount* _liveCount = nullptr;
};

template <class T, class... Args>
Ref<T> New(Args&&... args) {
  static LiveCount& count = Object::LiveCountOf(typeid(T));
  // Not make_shared: its control block costs twice as much to compile, for every class.
  Ref<T> object(std::shared_ptr<T>(new T(std::forward<Args>(args)...)));
  static_cast<Object&>(*object).FinishConstruction(count);
  return object;
}

const std::string& SimpleTypeName(const std::type_info& type);
const std::string& FullTypeName(const std::type_info& type);

template <class T>
const std::string& TypeNameOf() {
  return SimpleTypeName(typeid(T));
}

[[noreturn]] void ThrowInvalidCast(const Object& object, const std::type_info& wanted);

// The object as a T, across interfaces too; null when it is null or no T.
template <class T, class U>
Ref<T> As(const Ref<U>& object) {
  T* const cast = dynamic_cast<T*>(object.Get());
  return cast ? Ref<T>(std::shared_ptr<T>(object.Shared(), cast)) : nullptr;
}

// Like As, but an object of another type is an InvalidCastError. Null stays null.
template <class T, class U>
Ref<T> Cast(const Ref<U>& object) {
  Ref<T> cast = As<T>(object);
  if (object && !cast) ThrowInvalidCast(*object, typeid(T));
  return cast;
}

template <class T, class U>
bool Is(const Ref<U>& object) {
  return dynamic_cast<T*>(object.Get()) != nullptr;
}

// Neither null nor destroyed.
template <class T>
bool Alive(const Ref<T>& object) {
  return object && object->IsAlive();
}

template <class T>
bool Alive(const Weak<T>& object) {
  return Alive(object.Lock());
}

}  // namespace Tidewell
