#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

// Lets templates and animations call a public method by name; it goes in the .cpp: `REGISTER_METHOD(Chest, Open);`
#define REGISTER_METHOD(Type, Method)                                              \
  [[maybe_unused]] static const bool Is##Type##Method##Registered =                \
      NamedMethods::Register(#Method, &Detail::Fits<Type>, [](Component& target) { \
        auto method = &Type::Method;                                               \
        Detail::RunHandler(dynamic_cast<Type*>(&target), method);                  \
      })

namespace Tidewell {

class NamedMethods {
public:
  using Method = void (*)(Component&);

  static bool Register(std::string_view name, StoredLinks::Fits fits, Method method);
  static Method Find(const Component& target, std::string_view name);
};

// A stored field that binds an event to a method. In a template it is "@Name.Method", or "@.Method" for the same
// object; the first component there that has the method is called.
class MethodCall {
public:
  void Invoke() const;

private:
  friend struct Detail::Codec<MethodCall>;

  Weak<Component> _target;
  std::string _method;
};

template <>
struct Detail::Codec<MethodCall> {
  static void Read(const Json& json, MethodCall& value, StoredReader& reader);
  static void Copy(const MethodCall& from, MethodCall& to, StoredCopier& copier);
};

}  // namespace Tidewell
