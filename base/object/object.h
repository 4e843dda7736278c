#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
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

namespace Detail {

// New asks for one piece of memory: the object, and after it the shared count, whose type is the same for every
// class, so that no class costs the compiler a count of its own. The object is destroyed with its last Ref, and the
// memory goes with its last Weak.
inline constexpr std::size_t ObjectCountRoom = 64;

constexpr std::size_t ObjectCountOffset(std::size_t objectSize) {
  return (objectSize + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);
}

void* TakeObjectMemory(std::size_t countOffset);
void GiveObjectMemory(void* block) noexcept;
// Shares the object made at the start of `block`; on a failure it has been destroyed and its memory given back.
std::shared_ptr<Object> AdoptObject(Object* object, void* block, std::size_t countOffset);

}  // namespace Detail

template <class T, class... Args>
Ref<T> New(Args&&... args) {
  static LiveCount& count = Object::LiveCountOf(typeid(T));
  Ref<T> object;
  if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
    object = Ref<T>(std::shared_ptr<T>(new T(std::forward<Args>(args)...)));
  } else {
    constexpr std::size_t offset = Detail::ObjectCountOffset(sizeof(T));
    void* const block = Detail::TakeObjectMemory(offset);
    T* made = nullptr;
    try {
      made = ::new (block) T(std::forward<Args>(args)...);
    } catch (...) {
      Detail::GiveObjectMemory(block);
      throw;
    }
    object = Ref<T>(std::shared_ptr<T>(Detail::AdoptObject(made, block, offset), made));
  }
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

namespace Detail {

// What a cast found for one vtable; see CastByVtable.
struct FoundCast {
  static constexpr ptrdiff_t NoT = PTRDIFF_MIN;
  const void* Vtable = nullptr;
  const void* Cast = nullptr;
  ptrdiff_t Shift = NoT;
};
inline constexpr size_t FoundCastSets = 2048;
extern thread_local constinit FoundCast FoundCasts[FoundCastSets][2];

// dynamic_cast, for the casts that run all the time: a search of a scene for a kind of component, an event handed to
// whoever takes it. Where the T part of an object lies from its U part depends on nothing but the vtable that the U
// part points at, which stands for the object's class (or for the class whose constructor or destructor is running)
// and for which U of it this is. So the library's walk through the class tree, slow across the virtual bases that
// every class here has, runs once for each vtable and cast on each thread, and what it found is kept.
template <class T, class U>
T* CastByVtable(U* from) {
  if constexpr (std::is_convertible_v<U*, T*>) {
    return from;
  } else if constexpr (std::is_final_v<T>) {
    // The compiler makes this a comparison of vtables.
    return dynamic_cast<T*>(from);
  } else {
    if (!from) return nullptr;
    // Its address names this cast. Not const, so that no linker folds it with another's.
    static constinit char ThisCast = 0;
    const void* const vtable = *reinterpret_cast<const void* const*>(from);
    const auto key = reinterpret_cast<uintptr_t>(vtable) ^ (reinterpret_cast<uintptr_t>(&ThisCast) << 7);
    // A frame makes some hundreds of kinds of cast. Each set holds two, the one used last in front, so that two that
    // meet in a set do not take turns in it; only a third does.
    FoundCast* const set = FoundCasts[((key >> 3) * 0x9E3779B97F4A7C15ull >> 53) % FoundCastSets];
    if (set[0].Vtable != vtable || set[0].Cast != &ThisCast) {
      const FoundCast front = set[0];
      if (set[1].Vtable == vtable && set[1].Cast == &ThisCast) {
        set[0] = set[1];
      } else {
        T* const cast = dynamic_cast<T*>(from);
        set[0] = {vtable, &ThisCast,
                  cast ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(from) : FoundCast::NoT};
      }
      set[1] = front;
    }
    const FoundCast& slot = set[0];
    if (slot.Shift == FoundCast::NoT) return nullptr;
    return const_cast<T*>(reinterpret_cast<const T*>(reinterpret_cast<const char*>(from) + slot.Shift));
  }
}

}  // namespace Detail

// The object as a T, across interfaces too; null when it is null or no T.
template <class T, class U>
Ref<T> As(const Ref<U>& object) {
  T* const cast = Detail::CastByVtable<T>(object.Get());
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
  return Detail::CastByVtable<T>(object.Get()) != nullptr;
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
