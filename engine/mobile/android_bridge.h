#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "base/object/object.h"

namespace Tidewell {

class IAndroidObject;

// An argument or a result of a call into the Android runtime; the monostate is its null.
using AndroidValue =
    std::variant<std::monostate, bool, int, int64_t, float, std::string, std::vector<std::string>, Ref<IAndroidObject>>;
using AndroidArguments = std::vector<AndroidValue>;

// An object of the Android runtime, or a class for its static members. A failing call throws.
class IAndroidObject : public virtual Object {
public:
  virtual AndroidValue Call(const std::string& method, const AndroidArguments& arguments = {}) = 0;
  virtual AndroidValue Get(const std::string& field) = 0;

  // For a method that returns an object, or null.
  Ref<IAndroidObject> CallForObject(const std::string& method, const AndroidArguments& arguments = {});
};

// What an Android host gives the engine: classes and objects by name.
class IAndroidRuntime : public virtual Object {
public:
  using ProxyHandler = std::function<void(const std::string& method, const AndroidArguments& arguments)>;

  virtual Ref<IAndroidObject> FindClass(const std::string& name) = 0;
  virtual Ref<IAndroidObject> NewObject(const std::string& className) = 0;
  virtual Ref<IAndroidObject> CurrentActivity() = 0;

  // An object that implements an interface by calling `handler` on the main thread.
  virtual Ref<IAndroidObject> NewProxy(const std::string& interfaceName, ProxyHandler handler) = 0;
};

// The way to the Android runtime, when the host has one.
class AndroidBridge {
public:
  static void Install(Ref<IAndroidRuntime> runtime);
  static bool IsAvailable();

  // Null on every other platform.
  static Ref<IAndroidRuntime> Runtime();
};

}  // namespace Tidewell
