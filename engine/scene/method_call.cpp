/*
 * Binds a method name stored as text to a component that can run it. Registrations fill one table
 * of name, type test and function; reading a field resolves the object before the dot and keeps
 * its first component that has the method. Invoking hands the kept name back to that component, if
 * it is still alive.
 */
#include "engine/scene/method_call.h"

#include <map>

#include "base/text/format.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {
namespace {

struct NamedMethod {
  StoredLinks::Fits Fits;
  NamedMethods::Method Call;
};

// Built on first use, because registrations run while statics are initialized, in no fixed order
// across files.
std::multimap<std::string_view, NamedMethod>& MethodsByName() {
  static std::multimap<std::string_view, NamedMethod> methods;
  return methods;
}

}  // namespace

bool NamedMethods::Register(std::string_view name, StoredLinks::Fits fits, Method method) {
  MethodsByName().emplace(name, NamedMethod{fits, method});
  return true;
}

NamedMethods::Method NamedMethods::Find(const Component& target, std::string_view name) {
  // Classes may share a method name; among equal names the earliest registration that fits wins.
  for (auto [entry, end] = MethodsByName().equal_range(name); entry != end; ++entry)
    if (entry->second.Fits(target)) return entry->second.Call;
  return nullptr;
}

void MethodCall::Invoke() const {
  if (Alive(_target)) _target->CallMethod(_method);
}

void Detail::Codec<MethodCall>::Read(const Json& json, MethodCall& value, StoredReader& reader) {
  value = {};
  if (json.IsNull()) return;
  // The last dot splits, so "@Shop.Door.Open" gives "@Shop.Door" and "Open".
  const size_t dot = json.String().rfind('.');
  if (dot == std::string::npos) reader.Fail("expected \"@Name.Method\", found " + json.ToText());
  value._method = json.String().substr(dot + 1);

  const auto object = Cast<SceneObject>(reader.Links().Resolve(json.String().substr(0, dot), &Fits<SceneObject>));
  for (const auto& component : object->Components()) {
    if (!NamedMethods::Find(*component, value._method)) continue;
    value._target = component;
    return;
  }
  reader.Fail(Format("no component of {} has the method {}", object->Name(), value._method));
}

void Detail::Codec<MethodCall>::Copy(const MethodCall& from, MethodCall& to, StoredCopier& copier) {
  Codec<Weak<Component>>::Copy(from._target, to._target, copier);
  to._method = from._method;
}

}  // namespace Tidewell
